// What the daemon's events, log lines and notifications do to the App: the
// state they replace and the pending operation they complete.
#pragma once

#include <expected>     // std::expected
#include <functional>   // std::function
#include <string_view>  // std::string_view

#include "orbelin-tui/app/state/app.hpp"
#include "orbelin-tui/integration/daemon_update.hpp"
#include "tunnel-types/tunnel_state.hpp"
#include "types/device.hpp"

namespace orbelin::app {

/// The target of the loop's own log events.
inline constexpr std::string_view kRunLoopLogTarget = "orbelin_tui::tui";

/// What applying an update needs from outside the App.
struct UpdateServices {
  /// The account data of the account number, asked of the daemon and waited
  /// for. Unset: the follow-up is skipped and the account data left alone.
  std::function<std::expected<types::AccountData, integration::CallError>(std::string_view)> get_account_data;
  /// Whether the daemon knows the LWO obfuscation mode, as of the latest
  /// settings the event listener patched. Unset reads as false.
  std::function<bool()> daemon_has_lwo;
};

/// Stores `update` in `app` and completes the pending operation it answers.
/// A device state that is logged in is followed by a fetch of the account
/// data, waited for here: on success it replaces the account data, on failure
/// one WARN event and nothing changes; any other device state clears it.
void apply_daemon_update(App& app, integration::DaemonUpdate update, const UpdateServices& services);

/// Completes a pending tunnel operation by the new state: Error fails it,
/// the expected Connected or Disconnected succeeds it, anything else leaves it.
void complete_pending_tunnel(App& app, const tunnel::TunnelState& state);

/// Completes a pending device operation: the expected state succeeds it, any
/// other fails it with "Daemon ended in unexpected device state: {}".
void complete_pending_device(App& app, const types::DeviceState& state);

/// Completes a pending settings operation: any settings succeed it.
void complete_pending_settings(App& app);

}  // namespace orbelin::app
