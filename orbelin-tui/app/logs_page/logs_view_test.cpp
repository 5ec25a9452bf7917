/*
 * Checks how `scroll` moves a LogsView and which first row `effective_offset` then reports. Each
 * parameterised case builds a view, applies one LogScroll, and compares the follow flag (`manual`
 * zero) and the resulting row. The frame's line count and viewport height must come out unchanged.
 * The last page starts at the max offset, which is total minus viewport floored at zero, and any
 * move that lands there switches back to following. A following view ignores its stored offset,
 * while a manual one is clamped to the max offset each time it is read.
 */
#include "orbelin-tui/app/logs_page/logs_view.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace orbelin::app {
namespace {

// A view of `total` rows in a viewport of `viewport` rows, following or at `offset`.
LogsView following(std::uint16_t total, std::uint16_t viewport) {
  // `manual` zero means following: the row shown is the max offset and the stored `offset` is
  // ignored, so 0 is just a placeholder value here.
  return LogsView{.manual = 0, .offset = 0, .total_lines = total, .viewport_rows = viewport};
}
LogsView at(std::uint16_t offset, std::uint16_t total, std::uint16_t viewport) {
  // `manual` 1 pins the view to `offset`, which may lie past the last page, as the beyond-the-end
  // cases use.
  return LogsView{.manual = 1, .offset = offset, .total_lines = total, .viewport_rows = viewport};
}

// One row of the move table; `name` also becomes the test name through the name generator lambda
// passed to each suite.
struct MoveCase {
  std::string name;
  LogsView before;
  LogScroll move;
  bool manual_after;
  std::uint16_t first_row_after;  // effective offset after the move
};

class LogsViewMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(LogsViewMoves, LandOnTheExpectedRow) {
  const MoveCase& c = GetParam();
  LogsView view = c.before;
  // `scroll` changes `view` in place; only the view's fields are checked afterwards.
  scroll(view, c.move);
  EXPECT_EQ(view.manual != 0, c.manual_after);
  // Compares the effective row, not `offset`: after a move back to following the stored offset can
  // be stale, as EndKeepsTheStoredOffset shows.
  EXPECT_EQ(view.effective_offset(), c.first_row_after);
  // The frame's measures belong to the drawing; no move touches them.
  EXPECT_EQ(view.total_lines, c.before.total_lines);
  EXPECT_EQ(view.viewport_rows, c.before.viewport_rows);
}

// 100 rows in a 10-row viewport: the last page starts at row 90.
INSTANTIATE_TEST_SUITE_P(
    HundredRowsTenVisible, LogsViewMoves,
    ::testing::Values(
        MoveCase{"UpFromFollowing", following(100, 10), LogScroll::LineUp, true, 89},
        MoveCase{"UpAtTopStays", at(0, 100, 10), LogScroll::LineUp, true, 0},
        MoveCase{"DownInTheMiddle", at(50, 100, 10), LogScroll::LineDown, true, 51},
        MoveCase{"DownJustBeforeTheLastPage", at(88, 100, 10), LogScroll::LineDown, true, 89},
        MoveCase{"DownOntoTheLastPageFollows", at(89, 100, 10), LogScroll::LineDown, false, 90},
        MoveCase{"DownWhileFollowingStaysFollowing", following(100, 10), LogScroll::LineDown, false, 90},
        MoveCase{"PageUpFromFollowing", following(100, 10), LogScroll::PageUp, true, 80},
        MoveCase{"PageUpNearTheTopStopsAtZero", at(5, 100, 10), LogScroll::PageUp, true, 0},
        MoveCase{"PageDownInTheMiddle", at(50, 100, 10), LogScroll::PageDown, true, 60},
        MoveCase{"PageDownPastTheLastPageFollows", at(85, 100, 10), LogScroll::PageDown, false, 90},
        MoveCase{"PageDownOntoTheLastPageFollows", at(80, 100, 10), LogScroll::PageDown, false, 90},
        MoveCase{"HomeGoesToTheTop", following(100, 10), LogScroll::Top, true, 0},
        MoveCase{"EndFollowsAgain", at(3, 100, 10), LogScroll::Follow, false, 90},
        MoveCase{"WheelUpThreeRows", following(100, 10), LogScroll::WheelUp, true, 87},
        MoveCase{"WheelUpNearTheTopStopsAtZero", at(2, 100, 10), LogScroll::WheelUp, true, 0},
        MoveCase{"WheelDownThreeRows", at(80, 100, 10), LogScroll::WheelDown, true, 83},
        MoveCase{"WheelDownOntoTheLastPageFollows", at(87, 100, 10), LogScroll::WheelDown, false, 90},
        // The text shrank under a stored offset: moves start from the clamped row.
        MoveCase{"UpFromBeyondTheEndStartsAtTheLastPage", at(500, 100, 10), LogScroll::LineUp, true, 89},
        MoveCase{"PageUpFromBeyondTheEnd", at(500, 100, 10), LogScroll::PageUp, true, 80}),
    [](const auto& test) { return test.param.name; });

// Text that fits its viewport: max is 0 and every move leaves the view on row 0.
INSTANTIATE_TEST_SUITE_P(
    TextThatFits, LogsViewMoves,
    ::testing::Values(MoveCase{"Up", following(5, 10), LogScroll::LineUp, true, 0},
                      MoveCase{"Down", following(5, 10), LogScroll::LineDown, false, 0},
                      MoveCase{"PageUp", following(5, 10), LogScroll::PageUp, true, 0},
                      MoveCase{"PageDown", at(0, 5, 10), LogScroll::PageDown, false, 0},
                      MoveCase{"Home", following(5, 10), LogScroll::Top, true, 0},
                      MoveCase{"End", at(0, 5, 10), LogScroll::Follow, false, 0},
                      MoveCase{"WheelUp", following(5, 10), LogScroll::WheelUp, true, 0},
                      MoveCase{"WheelDown", at(0, 10, 10), LogScroll::WheelDown, false, 0}),
    [](const auto& test) { return test.param.name; });

// At the 65535-row cap a downward step must saturate, not wrap back to the top.
INSTANTIATE_TEST_SUITE_P(
    RowCountCap, LogsViewMoves,
    ::testing::Values(MoveCase{"DownAtTheLastRow", at(65535, 65535, 0), LogScroll::LineDown, false, 65535},
                      MoveCase{"WheelDownNearTheLastRow", at(65534, 65535, 1), LogScroll::WheelDown, false, 65534}),
    [](const auto& test) { return test.param.name; });

// A default view is following with no lines and no viewport, so the max offset is 0 - 0 = 0 and
// the effective row is 0.
TEST(LogsView, StartsFollowingWithNothingMeasured) {
  const LogsView view;
  EXPECT_EQ(view, (LogsView{0, 0, 0, 0}));
  EXPECT_EQ(view.max_offset(), 0);
  EXPECT_EQ(view.effective_offset(), 0);
}

// Follow only clears `manual`: the stored 42 stays, yet the view reads 100 - 10 = 90 because a
// following view ignores it.
TEST(LogsView, EndKeepsTheStoredOffset) {
  LogsView view = at(42, 100, 10);
  scroll(view, LogScroll::Follow);
  EXPECT_EQ(view.offset, 42);
  EXPECT_EQ(view.effective_offset(), 90);
}

// Clamping happens in `effective_offset`, not in the stored field: 500 reads as 90 with 100 lines,
// and as 500 again once 1000 lines make it reachable (max 990).
TEST(LogsView, AManualOffsetIsClampedOnlyWhenRead) {
  LogsView view = at(500, 100, 10);
  EXPECT_EQ(view.effective_offset(), 90);
  EXPECT_EQ(view.offset, 500);
  view.total_lines = 1000;  // the text grew back
  EXPECT_EQ(view.effective_offset(), 500);
}

}  // namespace
}  // namespace orbelin::app
