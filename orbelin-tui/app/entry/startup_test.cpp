/*
 * Tests the start-up steps against a fake daemon serving the demo scenario, with log capture. A
 * full resync fills every part of the App and logs only the daemon version. The daemon's settings
 * decide whether LWO is known. A failure scripted at any of the six calls stops the resync there,
 * and the later calls are never asked. The version check compares trimmed text.
 */
#include "orbelin-tui/app/entry/startup.hpp"

#include <gtest/gtest.h>

#include <ctime>   // std::time
#include <string>  // std::string
#include <vector>  // std::vector

#include <google/protobuf/wrappers.pb.h>

#include "logging/capture.hpp"
#include "orbelin-tui/integration/call_test_support.hpp"
#include "testing/fake-daemon/demo_daemon.hpp"
#include "testing/fake-daemon/demo_scenario.hpp"

namespace orbelin::app {
namespace {

using logging::Level;
using orbelin::testing::Method;

// A log event reduced to what the tests compare: level, target and message, without fields.
struct Logged {
  Level level;
  std::string target;
  std::string message;
  friend bool operator==(const Logged&, const Logged&) = default;
};

std::vector<Logged> logged(const logging::testing::ScopedCapture& capture) {
  std::vector<Logged> out;
  for (const logging::Event& event : capture.events()) out.push_back({event.level, event.target, event.message});
  return out;
}

// Lets gtest print a Logged as one readable line when an expectation on it fails.
void PrintTo(const Logged& l, std::ostream* os) {
  *os << logging::level_name(l.level) << " " << l.target << ": " << l.message;
}

class StartupTest : public integration::testing::DaemonTest {
 protected:
  // Every test starts with the whole demo scenario served; single replies are then overridden per
  // test.
  void SetUp() override {
    DaemonTest::SetUp();
    orbelin::testing::serve_scenario(daemon_, orbelin::testing::build_demo_scenario(std::time(nullptr)));
  }

