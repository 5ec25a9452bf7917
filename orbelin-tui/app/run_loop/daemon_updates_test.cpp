/*
 * Tests apply_daemon_update against a fresh App, using FakeServices to answer the account-data
 * fetch with a preset result and to record each account number asked for. A table checks that a
 * pending operation is settled only by an update of its own kind, and with which status and
 * message. Further tests check four things: each update kind replaces its own state, and a
 * logged-in device state triggers one fetch for its account number. Leaving an account clears the
 * device list and account data, and the pending device operation is settled before the fetch runs.
 */
#include "orbelin-tui/app/run_loop/daemon_updates.hpp"

#include <gtest/gtest.h>

#include <string>       // std::string
#include <string_view>  // std::string_view
#include <vector>       // std::vector

namespace orbelin::app {
namespace {

using tunnel::TunnelState;
using types::DeviceState;

// Each helper builds a TunnelState holding one default-constructed alternative.
TunnelState connected() { return TunnelState{TunnelState::Connected{}}; }
TunnelState connecting() { return TunnelState{TunnelState::Connecting{}}; }
TunnelState disconnected() { return TunnelState{TunnelState::Disconnected{}}; }
TunnelState disconnecting() { return TunnelState{TunnelState::Disconnecting{}}; }
TunnelState error_state() { return TunnelState{TunnelState::Error{}}; }

// A logged-in device state for `account`, with a fixed device name.
DeviceState logged_in(std::string account = "1234123412341234") {
  DeviceState::LoggedIn in;
  in.account_and_device.account_number = std::move(account);
  in.account_and_device.device.name = "tidy owl";
  return DeviceState{in};
}
DeviceState logged_out() { return DeviceState{DeviceState::LoggedOut{}}; }
DeviceState revoked() { return DeviceState{DeviceState::Revoked{}}; }

// Account data that differs only by `id`, so an equality check tells which answer it came from.
types::AccountData account_data(std::string id) { return types::AccountData{std::move(id), {}}; }

/// Services that answer the follow-up with a fixed result and count the asks.
struct FakeServices {
  // Every account number the fetch was called with, in call order.
  std::vector<std::string> asked;
  // Returned by every fetch; a test replaces it with an error to take the failure path.
  std::expected<types::AccountData, integration::CallError> answer = account_data("from daemon");
  bool lwo = false;

