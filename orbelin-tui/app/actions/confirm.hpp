// Running the action of a confirmation once the user confirmed it.
#pragma once

#include <expected>  // std::expected

#include "orbelin-tui/app/actions/dialog.hpp"
#include "orbelin-tui/integration/rpc.hpp"

namespace orbelin::app {

/// Runs `action` as its tracked operation: Disconnect (1), Logout (4, awaits
/// a device event showing the device not logged in), ToggleLockdownMode (19,
/// sends the opposite of the held flag, true without settings),
/// RotateWireguardKey (35, at once), ClearAllRelayOverrides (46) and
/// RemoveRelayOverride (45, neither address). The status records the outcome;
/// the error is handed back for the caller to post. A disconnect the daemon
/// had nothing to do for is a success.
[[nodiscard]] std::expected<void, integration::CallError> run_confirm_action(App& app, integration::RpcClient& client,
                                                                            const ConfirmAction& action);

}  // namespace orbelin::app
