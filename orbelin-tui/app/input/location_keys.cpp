/*
 * Scrolls one side's location list by a notch of kLocationWheelRows, clamping the offset between 0
 * and total minus viewport rows.
 */
#include "orbelin-tui/app/input/location_keys.hpp"

#include <algorithm>  // std::clamp
#include <cstdint>    // std::int64_t

namespace orbelin::app {

void scroll_location_list(SideState& side, bool down) noexcept {
  if (side.viewport_rows == 0 || side.total_rows <= side.viewport_rows) return;
  // Signed arithmetic lets an up notch go below zero before the clamp: offset 2 up gives -1,
  // clamped to 0.
  const std::int64_t last = static_cast<std::int64_t>(side.total_rows) - side.viewport_rows;
  const std::int64_t moved =
      static_cast<std::int64_t>(side.scroll_offset) + (down ? kLocationWheelRows : -std::int64_t{kLocationWheelRows});
  const auto offset = static_cast<std::uint32_t>(std::clamp<std::int64_t>(moved, 0, last));
  // An unchanged offset leaves manual_scroll as it was, so a notch at either end marks nothing.
  if (offset == side.scroll_offset) return;
  side.scroll_offset = offset;
  side.manual_scroll = true;
}

}  // namespace orbelin::app
