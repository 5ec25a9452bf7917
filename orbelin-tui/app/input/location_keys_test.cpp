/*
 * Table test of scroll_location_list: each case sets a side's total, viewport and offset, sends
 * one notch, and checks the new offset and whether manual_scroll was set.
 */
#include "orbelin-tui/app/input/location_keys.hpp"

#include <gtest/gtest.h>

#include <vector>  // std::vector

namespace orbelin::app {
namespace {

TEST(LocationKeys, WheelScrollsWithinTheListAndMarksTheScrollManual) {
  struct WheelCase {
    const char* name;
    std::uint32_t total, viewport, offset;
    bool down;
    std::uint32_t offset_after;
    bool manual;
  };
  // With 20 rows in a 10-row view the offset runs from 0 to 10: 9 down clamps to 10, 7 up gives 4,
  // and a notch that moves nothing stays unmarked.
  const std::vector<WheelCase> cases = {
      {"down", 20, 10, 0, true, 3, true},
      {"down clamped to the end", 20, 10, 9, true, 10, true},
      {"down at the end", 20, 10, 10, true, 10, false},
      {"up", 20, 10, 7, false, 4, true},
      {"up clamped to the top", 20, 10, 2, false, 0, true},
      {"up at the top", 20, 10, 0, false, 0, false},
      {"list fits", 10, 10, 0, true, 0, false},
      {"not drawn yet", 10, 0, 0, true, 0, false},
  };
  for (const WheelCase& c : cases) {
    SCOPED_TRACE(c.name);
    SideState side;
    side.total_rows = c.total;
    side.viewport_rows = c.viewport;
    side.scroll_offset = c.offset;
    scroll_location_list(side, c.down);
    EXPECT_EQ(side.scroll_offset, c.offset_after);
    EXPECT_EQ(side.manual_scroll, c.manual);
  }
}

}  // namespace
}  // namespace orbelin::app
