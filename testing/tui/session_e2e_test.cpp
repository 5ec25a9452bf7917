// orbelin-tui's routes end to end: every tab and sub-page, the location switch, the tunnel
// buttons, the Logs page and a daemon that goes away (and comes back changed), each against
// the demo daemon.
#include <gtest/gtest.h>

#include <string>  // std::string

#include "testing/tui/tui_session.hpp"

namespace orbelin::e2e {
namespace {

namespace mi = orbelin_daemon::management_interface;

// The tab whose header is underlined, the program's mark for the selected tab.
bool tab_selected(const pty::PtyProgram& program, std::string_view label) {
  const std::optional<pty::Position> at = program.find_text(label);
  return at.has_value() && program.cell(at->column + 1, at->row).underline;
}

bool wait_for_tab(pty::PtyProgram& program, std::string_view label) {
  return program.wait_until([label](const pty::PtyProgram& p) { return tab_selected(p, label); });
}

TEST(TuiRoutes, EveryTabOpensByKeyAndByClick) {
  auto session = start_or_fail();
  ASSERT_NE(session, nullptr);
  pty::PtyProgram& program = session->program();
  EXPECT_TRUE(wait_for_tab(program, "[Status]")) << session->screen();
  EXPECT_TRUE(session->wait_for("CONNECTED")) << session->screen();

  struct Route {
    std::string_view key;
    std::string_view tab;
    std::string_view shows;  // a text only that page draws
  };
  const Route routes[] = {
      {"2", "[Account]", "[Account]"},
      {"3", "[Settings]", "[Settings]"},
      {"4", "[Logs]", "┌Logs"},
      {"1", "[Status]", "Switch location"},
  };
  for (const Route& route : routes) {
    session->type(route.key);
    EXPECT_TRUE(wait_for_tab(program, route.tab)) << route.tab << "\n" << session->screen();
    EXPECT_TRUE(session->wait_for(route.shows)) << route.shows << "\n" << session->screen();
  }
  for (const Route& route : routes) {
    EXPECT_TRUE(session->click(route.tab)) << session->screen();
    EXPECT_TRUE(wait_for_tab(program, route.tab)) << route.tab << "\n" << session->screen();
    EXPECT_TRUE(session->wait_for(route.shows)) << route.shows << "\n" << session->screen();
  }

  // The Status page's detail button, then the quit item of the frame.
  ASSERT_TRUE(session->click("Show detail")) << session->screen();
  EXPECT_TRUE(session->wait_for("Hide detail")) << session->screen();
  ASSERT_TRUE(session->click("[x]")) << session->screen();
  EXPECT_EQ(program.wait_exit(), 0);
}

TEST(TuiRoutes, SelectLocationAndFilterOpenAndGoBack) {
  auto session = start_or_fail();
  ASSERT_NE(session, nullptr);
  ASSERT_TRUE(session->click("Switch location")) << session->screen();
  EXPECT_TRUE(session->wait_for("Status > Select location")) << session->screen();
  ASSERT_TRUE(session->click("[Filter]")) << session->screen();  // not the field's placeholder
  EXPECT_TRUE(session->wait_for("Status > Select location > Filter")) << session->screen();

  // The Filter page's choices answer clicks.
  ASSERT_TRUE(session->click("Rented only")) << session->screen();
  EXPECT_TRUE(session->program().wait_until([](const pty::PtyProgram& p) {
    const std::optional<pty::Position> row = p.find_text("Rented only");
    return row && p.row(row->row).find("(•)") != std::string::npos;
  })) << session->screen();

  // Back by the "[<]" item, then by Esc.
  ASSERT_TRUE(session->click("[<]")) << session->screen();
  EXPECT_TRUE(session->wait_for_gone("> Filter")) << session->screen();
  EXPECT_TRUE(session->wait_for("Status > Select location")) << session->screen();
  session->type(keys::kEsc);
  EXPECT_TRUE(session->wait_for_gone("Select location")) << session->screen();
  EXPECT_TRUE(session->wait_for("Switch location")) << session->screen();
  EXPECT_EQ(session->quit(), 0);
}

// A city chosen in the picker goes to the daemon as the exit location; Status shows it once
// the daemon's events come back.
TEST(TuiRoutes, SwitchLocationToACity) {
  auto session = start_or_fail();
  ASSERT_NE(session, nullptr);
  ASSERT_TRUE(session->wait_for("Gothenburg")) << session->screen();
  ASSERT_TRUE(session->click("Switch location")) << session->screen();
  ASSERT_TRUE(session->wait_for("Status > Select location")) << session->screen();
  session->type("/");
  session->type("Tirana");
  // The filter field shows the text first; the list's city row below it.
  ASSERT_TRUE(session->click("Tirana", 1)) << session->screen();

  ASSERT_TRUE(session->wait_for_request(Method::SetRelaySettings)) << session->screen();
  const auto sent = session->last_request<mi::RelaySettings>(Method::SetRelaySettings);
  ASSERT_TRUE(sent.has_value());
  EXPECT_EQ(sent->normal().location().location().country(), "al");
  EXPECT_EQ(sent->normal().location().location().city(), "tia");
  EXPECT_FALSE(sent->normal().location().location().has_hostname());

  EXPECT_TRUE(session->wait_for("Switch location")) << session->screen();
  EXPECT_TRUE(session->wait_for("Tirana")) << session->screen();
  EXPECT_TRUE(session->wait_for("CONNECTED")) << session->screen();
  EXPECT_EQ(session->quit(), 0);
}

// Disconnect asks first; Cancel keeps the tunnel, Confirm ends it, and Connect brings it back
// through Connecting.
TEST(TuiRoutes, DisconnectWithConfirmationAndConnectAgain) {
  auto session = start_or_fail();
  ASSERT_NE(session, nullptr);
  ASSERT_TRUE(session->click("Disconnect")) << session->screen();
  ASSERT_TRUE(session->wait_for("Confirm disconnect")) << session->screen();
  EXPECT_TRUE(session->wait_for("Disconnect the current tunnel session?")) << session->screen();
  ASSERT_TRUE(session->click("Cancel")) << session->screen();
  EXPECT_TRUE(session->wait_for_gone("Confirm disconnect")) << session->screen();
  EXPECT_EQ(session->request_count(Method::DisconnectTunnel), 0U);

  ASSERT_TRUE(session->click("Disconnect")) << session->screen();
  ASSERT_TRUE(session->click("[Confirm]")) << session->screen();
  ASSERT_TRUE(session->wait_for_request(Method::DisconnectTunnel)) << session->screen();
  EXPECT_TRUE(session->wait_for("DISCONNECTED")) << session->screen();

  ASSERT_TRUE(session->click("Connect")) << session->screen();
  ASSERT_TRUE(session->wait_for_request(Method::ConnectTunnel));
  EXPECT_TRUE(session->wait_for("CONNECTED")) << session->screen();
  EXPECT_EQ(session->quit(), 0);
}

TEST(TuiRoutes, LogsPageShowsTheDaemonsLinesAndScrolls) {
  SessionOptions quiet;
  quiet.pace.log_every = std::chrono::hours(1);  // the demo's trickle stays out of the way
  auto session = start_or_fail(quiet);
  ASSERT_NE(session, nullptr);
  session->type("4");
  ASSERT_TRUE(session->wait_for("┌Logs")) << session->screen();
  const auto send = [&](const std::string& text) {
    mi::LogMessage line;
    line.set_message(text);
    session->daemon().broadcast(Method::LogListen, line);
  };
  send("first-daemon-line");
  EXPECT_TRUE(session->wait_for("[daemon] first-daemon-line")) << session->screen();

  // More lines than the page holds: it follows the newest; Home goes to the top, End back.
  for (int n = 0; n < 60; ++n) send("daemon-line-" + std::to_string(n));
  EXPECT_TRUE(session->wait_for("[daemon] daemon-line-59")) << session->screen();
  EXPECT_TRUE(session->wait_for_gone("first-daemon-line")) << session->screen();
  session->type(keys::kHome);
  EXPECT_TRUE(session->wait_for("orbelin-tui starting")) << session->screen();
  EXPECT_TRUE(session->wait_for_gone("daemon-line-59")) << session->screen();
  session->type(keys::kEnd);
  EXPECT_TRUE(session->wait_for("[daemon] daemon-line-59")) << session->screen();
  EXPECT_EQ(session->quit(), 0);
}

// The daemon goes away and comes back: the next action reconnects, both streams are followed
// again, and the program keeps working.
TEST(TuiRoutes, DaemonRestartMidSession) {
  auto session = start_or_fail();
  ASSERT_NE(session, nullptr);
  session->stop_daemon();
  ASSERT_TRUE(session->wait_for_no_subscribers(Method::EventsListen));
  ASSERT_TRUE(session->restart_daemon().has_value());

  const std::size_t reconnects = session->request_count(Method::ReconnectTunnel);
  ASSERT_TRUE(session->click("Reconnect")) << session->screen();
  EXPECT_TRUE(session->wait_for_request(Method::ReconnectTunnel, reconnects + 1)) << session->screen();
  EXPECT_TRUE(session->wait_for_subscribers(Method::EventsListen));
  EXPECT_TRUE(session->wait_for_subscribers(Method::LogListen));
  EXPECT_TRUE(session->wait_for("CONNECTED")) << session->screen();

  session->type("4");
  mi::LogMessage line;
  line.set_message("after the restart");
  session->daemon().broadcast(Method::LogListen, line);
  EXPECT_TRUE(session->wait_for("after the restart")) << session->screen();
  EXPECT_EQ(session->quit(), 0);
}

// The daemon restarts with another state and announces none of it: the program shows the
// new tunnel state and setting by itself, without a key pressed.
TEST(TuiRoutes, ARestartedDaemonsStateShowsWithoutAKey) {
  auto session = start_or_fail({.behave = false});
  ASSERT_NE(session, nullptr);
  ASSERT_TRUE(session->wait_for("CONNECTED")) << session->screen();
  session->stop_daemon();
  ASSERT_TRUE(session->wait_for_no_subscribers(Method::EventsListen));

  // Back disconnected, with lockdown mode turned on meanwhile.
  mi::Settings settings = testing::build_demo_settings();
  settings.set_lockdown_mode(true);
  session->daemon().set_reply(Method::GetSettings, settings);
  session->daemon().set_reply(Method::GetTunnelState, testing::disconnected_state(settings));
  ASSERT_TRUE(session->restart_daemon().has_value());

  EXPECT_TRUE(session->wait_for("DISCONNECTED")) << session->screen();
  EXPECT_TRUE(session->wait_for("BLOCKING INTERNET")) << session->screen();
  EXPECT_EQ(session->quit(), 0);
}

// The daemon comes back but holds one of the reads the program makes after it follows the
// daemon's events again (a daemon still starting, or wedged): "q" still ends the program at
// once, with the terminal given back and nothing for the sanitizers to report.
class QuitWhileTheDaemonHoldsARead : public ::testing::TestWithParam<Method> {};

TEST_P(QuitWhileTheDaemonHoldsARead, EndsTheProgramAtOnce) {
  const Method held = GetParam();
  auto session = start_or_fail({.behave = false, .separate_stderr = true});
  ASSERT_NE(session, nullptr);
  ASSERT_TRUE(session->wait_for("CONNECTED")) << session->screen();
  session->stop_daemon();
  ASSERT_TRUE(session->wait_for_no_subscribers(Method::EventsListen));
  session->daemon().hold_calls(held);
  ASSERT_TRUE(session->restart_daemon().has_value());
  ASSERT_TRUE(session->wait_until([&] { return session->daemon().held_calls(held) == 1; }));

  session->type("q");
  EXPECT_EQ(session->program().wait_exit(std::chrono::seconds{2}), 0)
      << session->program().process_state() << "\n" << session->screen();
  EXPECT_TRUE(terminal_given_back(session->program())) << session->screen();
  EXPECT_EQ(session->program().error_output(), "");
}

INSTANTIATE_TEST_SUITE_P(TuiRoutes, QuitWhileTheDaemonHoldsARead,
                         ::testing::Values(Method::GetTunnelState, Method::GetSettings, Method::GetDevice),
                         [](const ::testing::TestParamInfo<Method>& param) {
                           return std::string(testing::method_name(param.param));
                         });

}  // namespace
}  // namespace orbelin::e2e
