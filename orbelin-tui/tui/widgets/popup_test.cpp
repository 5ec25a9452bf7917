/*
 * Checks the popup placement arithmetic against literal Rects. It checks dim_outside and
 * draw_popup against buffers pre-filled with styled 'x' cells, so that both the dimmed cells and
 * the untouched ones show up in comparisons.
 */
#include "orbelin-tui/tui/widgets/popup.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/tui/snapshot.hpp"

namespace orbelin::tui {
namespace {

using toolkit::Buffer;
using toolkit::Color;
using toolkit::Modifier;
using toolkit::Rect;

// Words of nine letters: a text of n of them is 10n - 1 characters long.
std::string words(int n) {
  // The result is n nine-letter words separated by single spaces; for example, words(10) is 99
  // characters.
  std::string text;
  for (int i = 0; i < n; ++i) {
    if (i > 0) text += ' ';
    text += "abcdefghi";
  }
  return text;
}

toolkit::Paragraph wrapped(const std::string& text) {
  // Builds a wrapping paragraph over the text's lines, so line_count reflects the wrapped height.
  return toolkit::Paragraph{.lines = toolkit::lines_from(text), .wrap = toolkit::Wrap{true}};
}

TEST(CenteredRect, PercentSetsTheHeightAndTheWidthIsAlwaysSixtyPercent) {
  const Rect area{0, 0, 100, 100};
  EXPECT_EQ(centered_rect(30, area), (Rect{20, 35, 60, 30}));
  EXPECT_EQ(centered_rect(50, area), (Rect{20, 25, 60, 50}));
  // With p = 50, q = 25: 25% of 20 rows is 5, so y = 4 + 5 = 9 and the height is 10. Then 20% of
  // 50 columns is 10, so x = 20 and the width is 30.
  EXPECT_EQ(centered_rect(50, Rect{10, 4, 50, 20}), (Rect{20, 9, 30, 10}));
}

TEST(PopupRectForText, WidthIsClampedToThirtyAndSixtyAndTheArea) {
  struct Case {
    const char* name;
    Rect area;
    std::string text;
    Rect expected;
  };
  const std::string line_100(100, 'x');
  // Empty text has width 0 + 2, raised to 30, and height at least 1 + 4 = 5, giving x = (80 - 30)
  // / 2 = 25 and y = (40 - 5) / 2 = 17. For words(20), 199 characters wrap at 58 into 4 lines, so
  // the height is 8 and y = 16.
  const Case cases[] = {
      {"empty text", {0, 0, 80, 40}, "", {25, 17, 30, 5}},
      {"empty text in a tiny area", {0, 0, 20, 3}, "", {0, 0, 20, 3}},
      {"one word gets the least width", {0, 0, 80, 40}, "Done", {25, 17, 30, 5}},
      {"100-character line, 80 columns", {0, 0, 80, 40}, line_100, {10, 17, 60, 6}},
      {"100-character line, 40 columns", {0, 0, 40, 40}, line_100, {0, 16, 40, 7}},
      {"longest of several lines", {0, 0, 80, 40}, "ab\n" + std::string(40, 'c'), {19, 17, 42, 6}},
      {"words wrap at the width less 2", {0, 0, 80, 40}, words(10), {10, 17, 60, 6}},
      {"200 characters, 80 columns", {0, 0, 80, 40}, words(20), {10, 16, 60, 8}},
      {"200 characters, 50 columns", {0, 0, 50, 40}, words(20), {0, 15, 50, 9}},
      {"height stops at the area's", {0, 0, 50, 6}, words(20), {0, 0, 50, 6}},
      {"placed within an offset area", {5, 3, 80, 40}, "", {30, 20, 30, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(popup_rect_for_text(c.area, c.text, wrapped(c.text)), c.expected);
  }
}

TEST(PopupRectForText, CountsCharactersNotBytes) {
  std::string text;
  // Each "é" is one code point but more than one byte. Counting bytes would push the width past
  // 42.
  for (int i = 0; i < 40; ++i) text += "é";
  EXPECT_EQ(popup_rect_for_text({0, 0, 80, 40}, text, wrapped(text)).width, 42);
}

Buffer styled_buffer(Rect area) {
  // Every cell is 'x' with red foreground, blue background, green underline and bold plus
  // underlined, so any change made by dimming is visible.
  Buffer buffer(area);
  for (std::uint16_t y = area.y; y < area.bottom(); ++y) {
    buffer.set_string(area.x, y, std::string(area.width, 'x'),
                      toolkit::Style{Color::red, Color::blue, Color::green,
                                     Modifier::bold | Modifier::underlined});
  }
  return buffer;
}

TEST(DimOutside, GreysEveryCellOutsideThePopupAndKeepsTheInside) {
  Buffer buffer = styled_buffer({0, 0, 6, 3});
  const Buffer before = buffer;
  const Rect popup{1, 1, 3, 1};
  dim_outside(buffer, popup);
  for (std::uint16_t y = 0; y < 3; ++y) {
    for (std::uint16_t x = 0; x < 6; ++x) {
      SCOPED_TRACE(testing::Message() << "x=" << x << " y=" << y);
      const toolkit::Cell& cell = buffer.at(x, y);
      if (popup.contains(x, y)) {
        EXPECT_EQ(cell, before.at(x, y));
        continue;
      }
      // Dimming keeps the symbol and changes only the style.
      EXPECT_EQ(cell.symbol(), "x");
      EXPECT_EQ(cell.fg, Color::dark_grey);
      EXPECT_EQ(cell.bg, Color{});
      EXPECT_EQ(cell.underline_color, Color{});
      EXPECT_EQ(cell.modifiers, Modifier::none);
    }
  }
}

TEST(DimOutside, APopupOverTheWholeBufferChangesNothing) {
  Buffer buffer = styled_buffer({2, 1, 5, 4});
  const Buffer before = buffer;
  // A popup larger than the buffer contains every cell, so nothing is dimmed.
  dim_outside(buffer, {0, 0, 20, 20});
  EXPECT_TRUE(toolkit::buffers_equal(buffer, before));
}

TEST(DrawPopup, DimsClearsAndBordersThePopupInLightGreen) {
  Buffer buffer = styled_buffer({0, 0, 12, 5});
  const Rect inner = draw_popup(buffer, {2, 1, 8, 3}, "Hi");
  EXPECT_EQ(inner, (Rect{3, 2, 6, 1}));

  Buffer expected = toolkit::buffer_from_rows({
      "xxxxxxxxxxxx",
      "xx┌Hi────┐xx",
      "xx│      │xx",
      "xx└──────┘xx",
      "xxxxxxxxxxxx",
  });
  // The layers go outermost first. Everything starts dark grey. The popup area returns to the
  // default foreground after Clear. Then the border columns, the bottom row and the top border
  // after the title are light green, while "Hi" keeps the default colour.
  expected.set_style({0, 0, 12, 5}, toolkit::fg(Color::dark_grey));
  expected.set_style({2, 1, 8, 3}, toolkit::fg(Color{}));
  expected.set_style({2, 1, 1, 3}, toolkit::fg(Color::light_green));
  expected.set_style({9, 1, 1, 3}, toolkit::fg(Color::light_green));
  expected.set_style({2, 3, 8, 1}, toolkit::fg(Color::light_green));
  expected.set_style({5, 1, 4, 1}, toolkit::fg(Color::light_green));
  EXPECT_TRUE(toolkit::buffers_equal(buffer, expected));
}

}  // namespace
}  // namespace orbelin::tui
