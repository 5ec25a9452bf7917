// The keys and the wheel on the location list of the Select location page.
#pragma once

#include <cstdint>  // std::uint8_t

#include "orbelin-tui/app/focus/action_ids.hpp"
#include "orbelin-tui/app/location/location_ids.hpp"
#include "orbelin-tui/app/location/select_location_state.hpp"
#include "orbelin-tui/app/state/app.hpp"

namespace orbelin::app {

/// Ids of the location list's rows: countries, cities and relays.
inline constexpr ActionId kFirstLocationRowId = 0x1100;
inline constexpr ActionId kLastLocationRowId = 0x16FF;

[[nodiscard]] constexpr bool is_location_row(ActionId id) noexcept {
  return id >= kFirstLocationRowId && id <= kLastLocationRowId;
}

enum class HorizontalKey : std::uint8_t { Left, Right };

/// How far one wheel notch scrolls the location list, in rows.
inline constexpr std::uint32_t kLocationWheelRows = 3;

/// Scrolls the list of one side by one wheel notch, keeping it within its
/// rows; a move sets `manual_scroll` so the drawing keeps the offset. Nothing
/// happens while the list fits or was not drawn yet. Never moves the focus.
void scroll_location_list(SideState& side, bool down) noexcept;

namespace select_location {

/// Left and Right on the focused row of the current side's list (tree and
/// rows as drawn, the filter applied): Left closes an open node or goes to the
/// parent row, Right opens a closed node or goes to its first child. True when
/// the key was used; false for an id no visible row has and for Right on a
/// relay, which then moves the focus like anywhere else.
[[nodiscard]] bool expand_or_collapse(App& app, ActionId focus_id, HorizontalKey key);

}  // namespace select_location

}  // namespace orbelin::app
