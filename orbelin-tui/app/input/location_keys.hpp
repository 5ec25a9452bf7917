// The keys and the wheel on the location list of the Select location page.
#pragma once

#include <cstdint>  // std::uint8_t

#include "orbelin-tui/app/location/select_location_state.hpp"

namespace orbelin::app {

/// Left or Right on the location list: they open and close tree nodes first.
enum class HorizontalKey : std::uint8_t { Left, Right };

/// How far one wheel notch scrolls the location list, in rows.
inline constexpr std::uint32_t kLocationWheelRows = 3;

/// Scrolls the list of one side by one wheel notch, keeping it within its
/// rows; a move sets `manual_scroll` so the drawing keeps the offset. Nothing
/// happens while the list fits or was not drawn yet. Never moves the focus.
void scroll_location_list(SideState& side, bool down) noexcept;

}  // namespace orbelin::app
