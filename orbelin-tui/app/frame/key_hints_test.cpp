/*
 * Checks which hint set each combination of page, focus and edit state gets, what the sets hold,
 * where spread_columns places columns, and a rendered footer snapshot. Cases are listed in one
 * table and traced by name, so a failure names its case.
 */
#include "orbelin-tui/app/frame/key_hints.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/tui/snapshot.hpp"

namespace orbelin::tui {
namespace {

using app::Page;
using toolkit::Rect;

TEST(KeyHints, EachPageGetsItsSet) {
  struct Case {
    const char* name;
    HintInputs inputs;
    HintSet expected;
  };
  // Each case changes one input against a neighbour, which pins down the order of checks in
  // hint_set_for. Filter text only matters with the filter field focused on SelectLocation. A
  // changed MTU entry is ignored on a root page but beats the filter elsewhere.
  const Case cases[] = {
      {"Status", {.page = Page::Status}, HintSet::Root},
      {"Settings", {.page = Page::Settings}, HintSet::Root},
      {"a root page ignores the MTU entry",
       {.page = Page::Account, .mtu_input_changed = true},
       HintSet::Root},
      {"Logs", {.page = Page::Logs}, HintSet::Logs},
      {"Devices", {.page = Page::Devices}, HintSet::SubPage},
      {"changed MTU entry", {.page = Page::Vpn, .mtu_input_changed = true}, HintSet::MtuEdit},
      {"filter focused with text",
       {.page = Page::SelectLocation, .focus = 0x1000, .filter_empty = false},
       HintSet::Filter},
      {"filter focused, empty",
       {.page = Page::SelectLocation, .focus = 0x1000, .filter_empty = true},
       HintSet::SubPage},
      {"filter text, another item focused",
       {.page = Page::SelectLocation, .focus = 0x1001, .filter_empty = false},
       HintSet::SubPage},
      {"filter text, on the Filter page",
       {.page = Page::Filter, .focus = 0x1000, .filter_empty = false},
       HintSet::SubPage},
      {"MTU entry wins over the filter",
       {.page = Page::SelectLocation,
        .focus = 0x1000,
        .filter_empty = false,
        .mtu_input_changed = true},
       HintSet::MtuEdit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(hint_set_for(c.inputs), c.expected);
  }
}

// The order of pairs matters, because draw_key_hints lays columns out in span order.
TEST(KeyHints, SetsHoldTheirPairsInOrder) {
  const auto logs = key_hints(HintSet::Logs);
  ASSERT_EQ(logs.size(), 5u);
  EXPECT_EQ(logs[2].key, "PgUp/PgDn");
  EXPECT_EQ(logs[3].description, "Top/Tail");
  EXPECT_EQ(key_hints(HintSet::SubPage)[0].description, "Back");
  EXPECT_EQ(key_hints(HintSet::Filter)[0].description, "Clear");
  EXPECT_EQ(key_hints(HintSet::MtuEdit)[0].description, "Abort");
  EXPECT_EQ(key_hints(HintSet::Root)[1].key, "↑↓←→");
}

// 48 cells minus 20 used leaves 28 free, that is 8 half-gaps of 3.5. Integer division puts the
// starts at 13, 24, 35 and 50.
TEST(SpreadColumns, GapsAreEqualAndTheEndsGetHalfAGap) {
  const std::vector<std::uint16_t> widths = {4, 4, 8, 4};
  const auto columns = spread_columns({10, 3, 48, 1}, widths);
  const std::vector<Rect> expected = {{13, 3, 4, 1}, {24, 3, 4, 1}, {35, 3, 8, 1}, {50, 3, 4, 1}};
  EXPECT_EQ(columns, expected);
}

// Widths 3 + 3 exceed the row's 5 cells, so free is 0 and the second column starts right after the
// first. An empty width list gives no columns.
TEST(SpreadColumns, WithoutRoomToSpareTheColumnsTouch) {
  const std::vector<std::uint16_t> widths = {3, 3};
  EXPECT_EQ(spread_columns({0, 0, 5, 1}, widths), (std::vector<Rect>{{0, 0, 3, 1}, {3, 0, 3, 1}}));
  EXPECT_TRUE(spread_columns({0, 0, 5, 1}, {}).empty());
}

// In an 8-cell area, "q" (width 1) is centred at (8-1)/2 = 3 and "Quit" at (8-4)/2 = 2. Only cell
// 3 of the top row is styled.
TEST(DrawKeyHints, CentresKeysAboveDescriptionsAndColoursOnlyTheKeys) {
  toolkit::Buffer buffer({0, 0, 8, 2});
  const KeyHint hints[] = {{"q", "Quit"}};
  draw_key_hints(buffer, {0, 0, 8, 2}, hints);
  toolkit::Buffer expected = toolkit::buffer_from_rows({"   q    ", "  Quit  "});
  expected.set_style({3, 0, 1, 1},
                     toolkit::fg(toolkit::Color::white).with_bg(toolkit::Color::dark_grey));
  EXPECT_TRUE(toolkit::buffers_equal(buffer, expected));
}

}  // namespace
}  // namespace orbelin::tui
