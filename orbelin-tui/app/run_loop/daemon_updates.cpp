/*
 * Applies one daemon update to the App by visiting its variant. Each alternative replaces its own
 * part of the state and may settle the single pending operation; `finish` writes the outcome to
 * `app.status` and then clears `app.pending`. A tunnel state can settle a pending tunnel
 * operation, settings a pending settings operation, and a device state a pending device operation.
 * When the new device state is logged in, it also fetches that account's data synchronously
 * through UpdateServices. The pending record's kind gates each completion, so an update of another
 * kind leaves the operation running.
 */
#include "orbelin-tui/app/run_loop/daemon_updates.hpp"

#include <optional>     // std::optional
#include <string>       // std::string
#include <type_traits>  // std::decay_t, std::is_same_v
#include <utility>      // std::move
#include <variant>      // std::visit

#include <fmt/format.h>

#include "logging/logging.hpp"
#include "types/relay_rows.hpp"

namespace orbelin::app {
namespace {

// Resetting to a default PendingRecord makes every later completion return early until a new
// operation is made pending.
void finish(App& app, OperationStatus status) {
  app.status = std::move(status);
  app.pending = PendingRecord{};
}

bool is_logged_in(const types::DeviceState& state) { return state.logged_in() != nullptr; }

void apply_device_state(App& app, types::DeviceState state, const UpdateServices& services) {
  std::optional<std::string> account_number;
  // Copied out here because `state` is moved into the App a few steps below.
  if (const types::AccountAndDevice* logged_in = state.logged_in()) account_number = logged_in->account_number;

  // Logging out (or being revoked) invalidates the device list of the old account.
  if (is_logged_in(app.account.device_state) && !account_number) {
    app.devices.reset();
    app.devices_error.reset();
  }
  app.account.device_state = std::move(state);
  // Runs before the account-data fetch below, so the pending device operation is already finished
  // when the fetch is called.
  complete_pending_device(app, app.account.device_state);

  if (!account_number) {
    app.account.account_data.reset();
    return;
  }
  if (!services.get_account_data) return;
  auto account_data = services.get_account_data(*account_number);
  // On failure one warning is logged and the earlier account data is kept, even though the device
  // state has already been replaced.
  if (!account_data) {
    logging::warn(kRunLoopLogTarget, fmt::format("Account data follow-up failed: {}", account_data.error().display()));
    return;
  }
  app.account.account_data = std::move(*account_data);
}

}  // namespace

void complete_pending_tunnel(App& app, const tunnel::TunnelState& state) {
  if (app.pending.kind != PendingKind::Tunnel) return;
  const OperationId id = app.pending.id;
  // Error fails the operation whatever it expected, connected or disconnected.
  if (std::holds_alternative<tunnel::TunnelState::Error>(state.value)) {
    finish(app, {OperationStatus::Failed{fmt::format("Tunnel entered error state: {}", tunnel::debug(state)), id}});
    return;
  }
  const bool reached = (app.pending.expects == kExpectsConnected &&
                        std::holds_alternative<tunnel::TunnelState::Connected>(state.value)) ||
                       (app.pending.expects == kExpectsDisconnected &&
                        std::holds_alternative<tunnel::TunnelState::Disconnected>(state.value));
  // Intermediate states such as Connecting leave the operation running, and so does the opposite
  // end state.
  if (reached) finish(app, {OperationStatus::Succeeded{id}});
}

void complete_pending_device(App& app, const types::DeviceState& state) {
  if (app.pending.kind != PendingKind::Device) return;
  const OperationId id = app.pending.id;
  // Any expectation other than kExpectsLoggedIn means "not logged in", which both LoggedOut and
  // Revoked satisfy.
  const bool expected = app.pending.expects == kExpectsLoggedIn ? is_logged_in(state) : !is_logged_in(state);
  // Unlike a tunnel operation, a device operation is settled by every device state, either as
  // success or as failure.
  if (expected) {
    finish(app, {OperationStatus::Succeeded{id}});
  } else {
    finish(app, {OperationStatus::Failed{
                    fmt::format("Daemon ended in unexpected device state: {}", types::debug(state)), id}});
  }
}

void complete_pending_settings(App& app) {
  if (app.pending.kind != PendingKind::Settings) return;
  finish(app, {OperationStatus::Succeeded{app.pending.id}});
}

void apply_daemon_update(App& app, integration::DaemonUpdate update, const UpdateServices& services) {
  std::visit(
      [&](auto&& value) {
        using T = std::decay_t<decltype(value)>;
        // Completion reads `value` before the next line moves it into the App.
        if constexpr (std::is_same_v<T, tunnel::TunnelState>) {
          complete_pending_tunnel(app, value);
          app.tunnel_state = std::move(value);
        } else if constexpr (std::is_same_v<T, types::Settings>) {
          app.settings = std::move(value);
          // Re-read on every settings update; an unset service yields false.
          app.daemon_has_lwo = services.daemon_has_lwo && services.daemon_has_lwo();
          complete_pending_settings(app);
        } else if constexpr (std::is_same_v<T, types::DeviceState>) {
          apply_device_state(app, std::move(value), services);
        } else if constexpr (std::is_same_v<T, version::AppVersionInfo>) {
          app.version_info = std::move(value);
        } else {
          // Any new alternative added to DaemonUpdate fails to compile here instead of being
          // handled as a relay list.
          static_assert(std::is_same_v<T, types::RelayList>);
          app.relay_rows = types::build_relay_rows(value.countries);
        }
      },
      std::move(update));
}

}  // namespace orbelin::app
