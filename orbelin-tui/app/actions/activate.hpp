// The action dispatcher: what Enter on the focused item or a click on an item
// does, by the item's action id.
#pragma once

#include <functional>  // std::function

#include "orbelin-tui/app/actions/dialog.hpp"
#include "orbelin-tui/app/focus/action_ids.hpp"
#include "orbelin-tui/app/location/select_location_state.hpp"
#include "orbelin-tui/integration/rpc.hpp"
#include "orbelin-tui/tui/modals/modal.hpp"

namespace orbelin::app {
class App;
}

namespace orbelin::tui {

/// A page's action handler: the id, the state, the client, the modal slot (an action may
/// open a modal) and the dialog (an action may open a confirmation).
using ActionHandler =
    std::function<void(app::ActionId, app::App&, integration::RpcClient&, ModalSlot&, app::Dialog&)>;

/// The handlers of the ids that other modules own. An empty handler leaves its
/// ids doing nothing. Each runs to its end, remote calls included, before
/// `activate` returns.
struct ActionRoutes {
  /// The select-location page's ids (is_select_location_action).
  std::function<void(app::ActionId, app::App&, integration::RpcClient&)> select_location;
  /// Opens the location tree down to a side's selection and focuses it; true
  /// when it found the row. "Switch location" calls it for the exit side.
  std::function<bool(app::App&, app::LocationSide)> reveal_selection;
  /// The account and devices pages' ids (32..54).
  ActionHandler account;
  /// The settings pages' ids (is_settings_action).
  ActionHandler settings;
};

/// Performs the action of `id`: dialog and modal buttons (the submission
/// awaited), back, quit, tabs and the status page's buttons here, the Filter
/// page on `app`'s filter, every other page through `routes`. Remote calls run
/// as tracked operations; their failures become notifications, never errors of
/// this call. Unknown ids do nothing.
void activate(app::ActionId id, app::App& app, integration::RpcClient& client, ModalSlot& modal,
              app::Dialog& dialog, const ActionRoutes& routes = {});

}  // namespace orbelin::tui