  // Overrides the daemon's version reply with raw text, so tests can feed versions with white
  // space around them.
  void serve_version(const std::string& text) {
    google::protobuf::StringValue version;
    version.set_value(text);
    daemon_.set_reply(Method::GetCurrentVersion, version);
  }
};

TEST_F(StartupTest, ASuccessfulResyncLoadsEverythingAndLogsOnlyTheDaemonVersion) {
  // The trailing newline survives into app.daemon_version; trimming happens only inside
  // check_daemon_version.
  serve_version("2026.6\n");
  App app;
  logging::testing::ScopedCapture capture;
  run_initial_resync(app, rpc());

  EXPECT_EQ(app.status, (OperationStatus{OperationStatus::Succeeded{OperationId::InitialResync}}));
  EXPECT_FALSE(app.pending.active());
  EXPECT_TRUE(app.settings.has_value());
  EXPECT_NE(app.account.device_state.logged_in(), nullptr);
  EXPECT_TRUE(app.account.account_data.has_value());
  EXPECT_EQ(app.daemon_version, "2026.6\n");
  EXPECT_TRUE(app.version_info.has_value());
  EXPECT_TRUE(app.tunnel_state.has_value());
  EXPECT_FALSE(app.relay_rows.empty());
  const std::vector<logging::Event> events = capture.events();
  ASSERT_EQ(events.size(), 1U);
  // The one event comes from the app's own target and carries the version as a field; nothing
  // comes from the start-up target on success.
  EXPECT_EQ(logged(capture).front(), (Logged{Level::Info, "orbelin_tui::app", "daemon version"}));
  EXPECT_EQ(events.front().fields, (std::vector<logging::Field>{{"daemon_version", "2026.6\n"}}));
  EXPECT_TRUE(app.notify_receiver->try_recv() == std::unexpected(runtime::TryRecvError::Empty));
}

// A daemon that knows LWO has it listed from the first frame, before any settings event;
// one that does not, never.
TEST_F(StartupTest, TheResyncTellsWhetherTheDaemonKnowsLwo) {
  // Running true after false checks that a later resync sets the flag back, not only the first
  // time.
  for (const bool knows_lwo : {true, false, true}) {
    SCOPED_TRACE(knows_lwo);
    orbelin::testing::mi::Settings settings = orbelin::testing::build_demo_settings();
    if (!knows_lwo) settings.mutable_obfuscation_settings()->clear_lwo();
    daemon_.set_reply(Method::GetSettings, settings);
    App app;
    // The flag starts at the opposite value, so the check proves the resync wrote it.
    app.daemon_has_lwo = !knows_lwo;
    run_initial_resync(app, rpc());
    EXPECT_EQ(app.status,
              (OperationStatus{OperationStatus::Succeeded{OperationId::InitialResync}}));
    EXPECT_EQ(app.daemon_has_lwo, knows_lwo);
  }
}

// Each step's failure ends the resync there: what came before stays, nothing after is asked.
TEST_F(StartupTest, TheFirstFailingStepEndsTheResync) {
  // The order in which the resync makes its calls: step k failing means steps 0 to k-1 loaded and
  // none after it was asked.
  const std::vector<Method> order = {Method::GetSettings,    Method::GetDevice,      Method::GetCurrentVersion,
                                     Method::GetVersionInfo, Method::GetTunnelState, Method::GetRelayLocations};
  const std::string failure_text = "daemon RPC error: gRPC call returned error";
  for (std::size_t failing = 0; failing < order.size(); ++failing) {
    SCOPED_TRACE(static_cast<int>(failing));
    daemon_.clear_requests();
    daemon_.fail_next(order[failing], grpc::StatusCode::PERMISSION_DENIED, "denied");
    App app;
    // Captures only WARN and above, so the info event of a loaded version stays out of the
    // expected list.
    logging::testing::ScopedCapture capture(Level::Warn);
    run_initial_resync(app, rpc());
    // Called after the resync, so its unknown-version warning appears exactly when the version
    // step or an earlier one failed, that is failing <= 2.
    check_daemon_version(app.daemon_version);

    EXPECT_EQ(app.status, (OperationStatus{OperationStatus::Failed{failure_text, OperationId::InitialResync}}));
    EXPECT_EQ(app.settings.has_value(), failing > 0);
    // The device step loads both the logged-in device and the account data, so the two share one
    // threshold.
    EXPECT_EQ(app.account.device_state.logged_in() != nullptr, failing > 1);
    EXPECT_EQ(app.account.account_data.has_value(), failing > 1);
    EXPECT_EQ(app.daemon_version.has_value(), failing > 2);
    EXPECT_EQ(app.version_info.has_value(), failing > 3);
    EXPECT_EQ(app.tunnel_state.has_value(), failing > 4);
    // Relay rows come from the last call, so they stay empty even when only that call fails.
    EXPECT_TRUE(app.relay_rows.empty());
    for (std::size_t later = failing + 1; later < order.size(); ++later) {
      EXPECT_EQ(daemon_.request_count(order[later]), 0U) << "step " << later << " was asked";
    }

    std::vector<Logged> expected = {
        {Level::Warn, "orbelin_tui::tui", "Initial state resync failed: " + failure_text + ". The UI may show stale data"}};
    if (failing <= 2) {
      expected.push_back({Level::Warn, "orbelin_tui::tui", "Daemon version unknown - initial resync may have failed."});
    }
    EXPECT_EQ(logged(capture), expected);
    EXPECT_TRUE(app.notify_receiver->try_recv() == std::unexpected(runtime::TryRecvError::Empty));
  }
}

// The client version in this build is 2026.6. Matching compares trimmed text, while every log line
// shows the daemon's text as received. An empty version is a mismatch, not an unknown one.
TEST(VersionCheckTest, TheVersionsAreComparedAsTrimmedText) {
  const std::string mismatch_tail =
      "`. Some RPCs may fail with 'Failed to parse gRPC response' due to protobuf schema drift between versions. "
      "Either rebuild the TUI against your daemon's version or upgrade the daemon to match.";
  struct Case {
    const char* label;
    std::optional<std::string> daemon;
    Logged expected;
  };
  const Case cases[] = {
      {"equal", "2026.6", {Level::Info, "orbelin_tui::tui", "Daemon version matches client: 2026.6"}},
      {"trailing newline", "2026.6\n", {Level::Info, "orbelin_tui::tui", "Daemon version matches client: 2026.6\n"}},
      {"surrounding spaces and a no-break space",
       " \t2026.6\xc2\xa0 ",
       {Level::Info, "orbelin_tui::tui", "Daemon version matches client:  \t2026.6\xc2\xa0 "}},
      {"different",
       "2025.14",
       {Level::Warn, "orbelin_tui::tui",
        "Daemon/client version mismatch: client built against `2026.6`, daemon reports `2025.14" + mismatch_tail}},
      {"same number with a suffix is still different",
       "2026.6-beta1",
       {Level::Warn, "orbelin_tui::tui",
        "Daemon/client version mismatch: client built against `2026.6`, daemon reports `2026.6-beta1" + mismatch_tail}},
      {"empty",
       "",
       {Level::Warn, "orbelin_tui::tui",
        "Daemon/client version mismatch: client built against `2026.6`, daemon reports `" + mismatch_tail}},
      {"unknown",
       std::nullopt,
       {Level::Warn, "orbelin_tui::tui", "Daemon version unknown - initial resync may have failed."}},
  };
  // Each case runs under its own capture, so exactly one event per call is expected.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    logging::testing::ScopedCapture capture;
    check_daemon_version(c.daemon);
    EXPECT_EQ(logged(capture), std::vector<Logged>{c.expected});
  }
}

}  // namespace
}  // namespace orbelin::app
