/*
 * Carries out a confirmed dialog action by calling the daemon through the App and the RPC client.
 * std::visit with Overloaded picks one lambda for each ConfirmAction alternative. Four of them go
 * through run_operation with their OperationId. Disconnect calls App::disconnect, and
 * RemoveRelayOverride calls App::set_relay_override. Every branch ends in the same
 * std::expected<void, CallError>.
 */
#include "orbelin-tui/app/actions/confirm.hpp"

#include "orbelin-tui/app/state/app.hpp"
#include "orbelin-tui/app/state/tracked_operation.hpp"
#include "types/overloaded.hpp"

namespace orbelin::app {

using integration::CallError;
using Outcome = std::expected<void, CallError>;

Outcome run_confirm_action(App& app, integration::RpcClient& client, const ConfirmAction& action) {
  return std::visit(
      types::Overloaded{
          [&](ConfirmAction::Disconnect) -> Outcome {
            // The bool that disconnect returns is dropped, so a disconnect the daemon had nothing
            // to do for still ends in success. Only a failed call is passed on as an error.
            const std::expected<bool, CallError> result = app.disconnect(client);
            if (!result) return std::unexpected(result.error());
            return {};
          },
          [&](ConfirmAction::Logout) {
            // Logout is the only branch here that passes kExpectsNotLoggedIn to run_operation.
            return run_operation(
                app, OperationId::Logout, [&] { return client.logout_account(); },
                kExpectsNotLoggedIn);
          },
          [&](ConfirmAction::ToggleLockdownMode) {
            // The request asks for the opposite of the held flag. A held true sends false, a held
            // false sends true, and with no settings loaded yet it sends true.
            const bool enable = !app.settings || !app.settings->lockdown_mode;
            return run_operation(app, OperationId::LockdownMode,
                                 [&] { return client.set_lockdown_mode(enable); });
          },
          [&](ConfirmAction::RotateWireguardKey) {
            return run_operation(app, OperationId::RotateWireguardKey,
                                 [&] { return client.rotate_wireguard_key(); });
          },
          [&](ConfirmAction::ClearAllRelayOverrides) {
            return run_operation(app, OperationId::ClearAllRelayOverrides,
                                 [&] { return client.clear_all_relay_overrides(); });
          },
          [&](const ConfirmAction::RemoveRelayOverride& remove) {
            // Removal is sent as an override that carries only the hostname and leaves both other
            // fields empty.
            return app.set_relay_override(client, types::RelayOverride{remove.hostname, {}, {}});
          },
      },
      action.value);
}

}  // namespace orbelin::app
