/*
 * Tests split: a table of vertical cases, each a height, constraints and expected sizes, checked
 * as rectangles stacked from the area's top at its full width, and a few horizontal splits with
 * exact positions.
 */
#include "platform/tui/layout.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace orbelin::toolkit {
namespace {

using C = Constraint;

TEST(Layout, VerticalSizes) {
  struct Case {
    const char* name;
    std::uint16_t height;
    std::vector<Constraint> constraints;
    std::vector<std::uint16_t> sizes;
  };
  // Over-full traces: at height 6 the seven cells asked exceed by one and spare(1) gives it; at 5
  // the blank row gives the second; at 4 the last list_row gives the third; at 2 an excess of 5
  // still leaves one after spares and lists, so filling in order zeroes the final length; a
  // list_row(3) gives up a single cell.
  const std::vector<Case> cases = {
      {"min takes the rest",
       34,
       {C::length(1), C::length(1), C::min(1), C::length(1), C::length(2)},
       {1, 1, 29, 1, 2}},
      {"lengths only: rest to the last", 10, {C::length(2), C::length(3)}, {2, 8}},
      {"percentages round down, rest to last",
       10,
       {C::percentage(35), C::percentage(30), C::percentage(35)},
       {3, 3, 4}},
      {"percentage above 100", 10, {C::percentage(150)}, {10}},
      {"two mins share, first gets the odd cell",
       11,
       {C::min(1), C::length(2), C::min(1)},
       {5, 2, 4}},
      {"over-full: first ones keep their size",
       5,
       {C::length(3), C::min(1), C::length(3)},
       {3, 1, 1}},
      {"over-full: later ones shrink to zero",
       4,
       {C::length(3), C::length(3), C::min(1)},
       {3, 1, 0}},
      {"zero height", 0, {C::length(1), C::min(0)}, {0, 0}},
      // A page of a heading, a blank row, two list rows, free space and a bottom button.
      {"fits: blank, spare and list rows are plain lengths and mins",
       9,
       {C::length(2), C::blank(), C::list_row(), C::list_row(), C::spare(1), C::length(1)},
       {2, 1, 1, 1, 3, 1}},
      {"over-full: spare ones give way first, the last first",
       6,
       {C::length(2), C::blank(), C::list_row(), C::list_row(), C::spare(1), C::length(1)},
       {2, 1, 1, 1, 0, 1}},
      {"over-full: then the blank rows",
       5,
       {C::length(2), C::blank(), C::list_row(), C::list_row(), C::spare(1), C::length(1)},
       {2, 0, 1, 1, 0, 1}},
      {"over-full: then list rows from the end",
       4,
       {C::length(2), C::blank(), C::list_row(), C::list_row(), C::spare(1), C::length(1)},
       {2, 0, 1, 0, 0, 1}},
      {"over-full: what still does not fit is filled in order",
       2,
       {C::length(2), C::blank(), C::list_row(), C::list_row(), C::spare(1), C::length(1)},
       {2, 0, 0, 0, 0, 0}},
      {"a list entry of several rows gives way row by row",
       6,
       {C::length(1), C::list_row(3), C::list_row(3)},
       {1, 3, 2}},
      {"exact fit", 7, {C::length(3), C::min(1), C::length(1), C::length(2)}, {3, 1, 1, 2}},
      {"no constraints", 5, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A non-zero origin makes the check cover positions, not only sizes.
    const Rect area{4, 2, 9, c.height};
    const auto rects = split(area, Direction::vertical, c.constraints);
    ASSERT_EQ(rects.size(), c.sizes.size());
    // Each expected rectangle starts where the previous one ended, so this also proves there are
    // no gaps.
    std::uint16_t y = area.y;
    for (std::size_t i = 0; i < rects.size(); ++i) {
      EXPECT_EQ(rects[i], (Rect{4, y, 9, c.sizes[i]})) << "rect " << i;
      y = static_cast<std::uint16_t>(y + c.sizes[i]);
    }
  }
}

// Label row: 40 minus 9 fixed columns leaves 31 for min(0), putting the gap at 33 and the button
// at 34; the over-full buttons have no spare or list rows, so filling in order leaves 17, 1 and 2.
TEST(Layout, HorizontalSplits) {
  // A label, a one-column gap and a button at the right end of the row.
  EXPECT_EQ(
      split(Rect{2, 7, 40, 1}, Direction::horizontal, {C::min(0), C::length(1), C::length(8)}),
      (std::vector<Rect>{{2, 7, 31, 1}, {33, 7, 1, 1}, {34, 7, 8, 1}}));
  // The middle fifth of three percentage columns.
  EXPECT_EQ(split(Rect{0, 0, 50, 3}, Direction::horizontal,
                  {C::percentage(20), C::percentage(60), C::percentage(20)})[1],
            (Rect{10, 0, 30, 3}));
  // Over-full row of buttons narrower than asked.
  EXPECT_EQ(
      split(Rect{0, 0, 20, 1}, Direction::horizontal, {C::length(17), C::min(1), C::length(11)}),
      (std::vector<Rect>{{0, 0, 17, 1}, {17, 0, 1, 1}, {18, 0, 2, 1}}));
  // Near the end of the coordinate range nothing wraps.
  const auto far = split(Rect{65530, 0, 20, 1}, Direction::horizontal, {C::length(3), C::min(0)});
  // The extent is 5, not 20, so min(0) gets the 2 cells from 65533 to the end of the range.
  EXPECT_EQ(far, (std::vector<Rect>{{65530, 0, 3, 1}, {65533, 0, 2, 1}}));
}

}  // namespace
}  // namespace orbelin::toolkit
