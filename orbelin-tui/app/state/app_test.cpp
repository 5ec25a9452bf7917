/*
 * Checks App's initial state, the page stack and tab switching, notification delivery and wake-up,
 * and failure recording. Also checks how tracked operations end and report by their table, the MTU
 * change check, the DNS snapshot, and disconnect and a failing relay override against a scripted
 * daemon.
 */
#include "orbelin-tui/app/state/app.hpp"

#include <gtest/gtest.h>

#include <poll.h>

#include <functional>  // std::function
#include <string>      // std::string
#include <vector>  // std::vector

#include <google/protobuf/wrappers.pb.h>

#include "orbelin-tui/app/state/app_test_support.hpp"
#include "orbelin-tui/app/state/tracked_operation.hpp"
#include "orbelin-tui/integration/call_test_support.hpp"

namespace orbelin::app {
namespace {

using integration::CallError;
using Kind = management::ManagementErrorKind;

// Polls with a zero timeout, so it tells without blocking whether the descriptor has data; the
// tests use it to see that notifications woke the loop.
bool readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 0) == 1;
}

TEST(AppTest, AFreshAppShowsTheStatusPageWithNothingLoaded) {
  const App app;
  EXPECT_EQ(app.current_page(), Page::Status);
  EXPECT_EQ(tab(app.current_page()), 0);
  EXPECT_TRUE(app.page_stack.empty());
  EXPECT_FALSE(app.focus.has_value());
  EXPECT_FALSE(app.pointer.has_value());
  EXPECT_FALSE(app.quit);
  EXPECT_EQ(app.status, OperationStatus{});
  EXPECT_TRUE(std::holds_alternative<OperationStatus::Idle>(app.status.value));
  EXPECT_FALSE(app.pending.active());
  EXPECT_TRUE(std::holds_alternative<types::DeviceState::LoggedOut>(app.account.device_state.value));
  EXPECT_FALSE(app.account.account_data.has_value());
  EXPECT_FALSE(app.settings || app.tunnel_state || app.version_info || app.daemon_version);
  EXPECT_TRUE(app.relay_rows.empty());
  EXPECT_TRUE(app.logs.empty());
  EXPECT_TRUE(app.notify_receiver.has_value());
  EXPECT_TRUE(app.focus_grid.rows().empty());
  EXPECT_EQ(app.select_location, SelectLocationState{});
  EXPECT_EQ(app.select_location.side, LocationSide::Exit);
  EXPECT_TRUE(app.location_filter.all_providers_ticked());
  EXPECT_EQ(app.location_filter.ownership_filter, 0);
  // 100 ms after now, the fresh camera is not in flight, so it is at rest from the start.
  EXPECT_FALSE(tui::globe::in_flight(app.globe_camera, std::chrono::steady_clock::now() + std::chrono::milliseconds(100)))
      << "a fresh camera rests on the whole globe";
  EXPECT_EQ(app.globe_camera.to, tui::globe::whole_globe);
}

TEST(AppTest, GoingBackFromASubPageRestoresTheFocusItWasEnteredFrom) {
  App app;
  app.switch_tab(kAccountTab);
  app.focus = 32;
  // The entry records focus 32 with the Devices page; the root page stays Account.
  app.push_page(Page::Devices);
  EXPECT_EQ(app.page_stack, (std::vector<PageStackEntry>{{32, Page::Devices}}));
  EXPECT_EQ(app.current_page(), Page::Devices);
  EXPECT_EQ(tab(app.current_page()), kAccountTab);
  EXPECT_EQ(app.focus, 32U);  // entering keeps the focus

  app.focus = 7;
  // The focus moved to 7 on the sub-page; going back restores the 32 saved on entry and empties
  // the stack.
  app.pop_page();
  EXPECT_EQ(app.focus, 32U);
  EXPECT_EQ(app.current_page(), Page::Account);
  EXPECT_TRUE(app.page_stack.empty());
}

TEST(AppTest, GoingBackWithoutASavedFocusOrWithoutASubPageKeepsTheFocus) {
  App app;
  app.focus = 5;
  app.pop_page();  // nothing entered
  EXPECT_EQ(app.focus, 5U);
  EXPECT_EQ(app.current_page(), Page::Status);

  app.focus.reset();
  app.push_page(Page::SelectLocation);  // entered while nothing was focused
  app.push_page(Page::Filter);
  app.focus = 9;
  // Filter was also entered with no focus, so popping it keeps focus 9 and returns to
  // SelectLocation.
  app.pop_page();
  EXPECT_EQ(app.current_page(), Page::SelectLocation);
  EXPECT_EQ(app.focus, 9U);
}

