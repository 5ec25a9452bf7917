// orbelin-tui's settings pages under a pseudo-terminal against the fake daemon: opening
// every page of the Settings tab, a toggle that shows only what the daemon confirms, the
// lockdown confirmation, the MTU field and quitting from the Settings page.
#include <gtest/gtest.h>

#include <ctime>     // std::time
#include <memory>    // std::unique_ptr
#include <optional>  // std::optional
#include <string>    // std::string
#include <utility>   // std::pair

#include <google/protobuf/wrappers.pb.h>

#include "testing/fake-daemon/demo_daemon.hpp"
#include "testing/fake-daemon/demo_scenario.hpp"
#include "testing/fake-daemon/fake_daemon.hpp"
#include "testing/fake-daemon/socket_dir.hpp"
#include "testing/pty/pty_harness.hpp"

namespace orbelin {
namespace {

using orbelin::testing::Method;
namespace mi = orbelin::testing::mi;
using Cell = std::pair<int, int>;  // column, row

// Whether the cells of row `y` from column `x` on show `text` (ASCII); a cell never
// written reads as a blank.
bool shows_at(const pty::PtyProgram& program, int x, int y, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::string cell = program.cell(x + static_cast<int>(i), y).text;
    if (cell != std::string(1, text[i]) && !(cell.empty() && text[i] == ' ')) return false;
  }
  return true;
}

// The first cell at which `text` starts on the screen.
std::optional<Cell> find_text(const pty::PtyProgram& program, std::string_view text) {
  for (int y = 0; y < program.row_count(); ++y) {
    for (int x = 0; x + static_cast<int>(text.size()) <= program.columns(); ++x) {
      if (shows_at(program, x, y, text)) return Cell{x, y};
    }
  }
  return std::nullopt;
}

// The last column of row `y` at which `text` (ASCII) starts.
std::optional<int> last_in_row(const pty::PtyProgram& program, int y, std::string_view text) {
  for (int x = program.columns() - static_cast<int>(text.size()); x >= 0; --x) {
    if (shows_at(program, x, y, text)) return x;
  }
  return std::nullopt;
}

// The screen row that holds `text`; empty when none does.
std::string row_with(const pty::PtyProgram& program, std::string_view text) {
  for (const std::string& row : program.rows()) {
    if (row.find(text) != std::string::npos) return row;
  }
  return {};
}

std::optional<bool> last_flag(const orbelin::testing::FakeDaemon& daemon, Method method) {
  const auto sent = daemon.requests_as<google::protobuf::BoolValue>(method);
  if (!sent || sent->empty()) return std::nullopt;
  return sent->back().value();
}

class SettingsEndToEnd : public ::testing::Test {
 protected:
  // Serves the demo state with `change` applied, as fixed replies: nothing changes unless
  // the test sends an event.
  template <class Change>
  void start(Change&& change) {
    ASSERT_TRUE(dir_.ok());
    scenario_ = orbelin::testing::build_demo_scenario(std::time(nullptr));
    change(scenario_);
    orbelin::testing::serve_scenario(daemon_, scenario_);
    ASSERT_TRUE(daemon_.start(dir_.socket()).has_value());
    auto started = pty::PtyProgram::start(
        {.argv = {ORBELIN_TUI_PROGRAM, "--rpc-socket-path", dir_.socket()}, .columns = 80, .rows = 40});
    ASSERT_TRUE(started.has_value()) << (started ? "" : started.error());
    program_ = std::move(*started);
    ASSERT_TRUE(program_->wait_for_text("[Status]")) << program_->screen();
    ASSERT_TRUE(daemon_.wait_for_subscribers(Method::EventsListen, 1));
  }
  void start() {
    start([](orbelin::testing::DemoScenario&) {});
  }

  // Clicks the first cell of `text` on the screen, once it shows.
  void click(std::string_view text) {
    ASSERT_TRUE(program_->wait_until([&](const pty::PtyProgram& p) { return find_text(p, text).has_value(); }))
        << text << "\n" << program_->screen();
    const Cell at = *find_text(*program_, text);
    click_at(at.first, at.second);
  }

  void click_at(int column, int row) {
    program_->type(pty::mouse_report(pty::MouseEncoding::Sgr, pty::MouseAction::Press, pty::MouseButton::Left,
                                     column, row));
    program_->type(pty::mouse_report(pty::MouseEncoding::Sgr, pty::MouseAction::Release, pty::MouseButton::Left,
                                     column, row));
  }

  void expect_text(std::string_view text) {
    EXPECT_TRUE(program_->wait_for_text(text)) << text << "\n" << program_->screen();
  }

  bool wait_for_row(std::string_view text, std::string_view ending) {
    return program_->wait_until([&](const pty::PtyProgram& p) { return row_with(p, text).ends_with(ending); });
  }

  // Sends the scenario's settings as the daemon's settings event.
  void send_settings_event() {
    mi::DaemonEvent event;
    *event.mutable_settings() = scenario_.settings;
    EXPECT_EQ(daemon_.broadcast(Method::EventsListen, event), 1U);
  }

  void quit() {
    program_->type("q");
    EXPECT_EQ(program_->wait_exit(), 0);
  }

