/*
 * Tests a block's inner area, the drawn border and title, and how the styles layer over existing
 * cells. It also tests clipping by the buffer and Clear blanking cells.
 */
#include "platform/tui/block.hpp"

#include <gtest/gtest.h>

#include "platform/tui/snapshot.hpp"

namespace orbelin::toolkit {
namespace {

TEST(Block, InnerAreas) {
  struct Case {
    const char* name;
    Rect area;
    Rect inner;
  };
  // Inner keeps x and y one cell in even when nothing is left. Near 65535 the size is limited by
  // the coordinate range: 10 wide at 65530 leaves 5, and less 2 gives 3.
  const Case cases[] = {
      {"frame box", {35, 7, 50, 36}, {36, 8, 48, 34}},
      {"smallest with inside", {0, 0, 3, 3}, {1, 1, 1, 1}},
      {"border only", {4, 4, 2, 2}, {5, 5, 0, 0}},
      {"one column", {0, 0, 1, 5}, {1, 1, 0, 3}},
      {"empty", {0, 0, 0, 0}, {1, 1, 0, 0}},
      {"at the end of the range", {65530, 65530, 10, 10}, {65531, 65531, 3, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Block::inner(c.area), c.inner);
  }
}

TEST(Block, BorderAndTitle) {
  Buffer b(Rect{0, 0, 9, 4});
  // A 9-wide block leaves 7 columns for the title, so "orbelin-tui" is cut to "orbelin".
  Block{.title = Line("orbelin-tui")}.render(Rect{0, 0, 9, 4}, b);
  EXPECT_TRUE(
      buffers_equal(b, buffer_from_rows({"┌orbelin┐", "│       │", "│       │", "└───────┘"})));

  Buffer small(Rect{0, 0, 2, 2});
  Block{.title = Line("x")}.render(small.area(), small);
  EXPECT_TRUE(buffers_equal(small, buffer_from_rows({"┌┐", "└┘"})));
}

TEST(Block, TitleTakesTheBorderStyleUnderItsOwn) {
  Buffer b(Rect{0, 0, 8, 3});
  b.set_string(0, 1, "inside!!");
  const Block block{.title = Line("Logs", add_modifier(Modifier::bold)),
                    .border_style = fg(Color::light_green)};
  block.render(Rect{1, 0, 6, 3}, b);
  // The block covers columns 1 to 6, so columns 0 and 7 keep "i" and "!", and the inside columns
  // keep "side".
  Buffer expected = buffer_from_rows({" ┌Logs┐ ", "i│side│!", " └────┘ "});
  expected.set_style({1, 0, 6, 3}, fg(Color::light_green));
  expected.set_style({2, 1, 4, 1}, fg(Color{}));  // the inside keeps its own style
  expected.set_style({2, 0, 4, 1}, add_modifier(Modifier::bold));
  EXPECT_TRUE(buffers_equal(b, expected));
}

TEST(Block, ClippedByTheBuffer) {
  Buffer b(Rect{0, 0, 4, 2});
  // Only the top-left corner and one top edge cell of the 5x5 block at (2,1) fall inside the 4x2
  // buffer.
  Block{}.render(Rect{2, 1, 5, 5}, b);
  EXPECT_TRUE(buffers_equal(b, buffer_from_rows({"    ", "  ┌─"})));
}

TEST(Clear, BlanksTheArea) {
  Buffer b = buffer_from_rows({"abcd", "efgh"});
  b.set_style(b.area(), fg(Color::red));
  Clear{}.render(Rect{1, 0, 2, 5}, b);
  Buffer expected = buffer_from_rows({"a  d", "e  h"});
  expected.set_style({0, 0, 1, 2}, fg(Color::red));
  expected.set_style({3, 0, 1, 2}, fg(Color::red));
  EXPECT_TRUE(buffers_equal(b, expected));
}

}  // namespace
}  // namespace orbelin::toolkit
