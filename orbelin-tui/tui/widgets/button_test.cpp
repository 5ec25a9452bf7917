/*
 * Checks the button widgets against snapshot buffers and against the focus grid's rows. Each test
 * draws into a fresh Buffer and FocusGrid. It then compares cells and styles with buffer_from_rows
 * snapshots, and the registered items with literal FocusItem rows.
 */
#include "orbelin-tui/tui/widgets/button.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "orbelin-tui/tui/widgets/focus_item_printing.hpp"
#include "platform/tui/snapshot.hpp"

namespace orbelin::tui {
namespace {

using app::FocusGrid;
using app::FocusItem;
using app::FocusKind;
using toolkit::Buffer;
using toolkit::Color;
using toolkit::Rect;

// Returns a copy of the grid's rows so that EXPECT_EQ can compare them with a literal.
std::vector<std::vector<FocusItem>> rows_of(const FocusGrid& grid) { return grid.rows(); }

// The expected buffer: `rows` with foreground `color` over `area`.
Buffer expect(std::initializer_list<std::string_view> rows, Rect area, Color color) {
  Buffer buffer = toolkit::buffer_from_rows(rows);
  buffer.set_style(area, toolkit::fg(color));
  return buffer;
}

// The geometry is the same in every case: "[OK]" sits at the left of a 6x2 area starting at column
// 1. A case whose colour is nullopt expects no style change at all, because an unfocused plain
// button uses an empty Style.
TEST(Buttons, DrawTheLabelInBracketsAndRegisterTheWholeRectangle) {
  struct Case {
    const char* name;
    void (*draw)(Buffer&, Rect, std::string_view, bool, FocusGrid&, app::ActionId);
    bool focused;
    std::optional<Color> color;
  };
  const Case cases[] = {
      {"plain", render_button, false, std::nullopt},
      {"plain, focused", render_button, true, Color::yellow},
      {"danger", render_danger_button, false, Color::red},
      {"danger, focused", render_danger_button, true, Color::yellow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Buffer buffer({0, 0, 8, 2});
    FocusGrid grid;
    const Rect area{1, 0, 6, 2};
    c.draw(buffer, area, "OK", c.focused, grid, 42);
    Buffer expected = toolkit::buffer_from_rows({" [OK]   ", "        "});
    // The colour covers the whole 6x2 area, including the blank cells and the second line, because
    // draw_text lays the style over the full area.
    if (c.color) expected.set_style(area, toolkit::fg(*c.color));
    EXPECT_TRUE(toolkit::buffers_equal(buffer, expected));
    EXPECT_EQ(rows_of(grid),
              (std::vector<std::vector<FocusItem>>{{{42, area, FocusKind::Button}}}));
  }
}

TEST(Buttons, TheAltFormTakesTheIdFirstAndDrawsTheSame) {
  Buffer a({0, 0, 6, 1});
  Buffer b({0, 0, 6, 1});
  FocusGrid grid_a;
  FocusGrid grid_b;
  // Both forms draw the same button into the same geometry, so both the buffers and the grid rows
  // must match.
  render_button(a, {0, 0, 6, 1}, "Go", true, grid_a, 7);
  render_button_alt(b, {0, 0, 6, 1}, "Go", true, 7, grid_b);
  EXPECT_TRUE(toolkit::buffers_equal(a, b));
  EXPECT_EQ(grid_a.rows(), grid_b.rows());
}

TEST(Buttons, ALabelWiderThanItsRectangleIsCutButTheItemCoversTheRectangle) {
  Buffer buffer({0, 0, 7, 1});
  FocusGrid grid;
  // "[Connect]" is 9 columns wide but the area has only 5, so "[Conn" is drawn. The item still
  // covers exactly those 5 columns.
  render_button(buffer, {1, 0, 5, 1}, "Connect", false, grid, 19);
  EXPECT_TRUE(toolkit::buffers_equal(buffer, toolkit::buffer_from_rows({" [Conn "})));
  ASSERT_EQ(grid.rows().size(), 1u);
  EXPECT_EQ(grid.rows()[0][0].area, (Rect{1, 0, 5, 1}));
}

TEST(SpinnerButton, ShowsTheFrameOfTheTickWhileSpinning) {
  struct Case {
    bool spinning;
    std::uint64_t tick;
    std::string_view expected;
  };
  // A tick is ignored while not spinning. Each spinning case expects the frame chosen for that
  // tick.
  const Case cases[] = {
      {false, 3, "[Go]    "},
      {true, 0, "[⠋ Go]  "},
      {true, 13, "[⠸ Go]  "},
      {true, 19, "[⠏ Go]  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tick);
    Buffer buffer({0, 0, 8, 1});
    FocusGrid grid;
    render_spinner_button(buffer, {0, 0, 8, 1}, "Go", toolkit::fg(Color::green), c.spinning, c.tick,
                          grid, 18);
    // Green covers all 8 cells, including those after the closing bracket.
    EXPECT_TRUE(toolkit::buffers_equal(buffer, expect({c.expected}, {0, 0, 8, 1}, Color::green)));
    EXPECT_EQ(grid.rows()[0][0], (FocusItem{18, {0, 0, 8, 1}, FocusKind::Button}));
  }
}

TEST(CenteredButton, SitsOnTheFirstLineInTheMiddleOfTheArea) {
  Buffer buffer({0, 0, 11, 2});
  FocusGrid grid;
  // Focus equals the id, so the button is yellow. Its width is 4 and its x is (11 - 4) / 2 = 3;
  // the second line stays blank.
  centered_button(buffer, {0, 0, 11, 2}, "OK", 240, 240, grid);
  EXPECT_TRUE(toolkit::buffers_equal(
      buffer, expect({"   [OK]    ", "           "}, {3, 0, 4, 1}, Color::yellow)));
  EXPECT_EQ(grid.rows()[0][0], (FocusItem{240, {3, 0, 4, 1}, FocusKind::Button}));
}

TEST(CenteredButton, InANarrowAreaTakesTheWholeWidthFromTheLeftEdge) {
  Buffer buffer({0, 0, 8, 1});
  FocusGrid grid;
  // "Cancel" needs 8 columns but the area is 3 wide, so the width becomes 3 with no offset. The
  // text "[Ca" starts at the area's own left edge, column 3. Without focus, no style is set.
  centered_button(buffer, {3, 0, 3, 1}, "Cancel", 241, std::nullopt, grid);
  EXPECT_TRUE(toolkit::buffers_equal(buffer, toolkit::buffer_from_rows({"   [Ca  "})));
  EXPECT_EQ(grid.rows()[0][0].area, (Rect{3, 0, 3, 1}));
}

TEST(CenteredButton, RowFormsBeginAFocusRowAfterTheButton) {
  Buffer buffer({0, 0, 12, 3});
  FocusGrid grid;
  // Each 6-column half gives a 3-wide button at offset (6 - 3) / 2 = 1, so the buttons land at x 1
  // and x 7.
  centered_button(buffer, {0, 0, 6, 1}, "A", 1, std::nullopt, grid);
  centered_button(buffer, {6, 0, 6, 1}, "B", 2, std::nullopt, grid);
  centered_button_row(buffer, {0, 1, 12, 1}, "C", 3, 3, grid);
  centered_danger_button_row(buffer, {0, 2, 12, 1}, "D", 4, 3, grid);
  // The plain form leaves the row open, so "C" joins "A" and "B"; the row forms close it.
  const std::vector<std::vector<FocusItem>> expected_rows = {
      {{1, {1, 0, 3, 1}, FocusKind::Button},
       {2, {7, 0, 3, 1}, FocusKind::Button},
       {3, {4, 1, 3, 1}, FocusKind::Button}},
      {{4, {4, 2, 3, 1}, FocusKind::Button}},
      {},
  };
  EXPECT_EQ(rows_of(grid), expected_rows);
  Buffer expected = toolkit::buffer_from_rows({" [A]   [B]  ", "    [C]     ", "    [D]     "});
  expected.set_style({4, 1, 3, 1}, toolkit::fg(Color::yellow));
  // "C" is focused (focus 3) and so yellow. "D" is not focused and so shows the danger red.
  expected.set_style({4, 2, 3, 1}, toolkit::fg(Color::red));
  EXPECT_TRUE(toolkit::buffers_equal(buffer, expected));
}

// A list longer than its page leaves rows without cells: a button laid out there draws
// nothing, not even on the line below, and takes no focus or click.
TEST(Buttons, AnAreaWithoutCellsGetsNoButton) {
  using Draw = void (*)(Buffer&, Rect, FocusGrid&);
  const Draw draws[] = {
      [](Buffer& b, Rect a, FocusGrid& g) { render_button(b, a, "OK", true, g, 5); },
      [](Buffer& b, Rect a, FocusGrid& g) { render_danger_button(b, a, "OK", false, g, 5); },
      [](Buffer& b, Rect a, FocusGrid& g) { centered_button_row(b, a, "OK", 5, 5, g); },
      [](Buffer& b, Rect a, FocusGrid& g) { centered_danger_button_row(b, a, "OK", 5, 5, g); },
      [](Buffer& b, Rect a, FocusGrid& g) { label_button_row(b, a, "Name", "OK", 5, 5, g); },
  };
  // One area has no height and the other has no width. Every form, including the row forms that
  // call begin_row, is expected to leave the buffer blank and the grid with no rows.
  for (const Rect area : {Rect{0, 1, 12, 0}, Rect{4, 0, 0, 3}}) {
    for (std::size_t i = 0; i < std::size(draws); ++i) {
      SCOPED_TRACE(testing::Message()
                   << "widget " << i << ", area " << area.width << " x " << area.height);
      Buffer buffer({0, 0, 12, 3});
      FocusGrid grid;
      draws[i](buffer, area, grid);
      EXPECT_TRUE(toolkit::buffers_equal(buffer, Buffer({0, 0, 12, 3})));
      EXPECT_TRUE(grid.rows().empty());
    }
  }
}

TEST(LabelButtonRow, PutsTheLabelLeftAndTheButtonAtTheRightEnd) {
  Buffer buffer({0, 0, 20, 2});
  FocusGrid grid;
  // The button is 6 wide at x 14 and spans both lines of the area, so yellow covers {14, 0, 6, 2}.
  // The two label lines stay unstyled on the left.
  label_button_row(buffer, {0, 0, 20, 2}, "Name\nsecond line", "Edit", 99, 99, grid);
  EXPECT_TRUE(toolkit::buffers_equal(
      buffer,
      expect({"Name          [Edit]", "second line         "}, {14, 0, 6, 2}, Color::yellow)));
  const std::vector<std::vector<FocusItem>> expected_rows = {
      {{99, {14, 0, 6, 2}, FocusKind::Button}}, {}};
  EXPECT_EQ(rows_of(grid), expected_rows);
}

}  // namespace
}  // namespace orbelin::tui
