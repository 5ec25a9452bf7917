// The MTU field of the VPN page: the keys it takes while focused and the submission of
// what was typed.
#pragma once

#include "orbelin-tui/app/state/app.hpp"
#include "orbelin-tui/integration/rpc.hpp"
#include "platform/term/event.hpp"

namespace orbelin::tui {

// Sends the typed MTU when it differs from the held one: a text that is no number is
// posted as kMtuNotANumberText and a number outside 1280..=1420 fails the "MTU update"
// without a call; otherwise the daemon is asked for the value (none clears its setting)
// and its next settings event completes the operation. Nothing is sent for an unchanged
// value.
void submit_mtu(app::App& app, integration::RpcClient& client);

namespace settings {

// A key pressed (without Control or Alt) on the focused MTU field: a digit is typed (a
// fifth is ignored), Backspace deletes, Enter submits, Esc restores the held MTU while the
// entry differs from it. True when the key was used; other keys go on to the global keys.
[[nodiscard]] bool handle_mtu_key(const term::KeyEvent& key, app::App& app,
                                  integration::RpcClient& client);

}  // namespace settings

}  // namespace orbelin::tui
