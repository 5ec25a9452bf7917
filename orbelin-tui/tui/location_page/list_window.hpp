// Where the location list is scrolled: the first row shown, from one side's scroll state,
// the focused row and the sizes of this drawing.
#pragma once

#include <cstdint>   // std::uint32_t
#include <optional>  // std::optional

#include "orbelin-tui/app/focus/action_ids.hpp"
#include "orbelin-tui/app/location/select_location_state.hpp"

namespace orbelin::tui {

/// Fits the window of `height` lines over `total` rows and records it in `side`:
/// - a focus other than the remembered one ends a wheel scroll and is remembered;
/// - a reveal request (consumed here) centres the focused row;
/// - after a wheel scroll the offset stays where the wheel put it, clamped;
/// - otherwise the offset moves just enough to show the focused row.
/// `focused_row` is the position of the focused tree row, none when no row is focused.
/// Returns the new `side.scroll_offset`.
std::uint32_t fit_list_window(app::SideState& side, std::optional<app::ActionId> focus,
                              std::optional<std::uint32_t> focused_row, std::uint32_t total,
                              std::uint32_t height);

}  // namespace orbelin::tui
