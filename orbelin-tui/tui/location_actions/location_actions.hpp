// What the user does on the select-location page: choosing a location for one
// side, applying a recent, opening tree nodes, switching sides and revealing a
// side's selection in the tree.
#pragma once

#include <string_view>  // std::string_view

#include "orbelin-tui/app/focus/action_ids.hpp"
#include "orbelin-tui/app/input/location_keys.hpp"
#include "orbelin-tui/app/location/select_location_state.hpp"
#include "orbelin-tui/app/state/app.hpp"
#include "orbelin-tui/integration/rpc.hpp"
#include "orbelin-tui/tui/location_page/location_page.hpp"

namespace orbelin::tui::select_location {

/// How many recent positions have an id (location_page_ids::recents.at(p)).
inline constexpr app::ActionId kRecentIdCount = app::location_page_ids::recents.size();

/// The text posted when a choice would make entry and exit the same location.
inline constexpr std::string_view kSameLocationText =
    "Can't use the same location for entry and exit";

/// Performs the page's action `id`. Choices run as tracked operations of the
/// settings class; a failure becomes the status and a notification, never an
/// error of this call. Stale or unknown ids do nothing.
void handle_key(app::ActionId id, app::App& app, integration::RpcClient& client);

/// Opens the current side's tree down to `side`'s selection and focuses its
/// row, asking the next drawing to centre on it. False, with the focus left
/// alone, when the selection has no visible row with an id; the nodes opened
/// stay open. Callers set the current side to `side` first.
bool reveal_selection(app::App& app, app::LocationSide side);

/// Left and Right on the focused row of the current side's list (tree and
/// rows as drawn, the filter applied): Left closes an open node or goes to the
/// parent row, Right opens a closed node or goes to its first child. True when
/// the key was used; false for an id no visible row has and for Right on a
/// relay, which then moves the focus like anywhere else.
[[nodiscard]] bool expand_or_collapse(app::App& app, app::ActionId focus_id, app::HorizontalKey key);

/// After a successful choice. Back: leaves the entered page, restoring its
/// saved focus. Otherwise moves on to the exit side with its selection revealed,
/// or the [Exit] tab focused when it cannot be.
void enter_or_back(app::App& app, bool back);

}  // namespace orbelin::tui::select_location
