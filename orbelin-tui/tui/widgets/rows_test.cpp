/*
 * Renders the two row widgets into small buffers and compares them with expected buffers, then
 * checks the focus rows left in a fresh FocusGrid. A table test covers the selected and focused
 * combinations of the list row. The label/value tests cover right-end placement, the caller's kind
 * and sizing a non-ASCII value by characters.
 */
#include "orbelin-tui/tui/widgets/rows.hpp"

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
using toolkit::Modifier;
using toolkit::Rect;

TEST(ListRow, UnderlinesTheSelectedRowAndColoursTheFocusedOne) {
  struct Case {
    const char* name;
    bool selected;
    Focus focus;
    toolkit::Style style;
  };
  // The row id is 7 in every case. Focus 5 and nullopt therefore leave it unfocused, and 7 focuses
  // it; selected adds underline on top of either style.
  const Case cases[] = {
      {"plain", false, 5, {}},
      {"selected", true, std::nullopt, toolkit::add_modifier(Modifier::underlined)},
      {"focused", false, 7, toolkit::fg(Color::yellow)},
      {"focused and selected", true, 7,
       toolkit::fg(Color::yellow).with_added(Modifier::underlined)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Buffer buffer({0, 0, 10, 1});
    FocusGrid grid;
    render_list_row(buffer, {1, 0, 8, 1}, "Sweden", 7, c.selected, c.focus, grid);
    Buffer expected = toolkit::buffer_from_rows({" Sweden   "});
    // Only columns 1–8 carry the style, so the outer columns 0 and 9 keep the default.
    expected.set_style({1, 0, 8, 1}, c.style);
    EXPECT_TRUE(toolkit::buffers_equal(buffer, expected));
    // render_list_row never calls begin_row, so the grid holds exactly one row with the one item.
    EXPECT_EQ(grid.rows(),
              (std::vector<std::vector<FocusItem>>{{{7, {1, 0, 8, 1}, FocusKind::Button}}}));
  }
}

TEST(LabelValueRow, PutsTheValueAtTheRightEndAndRegistersTheCallersKind) {
  Buffer buffer({0, 0, 20, 1});
  FocusGrid grid;
  render_label_value_row(buffer, {0, 0, 20, 1}, "Port", "51820", 66, 66, grid,
                         FocusKind::SettingsRow);
  // With 20 columns, the label cell is 14 wide and "51820" takes the last 5. Only gap column 14
  // stays unstyled.
  Buffer expected = toolkit::buffer_from_rows({"Port           51820"});
  expected.set_style({0, 0, 14, 1}, toolkit::fg(Color::yellow));
  expected.set_style({15, 0, 5, 1}, toolkit::fg(Color::yellow));
  EXPECT_TRUE(toolkit::buffers_equal(buffer, expected));
  const std::vector<std::vector<FocusItem>> expected_rows = {
      {{66, {0, 0, 20, 1}, FocusKind::SettingsRow}}, {}};
  EXPECT_EQ(grid.rows(), expected_rows);
}

TEST(LabelValueRow, SizesTheValueByCharactersAndLeavesItUnstyledWhenNotFocused) {
  Buffer buffer({0, 0, 12, 1});
  FocusGrid grid;
  render_label_value_row(buffer, {0, 0, 12, 1}, "City", "Malmö", 3, std::nullopt, grid,
                         FocusKind::TreeRow);
  // In 12 columns the 5-character "Malmö" starts at column 7. A 6-byte count would start it one
  // column further left.
  EXPECT_TRUE(toolkit::buffers_equal(buffer, toolkit::buffer_from_rows({"City   Malmö"})));
}

}  // namespace
}  // namespace orbelin::tui
