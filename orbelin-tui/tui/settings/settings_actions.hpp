// What the items of the Settings page and its sub-pages do, by action id alone. Every
// remote call runs as a tracked operation; a setting changes on screen only once the
// daemon's settings event brings it, as the application's settings are never changed here.
#pragma once

#include <string_view>

#include "orbelin-tui/app/actions/dialog.hpp"
#include "orbelin-tui/app/focus/action_ids.hpp"
#include "orbelin-tui/app/state/app.hpp"
#include "orbelin-tui/integration/rpc.hpp"
#include "orbelin-tui/tui/modals/modal.hpp"

namespace orbelin::tui::settings {

// Where the settings pages log.
inline constexpr std::string_view kLogTarget = "orbelin_tui::tui::pages::settings";

// Performs the action of `id`: toggles send the other value of the held setting (a fixed
// value without settings), links enter their page (Split tunneling and API access then
// refresh what they show), "Info" buttons post their help, the lockdown mode and the
// override removals ask first, "Add…" and "Edit" buttons open their modal, and quit
// disconnects a tunnel that is up before setting the quit flag. DNS and anti-censorship
// changes are built on the daemon's settings, fetched first while none are held. A failure
// is the status and a notification, except for the page refreshes and the disconnect on
// quit, which only log. Unknown ids, the MTU field among them, and list entries that are
// gone do nothing.
void handle_key(app::ActionId id, app::App& app, integration::RpcClient& client, ModalSlot& modal,
                app::Dialog& dialog);

}  // namespace orbelin::tui::settings