  // The lambdas capture `this`, so the FakeServices must outlive the returned UpdateServices, and
  // later changes to `answer` or `lwo` take effect on the next call.
  UpdateServices services() {
    return UpdateServices{
        .get_account_data =
            [this](std::string_view number) {
              asked.emplace_back(number);
              return answer;
            },
        .daemon_has_lwo = [this] { return lwo; },
    };
  }
};

// Sets up a started operation: status Running with the same id as the pending record.
void make_pending(App& app, PendingKind kind, std::uint8_t expects, OperationId id) {
  app.status.value = OperationStatus::Running{id};
  app.pending = PendingRecord{kind, expects, id};
}

// One row of the completion table.
struct PendingCase {
  const char* name;
  PendingRecord pending;
  integration::DaemonUpdate update;
  OperationStatus expected_status;  // Running(id) means untouched
  bool cleared;
};

TEST(DaemonUpdates, PendingOperationIsCompletedOnlyByItsOwnEvent) {
  constexpr auto connect = OperationId::Connect;
  constexpr auto disconnect = OperationId::Disconnect;
  constexpr auto login = OperationId::Login;
  constexpr auto logout = OperationId::Logout;
  constexpr auto lan = OperationId::LanToggle;
  // Built through tunnel::debug, so the expected text follows whatever the error state prints.
  const std::string error_text = "Tunnel entered error state: " + tunnel::debug(error_state());
  // Tunnel cases settle only on Error or the expected end state, device cases on any device state,
  // and the settings case only on settings. Every other pairing must leave the status Running and
  // the record intact.
  const std::vector<PendingCase> cases = {
      {"connect, Connecting", {PendingKind::Tunnel, kExpectsConnected, connect}, connecting(),
       {OperationStatus::Running{connect}}, false},
      {"connect, Connected", {PendingKind::Tunnel, kExpectsConnected, connect}, connected(),
       {OperationStatus::Succeeded{connect}}, true},
      {"connect, Error", {PendingKind::Tunnel, kExpectsConnected, connect}, error_state(),
       {OperationStatus::Failed{error_text, connect}}, true},
      {"connect, Disconnected", {PendingKind::Tunnel, kExpectsConnected, connect}, disconnected(),
       {OperationStatus::Running{connect}}, false},
      {"disconnect, Connected", {PendingKind::Tunnel, kExpectsDisconnected, disconnect}, connected(),
       {OperationStatus::Running{disconnect}}, false},
      {"disconnect, Disconnecting", {PendingKind::Tunnel, kExpectsDisconnected, disconnect}, disconnecting(),
       {OperationStatus::Running{disconnect}}, false},
      {"disconnect, Disconnected", {PendingKind::Tunnel, kExpectsDisconnected, disconnect}, disconnected(),
       {OperationStatus::Succeeded{disconnect}}, true},
      {"disconnect, Error", {PendingKind::Tunnel, kExpectsDisconnected, disconnect}, error_state(),
       {OperationStatus::Failed{error_text, disconnect}}, true},
      {"connect, settings", {PendingKind::Tunnel, kExpectsConnected, connect}, types::Settings{},
       {OperationStatus::Running{connect}}, false},
      {"login, logged in", {PendingKind::Device, kExpectsLoggedIn, login}, logged_in(),
       {OperationStatus::Succeeded{login}}, true},
      {"login, revoked", {PendingKind::Device, kExpectsLoggedIn, login}, revoked(),
       {OperationStatus::Failed{"Daemon ended in unexpected device state: Revoked", login}}, true},
      {"login, logged out", {PendingKind::Device, kExpectsLoggedIn, login}, logged_out(),
       {OperationStatus::Failed{"Daemon ended in unexpected device state: " + types::debug(logged_out()), login}},
       true},
      {"logout, logged out", {PendingKind::Device, kExpectsNotLoggedIn, logout}, logged_out(),
       {OperationStatus::Succeeded{logout}}, true},
      {"logout, revoked", {PendingKind::Device, kExpectsNotLoggedIn, logout}, revoked(),
       {OperationStatus::Succeeded{logout}}, true},
      {"logout, logged in", {PendingKind::Device, kExpectsNotLoggedIn, logout}, logged_in(),
       {OperationStatus::Failed{"Daemon ended in unexpected device state: " + types::debug(logged_in()), logout}},
       true},
      {"login, tunnel state", {PendingKind::Device, kExpectsLoggedIn, login}, connected(),
       {OperationStatus::Running{login}}, false},
      {"LAN toggle, settings", {PendingKind::Settings, 0, lan}, types::Settings{},
       {OperationStatus::Succeeded{lan}}, true},
      {"LAN toggle, device", {PendingKind::Settings, 0, lan}, logged_out(), {OperationStatus::Running{lan}}, false},
      {"LAN toggle, version info", {PendingKind::Settings, 0, lan}, version::AppVersionInfo{},
       {OperationStatus::Running{lan}}, false},
      {"LAN toggle, relay list", {PendingKind::Settings, 0, lan}, types::RelayList{},
       {OperationStatus::Running{lan}}, false},
  };
  // Each row starts from a new App and fake, so no state carries over between rows; SCOPED_TRACE
  // names the failing row.
  for (const PendingCase& c : cases) {
    SCOPED_TRACE(c.name);
    App app;
    FakeServices fake;
    make_pending(app, c.pending.kind, c.pending.expects, c.pending.id);
    apply_daemon_update(app, c.update, fake.services());
    EXPECT_EQ(app.status, c.expected_status);
    // A settled operation leaves the default record; an unsettled one keeps exactly what
    // make_pending stored.
    EXPECT_EQ(app.pending, c.cleared ? PendingRecord{} : c.pending);
  }
}

// With nothing pending, no update, not even Error or a device state, may overwrite an earlier
// status.
TEST(DaemonUpdates, WithoutAPendingOperationTheStatusIsLeftAlone) {
  App app;
  app.status.value = OperationStatus::Failed{"earlier", OperationId::Login};
  FakeServices fake;
  for (const integration::DaemonUpdate& update : std::vector<integration::DaemonUpdate>{
           error_state(), connected(), types::Settings{}, revoked(), logged_in()}) {
    apply_daemon_update(app, update, fake.services());
  }
  EXPECT_EQ(app.status, (OperationStatus{OperationStatus::Failed{"earlier", OperationId::Login}}));
  EXPECT_FALSE(app.pending.active());
  // Whether or not anything is settled, applying updates sends nothing on the App's notify
  // channel.
  EXPECT_TRUE(app.notify_receiver->try_recv().error() == runtime::TryRecvError::Empty) << "completions never notify";
}

TEST(DaemonUpdates, EachKindReplacesItsOwnState) {
  App app;
  FakeServices fake;
  // The LWO flag is copied from the service on each settings update; flipping it between two
  // identical updates checks that.
  fake.lwo = true;

  apply_daemon_update(app, connected(), fake.services());
  EXPECT_EQ(app.tunnel_state, connected());

  types::Settings settings;
  settings.allow_lan = true;
  apply_daemon_update(app, settings, fake.services());
  EXPECT_EQ(app.settings, settings);
  EXPECT_TRUE(app.daemon_has_lwo);
  fake.lwo = false;
  apply_daemon_update(app, settings, fake.services());
  EXPECT_FALSE(app.daemon_has_lwo);

  const version::AppVersionInfo info{.supported = true, .suggested_upgrade = std::nullopt};
  apply_daemon_update(app, info, fake.services());
  EXPECT_EQ(app.version_info, info);

  types::RelayList list;
  types::RelayListCountry sweden{.name = "Sweden", .code = "se", .cities = {}};
  types::RelayListCity city{.name = "Gothenburg", .code = "got", .latitude = 0, .longitude = 0, .relays = {}};
  // Two relays, only the first marked active; the expected rows come from build_relay_rows itself,
  // and exactly one row must result.
  city.relays.push_back(types::Relay{});
  city.relays.back().hostname = "se-got-wg-001";
  city.relays.back().active = true;
  city.relays.push_back(types::Relay{});
  city.relays.back().hostname = "se-got-wg-002";  // inactive: no row
  sweden.cities.push_back(city);
  list.countries.push_back(sweden);
  apply_daemon_update(app, list, fake.services());
  EXPECT_EQ(app.relay_rows, types::build_relay_rows(list.countries));
  ASSERT_EQ(app.relay_rows.size(), 1U);

  // None of these updates is a device state, so no account-data fetch is made.
  EXPECT_TRUE(fake.asked.empty());
}

TEST(DaemonUpdates, LoggedInDeviceFetchesTheAccountDataOfItsAccount) {
  App app;
  FakeServices fake;
  // A present but empty device list, to show that a logged-in update keeps it.
  app.devices = std::vector<types::Device>{};
  apply_daemon_update(app, logged_in("5555666677778888"), fake.services());
  EXPECT_EQ(fake.asked, std::vector<std::string>{"5555666677778888"});
  EXPECT_EQ(app.account.device_state, logged_in("5555666677778888"));
  EXPECT_EQ(app.account.account_data, account_data("from daemon"));
  EXPECT_TRUE(app.devices.has_value()) << "the device list stays while logged in";
}

TEST(DaemonUpdates, FailedFollowUpKeepsTheOldAccountData) {
  App app;
  app.account.account_data = account_data("old");
  FakeServices fake;
  // Any error from the fetch takes the failure path; the device state is still stored.
  fake.answer = std::unexpected(integration::CallError::validation("nope"));
  apply_daemon_update(app, logged_in(), fake.services());
  EXPECT_EQ(fake.asked.size(), 1U);
  EXPECT_EQ(app.account.account_data, account_data("old"));
  EXPECT_EQ(app.account.device_state, logged_in());
}

TEST(DaemonUpdates, LeavingTheAccountClearsDevicesAndAccountData) {
  // Both ways of leaving a logged-in account must clear the same state, and neither may fetch.
  for (const DeviceState& next : {logged_out(), revoked()}) {
    SCOPED_TRACE(types::debug(next));
    App app;
    FakeServices fake;
    // Starts logged in with account data, two devices and a device error, all of which must be
    // cleared.
    app.account = AccountRecord{account_data("old"), logged_in()};
    app.devices = std::vector<types::Device>(2);
    app.devices_error = "Could not list devices";
    apply_daemon_update(app, next, fake.services());
    EXPECT_EQ(app.account.device_state, next);
    EXPECT_FALSE(app.account.account_data.has_value());
    EXPECT_FALSE(app.devices.has_value());
    EXPECT_FALSE(app.devices_error.has_value());
    EXPECT_TRUE(fake.asked.empty());
  }
}

TEST(DaemonUpdates, DeviceListSurvivesAnUpdateThatWasNotLoggedInBefore) {
  App app;
  FakeServices fake;
  // Already not logged in before the update, so moving to logged out does not count as leaving an
  // account, and the device error stays.
  app.account.device_state = revoked();
  app.devices_error = "kept";
  apply_daemon_update(app, logged_out(), fake.services());
  EXPECT_EQ(app.devices_error, "kept");
}

TEST(DaemonUpdates, DevicePendingIsCompletedBeforeTheFollowUpRuns) {
  App app;
  FakeServices fake;
  make_pending(app, PendingKind::Device, kExpectsLoggedIn, OperationId::Login);
  OperationStatus seen_by_follow_up;
  UpdateServices services = fake.services();
  // Replaces the fetch so that it records the status at the moment it is called.
  services.get_account_data = [&](std::string_view) -> std::expected<types::AccountData, integration::CallError> {
    seen_by_follow_up = app.status;
    return account_data("x");
  };
  apply_daemon_update(app, logged_in(), services);
  // Succeeded here shows that complete_pending_device ran before get_account_data.
  EXPECT_EQ(seen_by_follow_up, (OperationStatus{OperationStatus::Succeeded{OperationId::Login}}));
}

}  // namespace
}  // namespace orbelin::app