TEST(AppTest, SwitchingTabsDropsTheEnteredPagesAndTheirFocuses) {
  App app;
  app.switch_tab(kSettingsTab);
  app.focus = 11;
  app.push_page(Page::Vpn);
  app.focus = 12;
  app.push_page(Page::CustomDns);
  // Switching to the same tab still clears the stack.
  app.switch_tab(kSettingsTab);
  EXPECT_TRUE(app.page_stack.empty());
  EXPECT_EQ(app.current_page(), Page::Settings);
  // Popping the emptied stack does nothing, so the focus stays as last set.
  app.pop_page();
  EXPECT_EQ(app.focus, 12U);  // the dropped saved focuses never come back

  app.switch_tab(kLogsTab);
  EXPECT_EQ(app.current_page(), Page::Logs);
  // Status is pushed on the Logs root, so the current page is Status until the stack is cleared.
  app.push_page(Page::Status);
  app.switch_tab(4);  // no such tab
  EXPECT_EQ(app.current_page(), Page::Status);
  // The rejected switch kept both the stack and the root.
  EXPECT_EQ(app.root_page, Page::Logs);
}

TEST(AppTest, NotificationsArriveInOrderAndWakeTheLoopUntilItIsGone) {
  auto wake = runtime::WakeUp::create();
  ASSERT_TRUE(wake.has_value());
  // The app's channel notifies this wake-up on each send.
  App app(*wake);
  app.notify("first");
  app.notify_str("second");
  // Two sends leave the wake-up descriptor readable before anything is received.
  EXPECT_TRUE(readable((*wake)->fd()));

  // The receiver is moved out and the optional reset, as the run loop takes it once.
  runtime::Receiver<std::string> receiver = std::move(*app.notify_receiver);
  app.notify_receiver.reset();
  // Texts come out in the order they were sent; a drained queue answers Empty.
  EXPECT_EQ(receiver.try_recv(), "first");
  EXPECT_EQ(receiver.try_recv(), "second");
  EXPECT_EQ(receiver.try_recv(), std::unexpected(runtime::TryRecvError::Empty));

  { auto gone = std::move(receiver); }
  app.notify("dropped");  // neither waits nor fails
}

TEST(AppTest, AFailureRecordsTheDisplayTextAndLeavesThePendingRecord) {
  App app;
  // A pending record that belongs to another operation, to show that a failure leaves it in place.
  app.pending = PendingRecord{PendingKind::Settings, 0, OperationId::LanToggle};
  const CallError error = CallError::validation("cannot list devices: not logged in");
  app.record_failure(OperationId::ListDevices, error);
  // The display text of a validation error puts "validation error: " before its message.
  EXPECT_EQ(app.status.value, (OperationStatus{OperationStatus::Failed{
                                  "validation error: cannot list devices: not logged in", OperationId::ListDevices}}
                                   .value));
  EXPECT_TRUE(app.pending.active());

  app.begin_operation(OperationId::Connect);  // a new operation replaces both
  EXPECT_EQ(app.status.running(), OperationId::Connect);
  EXPECT_FALSE(app.pending.active());
}

