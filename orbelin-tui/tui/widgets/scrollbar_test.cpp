/*
 * Renders the scrollbar into small buffers and reads the result back one column at a time. The
 * table test pre-fills a 3-column area with dots and pictures its rightmost column as thumb, track
 * or untouched cells. It also requires the column beside it to stay dots. Further tests check that
 * an offset area uses its own rightmost column and keeps colours, and that zero-width or
 * zero-height areas change nothing.
 */
#include "orbelin-tui/tui/widgets/scrollbar.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/tui/snapshot.hpp"

namespace orbelin::tui {
namespace {

using toolkit::Buffer;
using toolkit::Color;
using toolkit::Rect;

// The symbols of column `x`, top to bottom.
std::string column(const Buffer& buffer, std::uint16_t x) {
  std::string out;
  for (std::uint16_t y = buffer.area().y; y < buffer.area().bottom(); ++y) {
    // Concatenates each cell's symbol, so a column of multibyte glyphs gives a multibyte string
    // such as " ║║█".
    out += buffer.at(x, y).symbol();
  }
  return out;
}

// A column drawn as '#' for the thumb, '|' for the track and '.' for untouched cells.
std::string picture(const Buffer& buffer, std::uint16_t x) {
  std::string out;
  for (std::uint16_t y = buffer.area().y; y < buffer.area().bottom(); ++y) {
    const std::string_view s = buffer.at(x, y).symbol();
    // Any other symbol, from a default cell or a pre-filled dot, is drawn as '.'.
    out += s == scrollbar_thumb ? '#' : s == scrollbar_track ? '|' : '.';
  }
  return out;
}

TEST(Scrollbar, ThumbSizeAndPlaceFollowTheVisibleShare) {
  struct Case {
    const char* name;
    std::uint16_t height;
    std::size_t total, offset, visible;
    std::string expected;
  };
  // Worked cases: at "middle" the thumb is 10·10/100 = 1 row, and its start is (9·45 + 45)/90 = 5.
  // At "half visible" the thumb is 5 rows, starting at (5·5 + 5)/10 = 3. At "thumb leaves one
  // row", 10·10/11 = 9 rows, which is also the h − 1 cap.
  const Case cases[] = {
      {"top", 10, 100, 0, 10, "#|||||||||"},
      {"middle", 10, 100, 45, 10, "|||||#||||"},
      {"end", 10, 100, 90, 10, "|||||||||#"},
      {"offset past the end", 10, 100, 500, 10, "|||||||||#"},
      {"half visible, rounded to the nearest row", 10, 20, 5, 10, "|||#####||"},
      {"thumb leaves one row of track", 10, 11, 0, 10, "#########|"},
      {"height 1", 1, 2, 1, 1, "#"},
      {"everything fits", 10, 10, 0, 10, ".........."},
      {"fewer rows than the viewport", 10, 4, 0, 10, ".........."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Buffer buffer({0, 0, 3, c.height});
    // Resets, then writes dots into every row, so cells the scrollbar does not touch show as '.'
    // in the picture.
    buffer.reset();
    for (std::uint16_t y = 0; y < c.height; ++y) buffer.set_string(0, y, "...");
    render_scrollbar(buffer, {0, 0, 3, c.height}, c.total, c.offset, c.visible);
    EXPECT_EQ(picture(buffer, 2), c.expected);
    EXPECT_EQ(picture(buffer, 1), std::string(c.height, '.'));
  }
}

TEST(Scrollbar, UsesTheRightmostColumnOfTheAreaAndKeepsColours) {
  Buffer buffer({0, 0, 6, 4});
  buffer.set_style({0, 0, 6, 4}, toolkit::fg(Color::red).with_bg(Color::blue));
  const Buffer before = buffer;
  // The area's rightmost column is x = 3 over rows 1–3. With total 6, visible 3 and offset 3 (the
  // maximum), the thumb is 1 row at start (2·3 + 1)/3 = 2, i.e. y = 3. Row 0 lies outside the area
  // and stays blank.
  render_scrollbar(buffer, {1, 1, 3, 3}, 6, 3, 3);
  EXPECT_EQ(column(buffer, 3), " ║║█");
  for (std::uint16_t y = 0; y < 4; ++y) {
    EXPECT_EQ(buffer.at(3, y).fg, Color::red);
    EXPECT_EQ(buffer.at(3, y).bg, Color::blue);
  }
  // The column left of the bar must keep its symbols.
  EXPECT_EQ(column(buffer, 2), column(before, 2));
}

TEST(Scrollbar, AnEmptyAreaDrawsNothing) {
  Buffer buffer({0, 0, 2, 2});
  const Buffer before = buffer;
  // Zero width, then zero height: each call returns before drawing.
  render_scrollbar(buffer, {0, 0, 0, 2}, 10, 0, 1);
  render_scrollbar(buffer, {0, 0, 2, 0}, 10, 0, 1);
  EXPECT_TRUE(toolkit::buffers_equal(buffer, before));
}

}  // namespace
}  // namespace orbelin::tui
