#include "orbelin-tui/tui/location_page/list_window.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace orbelin::tui {
namespace {

using app::SideState;

constexpr app::ActionId row_id(std::uint32_t row) { return 0x1100 + row; }

// A 100-row list in 20 lines, drawn once with the focus on `row` so that the window
// already follows it.
SideState side_following(std::uint32_t row) {
  SideState side;
  fit_list_window(side, row_id(row), row, 100, 20);
  return side;
}

TEST(ListWindow, FollowsTheFocusWithTheSmallestMove) {
  SideState side = side_following(10);
  EXPECT_EQ(side.scroll_offset, 0u);
  EXPECT_EQ(fit_list_window(side, row_id(45), 45, 100, 20), 26u);
  // Inside the window nothing moves; above it the row becomes the first line.
  EXPECT_EQ(fit_list_window(side, row_id(30), 30, 100, 20), 26u);
  EXPECT_EQ(fit_list_window(side, row_id(3), 3, 100, 20), 3u);
  // A focus outside the list keeps the offset.
  EXPECT_EQ(fit_list_window(side, 0x1000, std::nullopt, 100, 20), 3u);
}

TEST(ListWindow, RecordsTheSizesAndTheFocus) {
  SideState side;
  fit_list_window(side, row_id(4), 4, 7, 3);
  EXPECT_EQ(side.total_rows, 7u);
  EXPECT_EQ(side.viewport_rows, 3u);
  EXPECT_EQ(side.remembered_focus, row_id(4));
  EXPECT_EQ(side.scroll_offset, 2u);
}

TEST(ListWindow, RevealCentresTheFocusedRowOnce) {
  struct Case {
    const char* name;
    std::optional<std::uint32_t> row;
    std::uint32_t total;
    std::uint32_t height;
    std::uint32_t offset;
  };
  const Case cases[] = {
      {"middle", 45, 100, 20, 35},       {"near the end", 95, 100, 20, 80},
      {"near the top", 4, 100, 20, 0},   {"no focused row", std::nullopt, 100, 20, 0},
      {"everything fits", 5, 10, 20, 0}, {"no lines", 5, 100, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SideState side;
    side.scroll_offset = 50;
    side.scroll_to_focus = true;
    side.manual_scroll = true;
    side.remembered_focus = row_id(c.row.value_or(0));
    EXPECT_EQ(fit_list_window(side, row_id(c.row.value_or(0)), c.row, c.total, c.height), c.offset);
    EXPECT_FALSE(side.scroll_to_focus);
    EXPECT_EQ(side.scroll_offset, c.offset);
  }
}

TEST(ListWindow, WheelScrollHoldsUntilTheFocusChanges) {
  SideState side = side_following(10);
  side.scroll_offset = 90;  // the wheel went past the end
  side.manual_scroll = true;
  EXPECT_EQ(fit_list_window(side, row_id(10), 10, 100, 20), 80u);
  EXPECT_TRUE(side.manual_scroll);
  EXPECT_EQ(fit_list_window(side, row_id(10), 10, 100, 20), 80u);

  // The list shrank under the wheel: clamp, still held.
  EXPECT_EQ(fit_list_window(side, row_id(10), 10, 30, 20), 10u);
  EXPECT_TRUE(side.manual_scroll);

  // A new focus ends the wheel scroll and the window goes to the focused row.
  EXPECT_EQ(fit_list_window(side, row_id(11), 11, 100, 20), 10u);
  EXPECT_FALSE(side.manual_scroll);
  side.scroll_offset = 60;
  EXPECT_EQ(fit_list_window(side, row_id(11), 11, 100, 20), 11u);
}

TEST(ListWindow, ShortListsStartAtTheTop) {
  SideState side;
  side.scroll_offset = 7;
  EXPECT_EQ(fit_list_window(side, row_id(2), 2, 20, 20), 0u);
  side.scroll_offset = 7;
  side.manual_scroll = true;
  side.remembered_focus = row_id(2);
  EXPECT_EQ(fit_list_window(side, row_id(2), 2, 5, 20), 0u);
  side.scroll_offset = 7;
  EXPECT_EQ(fit_list_window(side, std::nullopt, std::nullopt, 50, 0), 0u);
}

}  // namespace
}  // namespace orbelin::tui