  orbelin::testing::SocketDir dir_;
  orbelin::testing::FakeDaemon daemon_;
  orbelin::testing::DemoScenario scenario_;
  std::unique_ptr<pty::PtyProgram> program_;
};

TEST_F(SettingsEndToEnd, EverySettingsPageOpensAndGoesBack) {
  start();
  program_->type("3");
  expect_text("App info");
  expect_text("Targeted daemon");
  expect_text("[Disconnect & quit]");

  struct Link {
    const char* button;
    const char* shown;
  };
  const Link links[] = {{"[ZEMRA]", "Page 1/2"},
                        {"[Multihop]", "Multihop routes your traffic"},
                        {"[VPN settings]", "Local network sharing"},
                        {"[Split tunneling]", "Excluded PIDs:"}};
  for (const Link& link : links) {
    SCOPED_TRACE(link.button);
    click(link.button);
    expect_text(link.shown);
    program_->type(pty::keys::kEsc);
    expect_text("App info");
  }
  // Opening Split tunneling fetched the excluded processes.
  EXPECT_EQ(daemon_.request_count(Method::GetSplitTunnelProcesses), 1U);
  quit();
}

TEST_F(SettingsEndToEnd, TheZemraPagerTurnsBetweenItsTwoPages) {
  start();
  program_->type("3");
  click("[ZEMRA]");
  expect_text("Page 1/2");
  click("[>]");
  expect_text("Page 2/2");
  EXPECT_FALSE(find_text(*program_, "[>]").has_value());
  // The pager's "<", not the back button's.
  click("[<]  Page 2/2");
  expect_text("Page 1/2");
  quit();
}

// Enter on the focused "Local network sharing" box asks the daemon to turn it on; the box
// is ticked only when the daemon's settings event says so.
TEST_F(SettingsEndToEnd, AToggleShowsOnlyWhatTheDaemonConfirms) {
  start([](orbelin::testing::DemoScenario& s) { s.settings.set_allow_lan(false); });
  program_->type("3");
  click("[VPN settings]");
  ASSERT_TRUE(wait_for_row("Local network sharing", "[ ] │")) << program_->screen();
  // The page opens on its first row, Auto-connect; the next row down is the sharing box.
  program_->type(pty::keys::kDown);
  program_->type(pty::keys::kEnter);
  ASSERT_TRUE(daemon_.wait_for_requests(Method::SetAllowLan, 1));
  EXPECT_EQ(last_flag(daemon_, Method::SetAllowLan), true);
  program_->pump(std::chrono::milliseconds(300));
  EXPECT_TRUE(row_with(*program_, "Local network sharing").ends_with("[ ] │")) << program_->screen();

  scenario_.settings.set_allow_lan(true);
  send_settings_event();
  EXPECT_TRUE(wait_for_row("Local network sharing", "[x] │")) << program_->screen();
  quit();
}

TEST_F(SettingsEndToEnd, LockdownModeIsSentOnlyOnceConfirmed) {
  start();
  program_->type("3");
  click("[VPN settings]");
  ASSERT_TRUE(program_->wait_for_text("Lockdown mode")) << program_->screen();
  // The row's check box is its last "[ ]".
  const int row = find_text(*program_, "Lockdown mode")->second;
  const std::optional<int> box = last_in_row(*program_, row, "[ ]");
  ASSERT_TRUE(box.has_value()) << program_->screen();
  click_at(*box, row);
  expect_text("Confirm lockdown mode update");
  EXPECT_EQ(daemon_.request_count(Method::SetLockdownMode), 0U);
  click("[Confirm]");
  ASSERT_TRUE(daemon_.wait_for_requests(Method::SetLockdownMode, 1)) << program_->screen();
  EXPECT_EQ(last_flag(daemon_, Method::SetLockdownMode), true);
  quit();
}

TEST_F(SettingsEndToEnd, TheMtuFieldIsEditedAbortedAndSubmitted) {
  start();
  program_->type("3");
  click("[VPN settings]");
  click("[1380");
  for (int i = 0; i < 4; ++i) program_->type(pty::keys::kBackspace);
  program_->type("1300");
  expect_text("[1300█");
  expect_text("Abort");
  // Esc gives the daemon's value back and nothing is sent.
  program_->type(pty::keys::kEsc);
  expect_text("[1380█");
  EXPECT_TRUE(program_->wait_until([](const pty::PtyProgram& p) { return !find_text(p, "Abort"); }));
  EXPECT_EQ(daemon_.request_count(Method::SetWireguardMtu), 0U);

  for (int i = 0; i < 4; ++i) program_->type(pty::keys::kBackspace);
  program_->type("1300");
  program_->type(pty::keys::kEnter);
  ASSERT_TRUE(daemon_.wait_for_requests(Method::SetWireguardMtu, 1));
  const auto sent = daemon_.requests_as<google::protobuf::UInt32Value>(Method::SetWireguardMtu);
  ASSERT_TRUE(sent.has_value());
  EXPECT_EQ(sent->back().value(), 1300U);
  quit();
}

TEST_F(SettingsEndToEnd, QuitFromTheSettingsPageDisconnectsFirst) {
  start();
  program_->type("3");
  click("[Disconnect & quit]");
  EXPECT_EQ(program_->wait_exit(), 0);
  EXPECT_EQ(daemon_.request_count(Method::DisconnectTunnel), 1U);
}

}  // namespace
}  // namespace orbelin
