/*
 * Renders each settings row into a buffer and compares it with an expected one. For focusable rows
 * it also compares the focus rows registered in a fresh FocusGrid. Table tests pin the widths at
 * which values appear or vanish. Other tests cover the narrow on/off row, registration order in a
 * toggle row with an info button, whole-row radio items, the dimmed note, the owned value row and
 * zero-height rows.
 */
#include "orbelin-tui/tui/widgets/settings_rows.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "orbelin-tui/tui/widgets/focus_item_printing.hpp"
#include "platform/tui/snapshot.hpp"

namespace orbelin::tui::settings {
namespace {

using app::FocusGrid;
using app::FocusItem;
using app::FocusKind;
using toolkit::Buffer;
using toolkit::Color;
using toolkit::Rect;
using Rows = std::vector<std::vector<FocusItem>>;

// The style every focused element is expected to carry.
const toolkit::Style yellow = toolkit::fg(Color::yellow);

TEST(ValueRow, ShowsTheValueAtTheRightEndOnlyWithThreeColumnsToSpare) {
  struct Case {
    const char* name;
    std::uint16_t width;
    std::optional<std::string_view> value;
    const char* row;
  };
  // "[ZEMRA]" takes 7 columns; "Off" fits when 5 + 3 + 3 < width.
  // clang-format off
  const Case cases[] = {
      {"room to spare", 14, "Off", "[ZEMRA]    Off"},
      {"just fits", 12, "Off", "[ZEMRA]  Off"},
      {"one column short", 11, "Off", "[ZEMRA]    "},
      {"no value", 14, std::nullopt, "[ZEMRA]       "},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Buffer buffer({0, 0, c.width, 1});
    FocusGrid grid;
    // Id and focus are both 64, so the 7-column button is yellow in every case while the value
    // stays unstyled.
    render_value_row(buffer, buffer.area(), "ZEMRA", c.value, 64, 64, grid);
    Buffer expected = toolkit::buffer_from_rows({c.row});
    expected.set_style({0, 0, 7, 1}, yellow);
    EXPECT_TRUE(toolkit::buffers_equal(buffer, expected));
    // The item covers only the button, and the trailing empty row comes from begin_row.
    EXPECT_EQ(grid.rows(), (Rows{{{64, {0, 0, 7, 1}, FocusKind::Button}}, {}}));
  }
}

TEST(OnOffRow, PutsTheStatusLeftAndTheCheckButtonInTheLastThreeColumns) {
  Buffer buffer({0, 0, 16, 1});
  FocusGrid grid;
  // In 16 columns the status takes columns 0–11 and column 12 stays blank. The button sits at
  // 13–15, unstyled because focus is nullopt.
  render_on_off_row(buffer, buffer.area(), true, check_glyph(true), 80, std::nullopt, grid);
  EXPECT_TRUE(toolkit::buffers_equal(buffer, toolkit::buffer_from_rows({"Status: On   [x]"})));
  EXPECT_EQ(grid.rows(), (Rows{{{80, {13, 0, 3, 1}, FocusKind::Button}}, {}}));

  // Narrower than the status text: the text is cut four columns before the end.
  Buffer narrow({0, 0, 9, 1});
  FocusGrid narrow_grid;
  // 9 − 4 = 5 columns leave "Statu". Focus equals the id, so the button is yellow.
  render_on_off_row(narrow, narrow.area(), false, check_glyph(false), 80, 80, narrow_grid);
  Buffer expected = toolkit::buffer_from_rows({"Statu [ ]"});
  expected.set_style({6, 0, 3, 1}, yellow);
  EXPECT_TRUE(toolkit::buffers_equal(narrow, expected));
}

TEST(LabelRow, ShowsTheValueOnlyWithAColumnBetweenThem) {
  struct Case {
    std::uint16_t width;
    const char* row;
  };
  // "Targeted daemon" is 15 columns, "2026.6" 6: the value needs 23 columns or more.
  const Case cases[] = {{24, "Targeted daemon   2026.6"},
                        {23, "Targeted daemon  2026.6"},
                        {22, "Targeted daemon       "},
                        {10, "Targeted d"}};
  // At 23 columns the value lands at 17–22, leaving two blank columns. At 22 the value is dropped
  // whole, and at 10 columns_at cuts the label itself.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    Buffer buffer({0, 0, c.width, 1});
    render_label_row(buffer, buffer.area(), "Targeted daemon", "2026.6");
    EXPECT_TRUE(toolkit::buffers_equal(buffer, toolkit::buffer_from_rows({c.row})));
  }
}

TEST(ToggleRow, RegistersTheCheckBoxBeforeItsInfoButton) {
  Buffer buffer({0, 0, 30, 2});
  FocusGrid grid;
  // The first row is focused on its check box (112) while its info button (127) is not. The second
  // row's id 123 does not match focus 127, so it stays plain.
  render_toggle_row(buffer, {0, 0, 30, 1}, "Local network sharing", true, 112, 127, 112, grid);
  render_toggle_row(buffer, {0, 1, 30, 1}, "Auto-connect", false, 123, std::nullopt, 127, grid);
  // With an info button the label keeps all but the last ten columns.
  Buffer expected = toolkit::buffer_from_rows(
      {"Local network sharin[Info] [x]", "Auto-connect               [ ]"});
  // Only the first check box is yellow; both labels and the info button stay unstyled.
  expected.set_style({27, 0, 3, 1}, yellow);
  EXPECT_TRUE(toolkit::buffers_equal(buffer, expected));
  // Within the first row, the check box item precedes the info button at columns 20–25. Each
  // toggle row closes with begin_row, which is where the final empty row comes from.
  EXPECT_EQ(
      grid.rows(),
      (Rows{{{112, {27, 0, 3, 1}, FocusKind::SettingsRow}, {127, {20, 0, 6, 1}, FocusKind::Button}},
            {{123, {27, 1, 3, 1}, FocusKind::SettingsRow}},
            {}}));
}

TEST(RadioRow, MarksTheSelectedChoiceAndCoversTheWholeRow) {
  Buffer buffer({0, 0, 14, 2});
  FocusGrid grid;
  render_radio_row(buffer, {0, 0, 14, 1}, "Automatic", true, 132, 133, grid);
  render_radio_row(buffer, {0, 1, 14, 1}, "IPv4", false, 133, 133, grid);
  // "  (•) " takes 6 of the 14 columns, leaving 8, so "Automatic" is cut to "Automati".
  Buffer expected = toolkit::buffer_from_rows({"  (•) Automati", "  ( ) IPv4    "});
  // The second row's id matches focus 133, so its whole row is yellow, including the padding.
  expected.set_style({0, 1, 14, 1}, yellow);
  EXPECT_TRUE(toolkit::buffers_equal(buffer, expected));
  EXPECT_EQ(grid.rows(), (Rows{{{132, {0, 0, 14, 1}, FocusKind::TreeRow}},
                               {{133, {0, 1, 14, 1}, FocusKind::TreeRow}},
                               {}}));
}

TEST(SettingsRows, ARowWithoutHeightDrawsNothingAndRegistersNothing) {
  Buffer buffer({0, 0, 20, 1});
  FocusGrid grid;
  // Every area is zero-height at y = 1, so each piece has zero height and nothing is drawn. The
  // grid stays empty even though begin_row is called.
  render_toggle_row(buffer, {0, 1, 20, 0}, "Kill switch", true, 129, 116, std::nullopt, grid);
  render_value_row(buffer, {0, 1, 20, 0}, "ZEMRA", "On", 64, std::nullopt, grid);
  render_on_off_row(buffer, {0, 1, 20, 0}, true, "x", 96, std::nullopt, grid);
  render_radio_row(buffer, {0, 1, 20, 0}, "IPv4", false, 133, std::nullopt, grid);
  render_note_row(buffer, {0, 1, 20, 0}, "Valid range: 1280-1420.");
  EXPECT_TRUE(toolkit::buffers_equal(buffer, Buffer({0, 0, 20, 1})));
  EXPECT_TRUE(grid.rows().empty());
}

TEST(NoteRow, IsDarkGreyAndCut) {
  Buffer buffer({0, 0, 12, 1});
  // The 23-character note is cut at the 12-column edge, and every cell takes the grey foreground.
  render_note_row(buffer, buffer.area(), "Valid range: 1280-1420.");
  Buffer expected = toolkit::buffer_from_rows({"Valid range:"});
  expected.set_style(buffer.area(), toolkit::fg(Color::dark_grey));
  EXPECT_TRUE(toolkit::buffers_equal(buffer, expected));
}

TEST(OwnedValueRow, IsALabelWithItsValueButtonAtTheRightEnd) {
  Buffer buffer({0, 0, 30, 1});
  FocusGrid grid;
  // The 21-column label is followed by two blank columns and the 7-column "[Off >]" button at
  // 23–29.
  render_owned_value_row(buffer, buffer.area(), "Use custom DNS server", "Off >", 114, std::nullopt,
                         grid);
  EXPECT_TRUE(toolkit::buffers_equal(
      buffer, toolkit::buffer_from_rows({"Use custom DNS server  [Off >]"})));
  // The value button is registered as a Button, followed by an empty row.
  EXPECT_EQ(grid.rows(), (Rows{{{114, {23, 0, 7, 1}, FocusKind::Button}}, {}}));
}

}  // namespace
}  // namespace orbelin::tui::settings
