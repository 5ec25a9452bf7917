/*
 * Works out which row is first in the location list on each drawing and stores that row, the list
 * size and the window height in the side's scroll state, so the next drawing starts from them. A
 * change of focus ends wheel mode. After that, a one-time reveal centres the focused row, wheel
 * mode clamps the offset, and otherwise the window follows the focused row.
 */
#include "orbelin-tui/tui/location_page/list_window.hpp"

#include <algorithm>  // std::min
#include <utility>    // std::exchange

namespace orbelin::tui {

std::uint32_t fit_list_window(app::SideState& side, std::optional<app::ActionId> focus,
                              std::optional<std::uint32_t> focused_row, std::uint32_t total,
                              std::uint32_t height) {
  if (side.remembered_focus != focus) {
    side.manual_scroll = false;
    side.remembered_focus = focus;
  }
  side.total_rows = total;
  side.viewport_rows = height;

  const std::uint32_t max_offset = total > height ? total - height : 0;
  std::uint32_t offset = 0;
  // std::exchange reads the reveal flag and clears it in one step, so a reveal centres the row on
  // one drawing only and later drawings follow the focus normally.
  if (std::exchange(side.scroll_to_focus, false)) {
    if (height > 0 && total > height && focused_row) {
      const std::uint32_t half = height / 2;
      // For example, height 20 and row 45 give half 10 and offset 35; row 95 would give 85, which
      // is capped to max_offset 80 for a 100-row list.
      offset = std::min(max_offset, *focused_row > half ? *focused_row - half : 0);
    }
  } else if (side.manual_scroll) {
    offset = std::min(side.scroll_offset, max_offset);
  } else if (height > 0 && total > height) {
    offset = std::min(side.scroll_offset, max_offset);
    if (focused_row) {
      const std::uint32_t row = *focused_row;
      if (row < offset) {
        offset = row;
      } else if (row - offset >= height) {
        // For example, offset 0, height 20 and row 45 give 45 - 0 >= 20, so the offset becomes 26
        // and the row sits on the last line.
        offset = row - height + 1;
      }
    }
  }
  side.scroll_offset = offset;
  return offset;
}

}  // namespace orbelin::tui
