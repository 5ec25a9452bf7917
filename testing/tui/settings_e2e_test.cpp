// orbelin-tui's settings pages end to end: every page of the Settings tab, a toggle that
// shows only what the daemon confirms, the lockdown confirmation, the MTU field, the ZEMRA
// pager and quitting from the Settings page.
#include <gtest/gtest.h>

#include <optional>  // std::optional
#include <string>    // std::string

#include <google/protobuf/wrappers.pb.h>

#include "testing/tui/tui_session.hpp"

namespace orbelin::e2e {
namespace {

namespace mi = orbelin_daemon::management_interface;

// The settings event of the demo daemon's settings with local network sharing as given.
mi::DaemonEvent lan_event(bool allow) {
  mi::DaemonEvent event;
  *event.mutable_settings() = testing::build_demo_settings();
  event.mutable_settings()->set_allow_lan(allow);
  return event;
}

TEST(SettingsRoutes, EverySettingsPageOpensAndGoesBack) {
  auto session = start_or_fail();
  ASSERT_NE(session, nullptr);
  session->type("3");
  EXPECT_TRUE(session->wait_for("App info")) << session->screen();
  EXPECT_TRUE(session->wait_for("Targeted daemon")) << session->screen();

  struct Link {
    std::string_view button;
    std::string_view crumb;  // the breadcrumb of the page it opens
    std::string_view shows;  // a text only that page draws
  };
  const Link links[] = {{"[ZEMRA]", "Settings > ZEMRA", "Page 1/2"},
                        {"[Multihop]", "Settings > Multihop", "Multihop routes your traffic"},
                        {"[VPN settings]", "Settings > VPN", "Local network sharing"},
                        {"[Split tunneling]", "Settings > Split tunneling", "Excluded PIDs:"}};
  for (const Link& link : links) {
    SCOPED_TRACE(link.button);
    ASSERT_TRUE(session->click(link.button)) << session->screen();
    EXPECT_TRUE(session->wait_for(link.crumb)) << session->screen();
    EXPECT_TRUE(session->wait_for(link.shows)) << session->screen();
    session->type(keys::kEsc);
    EXPECT_TRUE(session->wait_for("App info")) << session->screen();
  }
  // Opening Split tunneling fetched the excluded processes.
  EXPECT_EQ(session->request_count(Method::GetSplitTunnelProcesses), 1U);
  EXPECT_EQ(session->quit(), 0);
}

TEST(SettingsRoutes, TheZemraPagerTurnsBetweenItsTwoPages) {
  auto session = start_or_fail();
  ASSERT_NE(session, nullptr);
  session->type("3");
  ASSERT_TRUE(session->click("[ZEMRA]")) << session->screen();
  EXPECT_TRUE(session->wait_for("Page 1/2")) << session->screen();
  ASSERT_TRUE(session->click("[>]")) << session->screen();
  EXPECT_TRUE(session->wait_for("Page 2/2")) << session->screen();
  EXPECT_TRUE(session->wait_for_gone("[>]")) << session->screen();
  // The pager's "<", not the back button's.
  ASSERT_TRUE(session->click("[<]", 1)) << session->screen();
  EXPECT_TRUE(session->wait_for("Page 1/2")) << session->screen();
  EXPECT_EQ(session->quit(), 0);
}

// Enter on the focused "Local network sharing" box asks the daemon to turn it on; the box
// is ticked only once the daemon's settings event says so.
TEST(SettingsRoutes, AToggleShowsOnlyWhatTheDaemonConfirms) {
  auto session = start_or_fail({.behave = false});
  ASSERT_NE(session, nullptr);
  pty::PtyProgram& program = session->program();
  session->type("3");
  ASSERT_TRUE(session->click("[VPN settings]")) << session->screen();
  ASSERT_TRUE(session->wait_for("Local network sharing")) << session->screen();
  const auto lan_box_shows = [&](std::string_view box) {
    return program.wait_until([&](const pty::PtyProgram& p) {
      return row_with(p, "Local network sharing").ends_with(std::string(box) + " │");
    });
  };
  EXPECT_EQ(session->daemon().broadcast(Method::EventsListen, lan_event(false)), 1U);
  ASSERT_TRUE(lan_box_shows("[ ]")) << session->screen();

  // The page opens on its first row, Auto-connect; the next row down is the sharing box.
  session->type(keys::kDown);
  session->type(keys::kEnter);
  ASSERT_TRUE(session->wait_for_request(Method::SetAllowLan)) << session->screen();
  const auto sent = session->last_request<google::protobuf::BoolValue>(Method::SetAllowLan);
  ASSERT_TRUE(sent.has_value());
  EXPECT_TRUE(sent->value());
  program.pump(std::chrono::milliseconds(300));
  EXPECT_TRUE(row_with(program, "Local network sharing").ends_with("[ ] │")) << session->screen();

  EXPECT_EQ(session->daemon().broadcast(Method::EventsListen, lan_event(true)), 1U);
  EXPECT_TRUE(lan_box_shows("[x]")) << session->screen();
  EXPECT_EQ(session->quit(), 0);
}

TEST(SettingsRoutes, LockdownModeIsSentOnlyOnceConfirmed) {
  auto session = start_or_fail();
  ASSERT_NE(session, nullptr);
  session->type("3");
  ASSERT_TRUE(session->click("[VPN settings]")) << session->screen();
  ASSERT_TRUE(session->wait_for("Lockdown mode")) << session->screen();
  const std::optional<pty::Position> box = last_button_after(session->program(), "Lockdown mode");
  ASSERT_TRUE(box.has_value()) << session->screen();
  session->program().click(*box);
  EXPECT_TRUE(session->wait_for("Confirm lockdown mode update")) << session->screen();
  EXPECT_EQ(session->request_count(Method::SetLockdownMode), 0U);
  ASSERT_TRUE(session->click("[Confirm]")) << session->screen();
  ASSERT_TRUE(session->wait_for_request(Method::SetLockdownMode)) << session->screen();
  const auto sent = session->last_request<google::protobuf::BoolValue>(Method::SetLockdownMode);
  ASSERT_TRUE(sent.has_value());
  EXPECT_TRUE(sent->value());
  // The demo daemon confirms with its settings event.
  EXPECT_TRUE(session->program().wait_until([](const pty::PtyProgram& p) {
    return row_with(p, "Lockdown mode").ends_with("[x] │");
  })) << session->screen();
  EXPECT_EQ(session->quit(), 0);
}

TEST(SettingsRoutes, TheMtuFieldIsEditedAbortedAndSubmitted) {
  auto session = start_or_fail();
  ASSERT_NE(session, nullptr);
  session->type("3");
  ASSERT_TRUE(session->click("[VPN settings]")) << session->screen();
  ASSERT_TRUE(session->click("[1380")) << session->screen();
  EXPECT_TRUE(session->wait_for("[1380█")) << session->screen();
  for (int i = 0; i < 4; ++i) session->type(keys::kBackspace);
  session->type("1300");
  EXPECT_TRUE(session->wait_for("[1300█")) << session->screen();
  EXPECT_TRUE(session->wait_for("Abort")) << session->screen();

  // Esc gives the daemon's value back, keeps the field and sends nothing.
  session->type(keys::kEsc);
  EXPECT_TRUE(session->wait_for("[1380█")) << session->screen();
  EXPECT_TRUE(session->wait_for_gone("Abort")) << session->screen();
  EXPECT_EQ(session->request_count(Method::SetWireguardMtu), 0U);

  for (int i = 0; i < 4; ++i) session->type(keys::kBackspace);
  session->type("1300");
  session->type(keys::kEnter);
  ASSERT_TRUE(session->wait_for_request(Method::SetWireguardMtu)) << session->screen();
  const auto sent = session->last_request<google::protobuf::UInt32Value>(Method::SetWireguardMtu);
  ASSERT_TRUE(sent.has_value());
  EXPECT_EQ(sent->value(), 1300U);
  // Once the field is left, it shows what the daemon holds.
  session->type(keys::kDown);
  EXPECT_TRUE(session->wait_for("[1300 ")) << session->screen();
  EXPECT_EQ(session->quit(), 0);
}

TEST(SettingsRoutes, QuitFromTheSettingsPageDisconnectsFirst) {
  auto session = start_or_fail();
  ASSERT_NE(session, nullptr);
  session->type("3");
  ASSERT_TRUE(session->click("[Disconnect & quit]")) << session->screen();
  EXPECT_EQ(session->program().wait_exit(), 0);
  EXPECT_EQ(session->request_count(Method::DisconnectTunnel), 1U);
}

}  // namespace
}  // namespace orbelin::e2e
