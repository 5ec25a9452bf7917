// The Select location page (the tree of countries, cities and relays, with its filter
// field, recent locations and, in multihop mode, the entry/exit tabs) and the Filter page.
// Both draw into the page body and register their items in the frame's focus grid.
#pragma once

#include <string_view>  // std::string_view

#include "orbelin-tui/app/focus/action_ids.hpp"
#include "orbelin-tui/app/frame/page_bodies.hpp"
#include "orbelin-tui/app/focus/action_ranges.hpp"

namespace orbelin::tui {

namespace location_page_ids = app::location_page_ids;

/// Shown on the entry side instead of the list while ZEMRA picks the entry server.
inline constexpr std::string_view zemra_entry_note =
    "The multihop entry server is currently chosen by ZEMRA. To pick an entry location, "
    "enable \"Direct only\" or disable ZEMRA in Settings.";

/// Draws the Select location page. Writes to the application state: the side becomes
/// Exit unless multihop is on, and the current side's scroll state follows the list.
void draw_select_location_page(const PageBody& body);

/// Draws the Filter page: the ownership choice and one check box per known provider.
void draw_filter_page(const PageBody& body);

/// Makes the two drawers above the Select location and Filter pages' drawers.
void register_location_pages(PageDrawers& pages);

}  // namespace orbelin::tui