// The three endings of a tracked operation, with a call that answers as scripted.
TEST(AppTest, TrackedOperationsEndAtOnceConfirmedOrByTheTunnel) {
  using Status = OperationStatus;
  // One daemon error serves every failing call; Failed must carry its display text.
  const CallError failure{management::ManagementError(Kind::MissingDaemonEvent)};
  const std::string failure_text = failure.display();
  const PendingRecord none{};
  // A Login record still awaiting the logged-in state, set before every case.
  const PendingRecord stale{PendingKind::Device, kExpectsLoggedIn, OperationId::Login};

  struct Case {
    const char* label;
    std::function<void(App&)> run;
    Status status;
    PendingRecord pending;
  };
  // run_at_once ends at once either way. run_confirmed leaves Running with a new record on
  // success. run_tunnel waits for the tunnel only when the daemon answers true. Every failing call
  // here leaves no record.
  const Case cases[] = {
      {"at once, success",
       [](App& app) { (void)run_at_once(app, OperationId::ListDevices, [] { return std::expected<int, CallError>(3); }); },
       {Status::Succeeded{OperationId::ListDevices}},
       none},
      {"at once, failure",
       [&](App& app) {
         (void)run_at_once(app, OperationId::ListDevices,
                           [&] { return std::expected<int, CallError>(std::unexpected(failure)); });
       },
       {Status::Failed{failure_text, OperationId::ListDevices}},
       none},
      {"confirmed, success",
       [](App& app) {
         (void)run_confirmed(app, OperationId::LanToggle, PendingKind::Settings, 0,
                             [] { return std::expected<void, CallError>(); });
       },
       {Status::Running{OperationId::LanToggle}},
       {PendingKind::Settings, 0, OperationId::LanToggle}},
      {"confirmed, failure",
       [&](App& app) {
         (void)run_confirmed(app, OperationId::Login, PendingKind::Device, kExpectsLoggedIn,
                             [&] { return std::expected<void, CallError>(std::unexpected(failure)); });
       },
       {Status::Failed{failure_text, OperationId::Login}},
       none},
      {"tunnel, daemon acts",
       [](App& app) {
         (void)run_tunnel(app, OperationId::Connect, kExpectsConnected, [] { return std::expected<bool, CallError>(true); });
       },
       {Status::Running{OperationId::Connect}},
       {PendingKind::Tunnel, kExpectsConnected, OperationId::Connect}},
      {"tunnel, nothing to do",
       [](App& app) {
         (void)run_tunnel(app, OperationId::Connect, kExpectsConnected,
                          [] { return std::expected<bool, CallError>(false); });
       },
       {Status::Succeeded{OperationId::Connect}},
       none},
      {"tunnel, failure",
       [&](App& app) {
         (void)run_tunnel(app, OperationId::Reconnect, kExpectsConnected,
                          [&] { return std::expected<bool, CallError>(std::unexpected(failure)); });
       },
       {Status::Failed{failure_text, OperationId::Reconnect}},
       none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    App app;
    // Each case starts from an older failure and the stale record, so its expected status and
    // pending show that both are replaced.
    app.status.value = Status::Failed{"older failure", OperationId::MtuUpdate};
    app.pending = stale;  // an earlier operation still awaiting its event
    c.run(app);
    EXPECT_EQ(app.status, c.status);
    EXPECT_EQ(app.pending, c.pending);
  }
}

// The operation table decides how a successful call ends and which label a
// failure is posted under.
TEST(AppTest, OperationsEndAndReportAsTheirTableSays) {
  using Status = OperationStatus;
  const CallError failure = CallError::validation("no");
  struct Case {
    OperationId id;
    std::uint8_t expects;
    PendingRecord pending;  // after a success; none means Succeeded at once
    const char* posted;     // after a failure; null posts nothing
  };
  // clang-format off
  const Case cases[] = {
      {OperationId::LanToggle, 0, {PendingKind::Settings, 0, OperationId::LanToggle},
       "Could not LAN toggle. Check Orbelin daemon/login state and try again. Details: no"},
      {OperationId::Logout, kExpectsNotLoggedIn,
       {PendingKind::Device, kExpectsNotLoggedIn, OperationId::Logout},
       "Could not confirm action. Check Orbelin daemon/login state and try again. Details: no"},
      {OperationId::SplitTunnelToggle, 0, {},
       "Could not split-tunnel toggle. Check Orbelin daemon/login state and try again. Details: no"},
      {OperationId::FetchSplitTunnelProcesses, 0, {}, nullptr},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.id));
    App app;
    (void)run_operation(
        app, c.id, [] { return std::expected<void, CallError>(); }, c.expects);
    // A success with the case's expectation: the table decides whether the operation stays Running
    // with a pending record or ends Succeeded.
    EXPECT_EQ(app.pending, c.pending);
    EXPECT_EQ(app.status,
              c.pending.active() ? Status{Status::Running{c.id}} : Status{Status::Succeeded{c.id}});

    // A failure is passed no expectation; status becomes Failed with the error's text whatever the
    // table says.
    const auto failed = run_operation(
        app, c.id, [&] { return std::expected<void, CallError>(std::unexpected(failure)); });
    EXPECT_EQ(app.status, (Status{Status::Failed{failure.display(), c.id}}));
    // notify_failure returns whether it posted, which matches whether the table gives the id a
    // label; FetchSplitTunnelProcesses has none.
    EXPECT_EQ(notify_failure(app, c.id, failed), c.posted != nullptr);
    // Exactly the one label is posted, or nothing.
    EXPECT_EQ(testing::take_notifications(app),
              c.posted ? std::vector<std::string>{c.posted} : std::vector<std::string>{});
  }
  // A tunnel call the daemon has nothing to do for ends at once.
  App app;
  (void)run_operation(
      app, OperationId::Connect, [] { return std::expected<bool, CallError>(false); },
      kExpectsConnected);
  EXPECT_EQ(app.status, (Status{Status::Succeeded{OperationId::Connect}}));
  (void)run_operation(
      app, OperationId::Connect, [] { return std::expected<bool, CallError>(true); },
      kExpectsConnected);
  // The true answer instead leaves a Tunnel record expecting Connected.
  EXPECT_EQ(app.pending,
            (PendingRecord{PendingKind::Tunnel, kExpectsConnected, OperationId::Connect}));
}

