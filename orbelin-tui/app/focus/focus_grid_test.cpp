/*
 * Table-driven tests of FocusGrid: how the registration calls shape rows, sections and click
 * regions, and how each query, move and hit test answers on grids built for it. Most grids come
 * from GridBuilder, and single items from item(). A few tests call the registration methods by
 * hand to reach shapes the builder does not make, such as a trailing empty row or overlapping
 * sections. Every case runs under SCOPED_TRACE with its name, so a failure names its case.
 */
#include "orbelin-tui/app/focus/focus_grid.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "orbelin-tui/app/focus/focus_test_support.hpp"

namespace orbelin::app {
namespace {

using testing::GridBuilder;
using testing::item;
using toolkit::Rect;

// Typed as an optional id so that it compares directly with what the queries and moves return.
constexpr std::optional<ActionId> none = std::nullopt;

// Reduces a grid's shape to its row sizes, so a case can state that shape as a short list; a
// trailing empty row shows as a final 0.
std::vector<std::size_t> row_lengths(const FocusGrid& grid) {
  std::vector<std::size_t> lengths;
  for (const FocusGrid::Row& row : grid.rows()) lengths.push_back(row.size());
  return lengths;
}

// Each case is a sequence of registration calls; afterwards the test checks the row lengths, the
// recorded sections, the open section and the number of regions.
TEST(FocusGridBuilding, RowsSectionsAndClear) {
  // Each value maps to exactly one call in the switch below; Hidden and HiddenRegion use areas
  // with a zero extent.
  enum class Op { Row, Item, Open, Close, Region, Clear, Hidden, ScrolledOut, HiddenRegion };
  struct Case {
    const char* name;
    std::vector<Op> ops;
    std::vector<std::size_t> rows;
    std::vector<RowRange> sections;
    std::optional<std::uint32_t> open;
    // Defaults to 0, so cases without regions can leave it out.
    std::size_t regions = 0;
  };
  using enum Op;
  // Worked case "a section whose first row alone holds items": Item fills row 0; Row opens row 1;
  // Open marks row 1; Item fills row 1; Row opens row 2; the second Row does nothing because row 2
  // is empty; Close stops at row 1, the last non-empty row. That leaves rows {1, 1, 0} and section
  // {1, 2}.
  const Case cases[] = {
      {"begin_row on an empty grid does nothing", {Row}, {}, {}, {}},
      {"the first item creates row 0", {Row, Item}, {1}, {}, {}},
      {"two begin_rows leave one empty row", {Item, Row, Row}, {1, 0}, {}, {}},
      {"an empty last row is reused", {Item, Row, Row, Item}, {1, 1}, {}, {}},
      {"a section whose first row alone holds items",
       {Item, Row, Open, Item, Row, Row, Close},
       {1, 1, 0},
       {{1, 2}},
       {}},
      {"a section around no items", {Item, Row, Open, Row, Close}, {1, 0}, {}, {}},
      {"a section opened on an empty grid",
       {Open, Item, Item, Row, Item, Close},
       {2, 1},
       {{0, 2}},
       {}},
      {"closing with no section open", {Item, Close}, {1}, {}, {}},
      {"a section left open is not recorded", {Item, Row, Open, Item}, {1, 1}, {}, 1u},
      {"reopening moves the open section",
       {Item, Row, Open, Item, Row, Open, Item, Close},
       {1, 1, 1},
       {{2, 3}},
       {}},
      {"closing after a clear records nothing", {Item, Row, Open, Item, Clear, Close}, {}, {}, {}},
      {"clear empties all four fields", {Item, Region, Row, Open, Item, Clear}, {}, {}, {}, 0},
      {"regions are not items", {Region, Region}, {}, {}, {}, 2},
      {"an item without cells is refused", {Hidden}, {}, {}, {}},
      {"a refused item leaves the row empty", {Item, Row, Hidden, Row, Item}, {1, 1}, {}, {}},
      {"a section around refused items only",
       {Item, Row, Open, Hidden, Row, Close},
       {1, 0},
       {},
       {}},
      {"a row scrolled out of its list is kept", {ScrolledOut, Row, Item}, {1, 1}, {}, {}},
      {"a region without cells is refused", {HiddenRegion, Region}, {}, {}, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FocusGrid grid;
    for (const Op op : c.ops) {
      switch (op) {
        case Row:
          grid.begin_row();
          break;
        case Item:
          // Every item has id 7; duplicates are allowed, and only the shape is checked here.
          grid.push_item(item(7));
          break;
        case Open:
          grid.begin_section();
          break;
        case Close:
          grid.end_section();
          break;
        case Region:
          // A one-cell area at the origin, with an id distinct from the items' id.
          grid.push_region({0, 0, 1, 1}, 9);
          break;
        case Clear:
          grid.clear();
          break;
        case Hidden:
          // Zero height, so push_item refuses it and the row stays as it was.
          grid.push_item({7, {3, 4, 8, 0}, FocusKind::Button});
          break;
        case ScrolledOut:
          // Kept despite its all-zero area, so it counts toward the row length.
          grid.push_scrolled_out(7, FocusKind::TreeRow);
          break;
        case HiddenRegion:
          // Zero width, so push_region adds nothing.
          grid.push_region({3, 4, 0, 1}, 9);
          break;
      }
    }
    EXPECT_EQ(row_lengths(grid), c.rows);
    EXPECT_EQ(grid.sections(), c.sections);
    EXPECT_EQ(grid.open_section(), c.open);
    EXPECT_EQ(grid.click_regions().size(), c.regions);
  }
}

// The second occurrence of 7 is never used: moving down from 7 goes from row 0 position 1 to row 1
// position 1, which is 8; moving up from row 0 yields none because moves do not wrap.
TEST(FocusGridQueries, DuplicateIdsUseTheFirstOccurrence) {
  // Rows [5, 7] and [7, 8, 9]: id 7 counts as row 0, position 1.
  const FocusGrid grid =
      GridBuilder{}.row({item(5), item(7)}).row({item(7), item(8), item(9)}).build();
  EXPECT_EQ(grid.locate(7), (GridPosition{0, 1}));
  EXPECT_EQ(grid.locate(9), (GridPosition{1, 2}));
  EXPECT_EQ(grid.locate(6), std::nullopt);
  EXPECT_EQ(grid.move_focus(7, MoveDirection::Down), 8u);
  EXPECT_EQ(grid.move_focus(7, MoveDirection::Up), none);
}

// Checks first_focusable and last_item_or(nullopt) on the same grids.
TEST(FocusGridQueries, FirstFocusableAndLastItem) {
  using enum FocusKind;
  struct Case {
    const char* name;
    FocusGrid grid;
    std::optional<ActionId> first_focusable;
    std::optional<ActionId> last_item;
  };
  // In the third case, row 1 qualifies through its SettingsRow item 30, but the answer is that
  // row's first item, the Back item 245. The last item is 31.
  const Case cases[] = {
      {"empty grid", FocusGrid{}, none, none},
      {"only quit, tabs and back",
       GridBuilder{}
           .row({item(247, Quit)})
           .row({item(0, TabHeader), item(1, TabHeader)})
           .row({item(245, Back)})
           .build(),
       none, 245u},
      {"the first item of the row counts whatever its kind",
       GridBuilder{}
           .row({item(1, TabHeader)})
           .row({item(245, Back), item(30, SettingsRow)})
           .row({item(31)})
           .build(),
       245u, 31u},
      {"text fields and tree rows are focusable",
       GridBuilder{}.row({item(0x1000, TextField)}).row({item(0x1100, TreeRow)}).build(), 0x1000u,
       0x1100u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.grid.first_focusable(), c.first_focusable);
    EXPECT_EQ(c.grid.last_item_or(std::nullopt), c.last_item);
  }
  // A given id is kept as it is, in the grid or not.
  EXPECT_EQ(FocusGrid{}.last_item_or(999u), 999u);

  // After begin_row the grid ends with an empty row; last_item_or skips it and returns 4 from row
  // 0.
  FocusGrid trailing = GridBuilder{}.row({item(3), item(4)}).build();
  trailing.begin_row();
  EXPECT_EQ(trailing.last_item_or(std::nullopt), 4u);
}

// Up and Down keep the position, clamped to the target row's length. Left and Right order a row by
// (x, position); the number after the kind is taken as the item's x.
TEST(FocusGridMoves, ArrowMoves) {
  using enum FocusKind;
  using enum MoveDirection;
  // Row 2 has two items at the same x; row 5 was registered out of x order.
  const FocusGrid grid =
      GridBuilder{}
          .row({item(247, Quit, 45)})
          .row({item(0, TabHeader, 4), item(1, TabHeader, 14), item(2, TabHeader, 25),
                item(3, TabHeader, 37)})
          .row({item(10, Button, 2), item(11, Button, 2), item(12, Button, 20)})
          .row({item(20, Button, 2), item(21, Button, 10), item(22, Button, 20),
                item(23, Button, 30)})
          .row({item(30, Button, 2), item(31, Button, 20)})
          .row({item(40, Button, 30), item(41, Button, 10), item(42, Button, 20)})
          .build();
  struct Case {
    const char* name;
    ActionId from;
    MoveDirection direction;
    std::optional<ActionId> expected;
  };
  // Worked: from tab 3 at position 3, Down reaches row 2, which has three items, so the position
  // clamps to 2 and gives 12. In row 5 the x order is 41 (10), 42 (20), 40 (30), so Right from 41
  // gives 42 although 40 was registered first.
  const Case cases[] = {
      {"up from a tab header reaches the quit item", 1, Up, 247u},
      {"up from the top row", 247, Up, none},
      {"down from the quit item", 247, Down, 0u},
      {"down from the last row", 41, Down, none},
      {"right from the last item of a row", 23, Right, none},
      {"left from the first item of a row", 20, Left, none},
      {"right between items of the same x", 10, Right, 11u},
      {"left between items of the same x", 11, Left, 10u},
      {"right after the same-x pair", 11, Right, 12u},
      {"left onto the later of a same-x pair", 12, Left, 11u},
      {"down from the fourth item onto a row of two", 23, Down, 31u},
      {"down from the last tab onto a row of three", 3, Down, 12u},
      {"up keeps the position", 22, Up, 12u},
      {"right follows x, not registration order", 41, Right, 42u},
      {"right to the rightmost item", 42, Right, 40u},
      {"right from the rightmost item", 40, Right, none},
      {"left from the leftmost item", 41, Left, none},
      {"left from the rightmost item", 40, Left, 42u},
      {"an id the grid does not hold", 99, Down, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(grid.move_focus(c.from, c.direction), c.expected);
  }
}

// The extreme counts check that adding n to a row index clamps instead of overflowing.
constexpr std::int32_t min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();

// One table row for both row-move tests; rows is the signed count passed as n.
struct RowMoveCase {
  const char* name;
  ActionId from;
  std::int32_t rows;
  std::optional<ActionId> expected;
};

using RowMove = std::optional<ActionId> (FocusGrid::*)(ActionId, std::int32_t) const noexcept;

// Takes a member pointer, so one runner serves both move_rows and move_rows_skipping_empty, whose
// signatures match.
void expect_row_moves(const FocusGrid& grid, RowMove move, std::span<const RowMoveCase> cases) {
  for (const RowMoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ((grid.*move)(c.from, c.rows), c.expected);
  }
}

// A plain row (1), a five-row section of two items a row (101/201 .. 105/205) and a plain
// row (50).
FocusGrid section_grid() {
  // The section covers rows 1 to 5 and is recorded as {1, 6}; rows 0 and 6 lie outside every
  // section.
  return GridBuilder{}
      .row({item(1)})
      .section({{item(101), item(201)},
                {item(102), item(202)},
                {item(103), item(203)},
                {item(104), item(204)},
                {item(105), item(205)}})
      .row({item(50)})
      .build();
}

// move_rows clamps to the id's section. Worked: page down from 101 aims at row 1 + 10 = 11, clamps
// to row 5 and keeps position 0, giving 105.
TEST(FocusGridMoves, WithinSections) {
  const FocusGrid grid = section_grid();
  ASSERT_EQ(grid.sections(), (std::vector<RowRange>{{1, 6}}));
  EXPECT_EQ(grid.section_of(203), (RowRange{1, 6}));
  EXPECT_EQ(grid.section_of(50), std::nullopt);
  EXPECT_EQ(grid.section_of(999), std::nullopt);

  EXPECT_EQ(grid.first_in_section(std::nullopt), none);
  // Row 0 lies outside every section, so there is no section to go to.
  EXPECT_EQ(grid.first_in_section(1u), none);
  // 203 sits at row 3, position 1; the section's first row at position 1 is 201.
  EXPECT_EQ(grid.first_in_section(203u), 201u);
  EXPECT_EQ(grid.last_in_section(102u), 105u);
  EXPECT_EQ(grid.last_in_section(std::nullopt), none);

  const RowMoveCase cases[] = {
      {"page down from the first row of a 5-row section", 101, page_rows, 105u},
      {"page up from the last row", 105, -page_rows, 101u},
      {"one row up keeps the column", 203, -1, 202u},
      {"no move", 103, 0, 103u},
      {"the largest count", 201, max, 205u},
      {"the smallest count", 205, min, 201u},
      {"outside every section", 1, page_rows, none},
      {"an id the grid does not hold", 999, 1, none},
  };
  expect_row_moves(grid, &FocusGrid::move_rows, cases);
}

// Here the clamp runs over the whole grid but stops at the last non-empty row.
TEST(FocusGridMoves, AcrossTheWholeGrid) {
  // 25 rows of one item (ids 0..24), then a row of three (30..32), then an empty row.
  GridBuilder builder;
  for (ActionId id = 0; id < 25; ++id) builder.row({item(id)});
  builder.row({item(30), item(31), item(32)});
  FocusGrid grid = builder.build();
  // Adds the empty row 26, so the clamp must land on row 25, the row of three.
  grid.begin_row();
  ASSERT_EQ(grid.rows().size(), 27u);

  // Worked: from 20, 20 + 10 = 30 clamps to row 25 at position 0, giving 30. From 32 (row 25,
  // position 2), -2 reaches row 23, which holds one item, so the position clamps to 0 and gives
  // 23.
  const RowMoveCase cases[] = {
      {"ten rows down", 0, page_rows, 10u},
      {"down to the last non-empty row", 20, page_rows, 30u},
      {"up to the top", 5, -page_rows, 0u},
      {"column clamped on the way up", 32, -2, 23u},
      {"column kept on the way down", 24, 1, 30u},
      {"the largest count", 3, max, 30u},
      {"the smallest count", 32, min, 0u},
      {"an id the grid does not hold", 999, 1, none},
  };
  expect_row_moves(grid, &FocusGrid::move_rows_skipping_empty, cases);
}

TEST(FocusGridMoves, SectionCycling) {
  using enum FocusKind;
  using enum CycleDirection;
  struct Case {
    const char* name;
    FocusGrid grid;
    ActionId from;
    CycleDirection direction;
    std::optional<ActionId> expected;
  };
  // A plain row of three, a section of three, a section of two.
  const FocusGrid columns = GridBuilder{}
                                .row({item(10), item(11), item(12)})
                                .section({{item(20), item(21), item(22)}})
                                .section({{item(30), item(31)}})
                                .build();
  // Worked on columns: from 12 (position 2), Forward reaches the three-item section at position 2,
  // giving 22. From 31, Forward wraps to the plain row at position 1, giving 11. A grid with only
  // plain rows forms one group, so it yields none.
  const Case cases[] = {
      {"a single group", GridBuilder{}.row({item(1)}).row({item(2), item(3)}).build(), 1, Forward,
       none},
      {"from position 2 onto three items lands on the third", columns, 12, Forward, 22u},
      {"from position 2 onto two items lands on the second", columns, 22, Forward, 31u},
      {"from the last group to the first", columns, 31, Forward, 11u},
      {"backward from the first group to the last", columns, 10, Backward, 30u},
      {"backward keeps the column", columns, 21, Backward, 11u},
      {"a group of only the quit item is no landing place",
       GridBuilder{}.row({item(247, Quit)}).row({item(5)}).build(), 5, Forward, none},
      {"the quit item is skipped in its group",
       GridBuilder{}
           .row({item(247, Quit)})
           .row({item(0, TabHeader), item(1, TabHeader)})
           .row({item(5)})
           .build(),
       5, Forward, 0u},
      {"a row of back items is a group of its own",
       GridBuilder{}.row({item(1)}).row({item(245, Back)}).row({item(2)}).build(), 1, Forward,
       245u},
      {"a back item beside a button makes a plain row",
       GridBuilder{}.row({item(1)}).row({item(245, Back), item(3)}).row({item(2)}).build(), 1,
       Forward, none},
      {"tab headers beside a button make a plain row",
       GridBuilder{}.row({item(247, Quit)}).row({item(0, TabHeader), item(4)}).build(), 247,
       Forward, 0u},
      {"plain rows split by a section are two groups",
       GridBuilder{}.row({item(1)}).section({{item(2)}, {item(3)}}).row({item(4)}).build(), 3,
       Forward, 4u},
      {"from a later row of a group",
       GridBuilder{}.row({item(1)}).row({item(2)}).section({{item(3)}}).build(), 2, Backward, 3u},
      {"an id the grid does not hold", columns, 999, Forward, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.grid.cycle_section(c.from, c.direction), c.expected);
  }
}

// Built by hand because only a begin_section without begin_row makes sections share a row.
TEST(FocusGridMoves, OverlappingSectionsUseTheFirstRecorded) {
  // A section opened without a fresh row starts on the previous section's last row; that
  // row counts for the first section, in recording order, that holds it.
  FocusGrid grid;
  grid.begin_section();
  grid.push_item(item(1));
  grid.begin_row();
  grid.push_item(item(2));
  grid.end_section();
  grid.begin_section();
  grid.push_item(item(9));
  grid.begin_row();
  grid.push_item(item(3));
  grid.end_section();
  // Row 1 holds [2, 9] and lies in both {0, 2} and {1, 3}.
  ASSERT_EQ(grid.sections(), (std::vector<RowRange>{{0, 2}, {1, 3}}));
  EXPECT_EQ(grid.section_of(9), (RowRange{0, 2}));
  EXPECT_EQ(grid.cycle_section(3, CycleDirection::Forward), 1u);
  EXPECT_EQ(grid.cycle_section(9, CycleDirection::Forward), 3u);
  // The move stays within {0, 2}: 9 is at row 1, position 1; page up clamps to row 0, which holds
  // one item, giving 1.
  EXPECT_EQ(grid.move_rows(9, -page_rows), 1u);
}

// Click regions are checked before items; items are checked row by row, leftmost position first.
TEST(FocusGridHitTest, OverlapsAndEdges) {
  FocusGrid grid;
  grid.push_item({10, {0, 0, 10, 2}, FocusKind::Button});
  grid.push_item({11, {5, 0, 10, 2}, FocusKind::Button});
  grid.begin_row();
  grid.push_item({20, {0, 1, 20, 1}, FocusKind::Quit});
  // Its right and bottom edges would pass 65535 and saturate there, so cell 65534 is inside while
  // 65535 is outside.
  grid.push_item({21, {65530, 65534, 10, 10}, FocusKind::Button});
  // Zero width, so push_item refuses it; the zero-width case below can hit nothing.
  grid.push_item({22, {30, 5, 0, 3}, FocusKind::Button});
  grid.push_region({8, 0, 4, 1}, 500);
  grid.push_region({9, 0, 4, 1}, 501);

  struct Case {
    const char* name;
    std::uint16_t column, row;
    std::optional<ClickRegion> expected;
  };
  // Worked: at (9, 0) both regions hold the cell, 500 covering columns 8 to 11 and 501 covering 9
  // to 12; 500 was registered first and wins. Item 20 covers columns 0 to 19, so column 20 misses.
  const Case cases[] = {
      {"a region over items wins", 9, 0, ClickRegion{{8, 0, 4, 1}, 500}},
      {"the later region where the first does not reach", 12, 0, ClickRegion{{9, 0, 4, 1}, 501}},
      {"overlapping items of one row: the leftmost position", 6, 1, ClickRegion{{0, 0, 10, 2}, 10}},
      {"beyond the first item: the second", 13, 1, ClickRegion{{5, 0, 10, 2}, 11}},
      {"overlapping rows: the upper row", 1, 1, ClickRegion{{0, 0, 10, 2}, 10}},
      {"the lower row where the upper does not reach", 16, 1, ClickRegion{{0, 1, 20, 1}, 20}},
      {"right edge is outside", 20, 1, std::nullopt},
      {"a zero-width area never hits", 30, 6, std::nullopt},
      {"the last cell before 65535", 65534, 65534, ClickRegion{{65530, 65534, 10, 10}, 21}},
      {"column 65535 is outside every area", 65535, 65534, std::nullopt},
      {"a miss", 40, 40, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(grid.hit_test(c.column, c.row), c.expected);
  }
  // A grid with no regions and no rows hits nothing.
  EXPECT_EQ(FocusGrid{}.hit_test(0, 0), std::nullopt);
}

}  // namespace
}  // namespace orbelin::app