TEST(AppTest, TheMtuEntryIsChangedOnlyWhileFocusedAndDifferentFromTheSetting) {
  struct Case {
    const char* label;
    Page page;
    ActionId focus;
    bool settings_held;
    std::optional<std::uint16_t> mtu;
    std::string text;
    bool changed;
  };
  // Focus 121 is settings_ids::mtu_field and 120 is the device IP version info item; only the VPN
  // page with 121 focused can count as changed.
  const Case cases[] = {
      {"same value", Page::Vpn, 121, true, 1380, "1380", false},
      {"other value", Page::Vpn, 121, true, 1380, "14", true},
      {"cleared", Page::Vpn, 121, true, 1380, "", true},
      {"not a number", Page::Vpn, 121, true, 1380, "+", true},
      {"no MTU set, empty", Page::Vpn, 121, true, std::nullopt, "", false},
      {"no settings, empty", Page::Vpn, 121, false, std::nullopt, "", false},
      {"no settings, a number", Page::Vpn, 121, false, std::nullopt, "1300", true},
      {"another item focused", Page::Vpn, 120, true, 1380, "14", false},
      {"another page", Page::Multihop, 121, true, 1380, "14", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    App app;
    app.switch_tab(kSettingsTab);
    // The case's page is pushed on the Settings root, so it becomes the current page.
    app.push_page(c.page);
    app.focus = c.focus;
    if (c.settings_held) {
      // Default settings that carry only the case's MTU; without them, current_mtu is none.
      app.settings.emplace();
      app.settings->tunnel_options.mtu = c.mtu;
    }
    // Each ASCII byte is pushed as its code point; no text here reaches the four-byte cap.
    for (const char ch : c.text) app.mtu_input.mtu_push_char(static_cast<char32_t>(ch));
    EXPECT_EQ(app.current_mtu(), c.mtu);
    // "+" does not parse, so it counts as changed; an empty text matches an unset MTU, with or
    // without settings.
    EXPECT_EQ(app.mtu_input_changed(), c.changed);
  }
}

TEST(AppTest, TheDnsSnapshotIsTheHeldOptionsAndNoneWithoutSettings) {
  App app;
  // No settings are held, so there is no snapshot rather than default options.
  EXPECT_EQ(app.custom_dns_snapshot(), std::nullopt);
  types::Settings settings;
  settings.tunnel_options.dns_options.state = types::DnsState::Custom;
  settings.tunnel_options.dns_options.default_options.block_ads = true;
  app.settings = settings;
  // With settings held, the snapshot equals their DNS options, non-default fields included.
  EXPECT_EQ(app.custom_dns_snapshot(), settings.tunnel_options.dns_options);
}

// Runs App calls against the scripted daemon of DaemonTest through rpc().
class AppDaemonTest : public integration::testing::DaemonTest {
 protected:
  // Serializes a protobuf BoolValue, the reply bytes the daemon is scripted with for a bool
  // answer.
  static std::string bool_reply(bool value) {
    google::protobuf::BoolValue message;
    message.set_value(value);
    return message.SerializeAsString();
  }
};

TEST_F(AppDaemonTest, DisconnectAwaitsTheDisconnectedStateWhenTheDaemonActs) {
  App app;
  // A true answer means the daemon acted, so the disconnect stays Running with a record awaiting
  // Disconnected.
  daemon_.set_reply(orbelin::testing::Method::DisconnectTunnel, bool_reply(true));
  EXPECT_EQ(app.disconnect(rpc()), true);
  EXPECT_EQ(app.status.running(), OperationId::Disconnect);
  EXPECT_EQ(app.pending, (PendingRecord{PendingKind::Tunnel, kExpectsDisconnected, OperationId::Disconnect}));

  // The next relay override call fails with an INTERNAL status.
  daemon_.fail_next(orbelin::testing::Method::SetRelayOverride, grpc::StatusCode::INTERNAL, "boom");
  const auto override_result = app.set_relay_override(rpc(), types::RelayOverride{"se-got-wg-001", {}, {}});
  ASSERT_FALSE(override_result.has_value());
  // Failed carries the display text of the returned error.
  EXPECT_EQ(app.status, (OperationStatus{OperationStatus::Failed{override_result.error().display(),
                                                                 OperationId::SetRelayOverride}}));
  // The Disconnect record left pending earlier is gone after the later call fails.
  EXPECT_FALSE(app.pending.active());
}

}  // namespace
}  // namespace orbelin::app
