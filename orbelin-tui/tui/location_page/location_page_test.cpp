/*
 * Drives draw_select_location_page and draw_filter_page with fixture relay rows and settings, then
 * checks the drawn cells, the focus grid's rows, sections and click regions, and the per-side
 * scroll state written back into the app. The fixture's draw helpers start a fresh FocusGrid and a
 * buffer at least as large as the page area for every draw, so items never carry over from an
 * earlier draw. Several tests change the app and draw again, showing that the side, manual scroll
 * and dimming follow the latest inputs rather than earlier draws. The larger renders are compared
 * whole against snapshot files.
 */
#include "orbelin-tui/tui/location_page/location_page.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fmt/format.h"
#include "orbelin-tui/app/location/settings_fixture.hpp"
#include "orbelin-tui/tui/location_tree/tree_fixture.hpp"
#include "orbelin-tui/tui/location_tree/tree_rows.hpp"
#include "orbelin-tui/tui/widgets/focus_item_printing.hpp"
#include "platform/tui/snapshot.hpp"

namespace orbelin::tui {
namespace {

namespace ids = location_page_ids;
using app::ClickRegion;
using app::FocusGrid;
using app::FocusItem;
using app::FocusKind;
using app::LocationSide;
using app::testing::city;
using app::testing::country;
using app::testing::Location;
using app::testing::multi;
using app::testing::relay;
using app::testing::settings_with;
using app::testing::single;
using toolkit::Buffer;
using toolkit::Color;
using toolkit::Rect;

// Compares the rows and style runs with snapshots/<name>.txt; ORBELIN_UPDATE_SNAPSHOTS=1
// rewrites the file instead.
void expect_snapshot(const Buffer& buffer, const std::string& name) {
  // The directory comes from the ORBELIN_LOCATION_PAGE_SNAPSHOTS macro, so the test build must
  // define it.
  EXPECT_TRUE(
      toolkit::matches_snapshot_file(buffer, std::string(ORBELIN_LOCATION_PAGE_SNAPSHOTS) + "/" + name + ".txt"));
}

// The ids of every item of the grid, in registration order.
std::vector<app::ActionId> ids_of(const FocusGrid& grid) {
  // Flattens rows in order, so the result also checks the order in which the page registered its
  // items, not just which ones.
  std::vector<app::ActionId> out;
  for (const auto& row : grid.rows()) {
    for (const FocusItem& item : row) out.push_back(item.id);
  }
  return out;
}

// The pointer points into the grid and is only valid until the next draw, which replaces the grid.
const FocusItem* find_item(const FocusGrid& grid, app::ActionId id) {
  for (const auto& row : grid.rows()) {
    for (const FocusItem& item : row) {
      if (item.id == id) return &item;
    }
  }
  return nullptr;
}

// The content area of the largest frame: 46 columns; the height is the test's.
class LocationPageTest : public ::testing::Test {
 protected:
  Buffer draw(std::uint16_t height = 14) {
    const Rect area{2, 1, 46, height};
    // The buffer is 4 columns wider and 2 lines taller than the area, leaving a margin around it
    // that row_text and at() also read.
    Buffer buffer(Rect{0, 0, 50, static_cast<std::uint16_t>(height + 2)});
    // Reset before each draw so ids_of and find_item see only what this draw registered.
    grid = FocusGrid{};
    draw_select_location_page(PageBody{app, buffer, grid, area, area});
    return buffer;
  }

  Buffer draw_filter(std::uint16_t height = 26) {
    const Rect area{0, 0, 30, height};
    Buffer buffer(area);
    grid = FocusGrid{};
    // Unlike draw, the filter page gets an area that fills the whole buffer, so its rows start at
    // column 0.
    draw_filter_page(PageBody{app, buffer, grid, area, area});
    return buffer;
  }

  app::SideState& exit_side() { return app.select_location.exit; }

  app::App app;
  FocusGrid grid;
};

TEST_F(LocationPageTest, NoSettings) {
  app.relay_rows = tui::testing::sample_rows();
  app.select_location.side = LocationSide::Entry;
  const Buffer buffer = draw();
  // No settings means no multihop, so a side left on Entry is moved to Exit.
  expect_snapshot(buffer, "no_settings");
  EXPECT_EQ(app.select_location.side, LocationSide::Exit);
  // Only the filter field, the button and the three collapsed countries; with no settings there
  // are no recents to register.
  EXPECT_EQ(ids_of(grid), (std::vector<app::ActionId>{ids::filter_field, ids::filter_button, 0x1100,
                                                      0x1101, 0x1102}));
}

TEST_F(LocationPageTest, SingleHopWithASelectedCity) {
  app.relay_rows = tui::testing::sample_rows();
  app.settings = settings_with(Location::only(city("se", "got")));
  app.settings->recents = {single(city("se", "got")), single(country("de")),
                           multi(country("us"), country("se"))};
  app.select_location.expand_country("se");
  app.select_location.expand_city("se", "got");
  app.focus = 0x1200;  // Gothenburg: cities sort by code
  const Buffer buffer = draw();
  expect_snapshot(buffer, "single_hop_city");

  const std::vector<std::vector<FocusItem>> expected_rows = {
      {{ids::filter_field, {2, 1, 37, 1}, FocusKind::TextField},
       {ids::filter_button, {40, 1, 8, 1}, FocusKind::Button}},
      {{0x1900, {2, 3, 46, 1}, FocusKind::TreeRow}},
      {{0x1901, {2, 4, 46, 1}, FocusKind::TreeRow}},
      {{0x1902, {2, 5, 46, 1}, FocusKind::TreeRow}},
      {{0x1100, {2, 7, 46, 1}, FocusKind::TreeRow}},
      {{0x1101, {2, 8, 46, 1}, FocusKind::TreeRow}},
      {{0x1200, {2, 9, 46, 1}, FocusKind::TreeRow}},
      {{0x1300, {2, 10, 46, 1}, FocusKind::TreeRow}},
      {{0x1301, {2, 11, 46, 1}, FocusKind::TreeRow}},
      {{0x1201, {2, 12, 46, 1}, FocusKind::TreeRow}},
      {{0x1102, {2, 13, 46, 1}, FocusKind::TreeRow}},
      {}};
  EXPECT_EQ(grid.rows(), expected_rows);
  // The tree's rows are grid rows 4 to 10; the range ends at 11.
  EXPECT_EQ(grid.sections(), (std::vector<app::RowRange>{{4, 11}}));
  // Countries get a 3-column expander at column 2 and cities at column 4, two deeper; relay rows
  // get no expander region.
  const std::vector<ClickRegion> expected_regions = {{{2, 7, 3, 1}, 0x1700},
                                                     {{2, 8, 3, 1}, 0x1701},
                                                     {{4, 9, 3, 1}, 0x1800},
                                                     {{4, 12, 3, 1}, 0x1801},
                                                     {{2, 13, 3, 1}, 0x1702}};
  EXPECT_EQ(grid.click_regions(), expected_regions);
  EXPECT_EQ(exit_side().total_rows, 7u);
  EXPECT_EQ(exit_side().viewport_rows, 8u);
  EXPECT_EQ(exit_side().remembered_focus, 0x1200u);
}

TEST_F(LocationPageTest, MultihopEntrySide) {
  app.relay_rows = tui::testing::sample_rows();
  app.settings = settings_with(Location::only(country("de")),
                               Location::only(relay("se", "sto", "se-sto-wg-101")), true);
  app.select_location.side = LocationSide::Entry;
  app.select_location.entry.expanded_countries = {"se"};
  app.select_location.entry.expanded_cities = {{"se", "sto"}};
  app.focus = ids::entry_tab;
  const Buffer buffer = draw(10);
  expect_snapshot(buffer, "multihop_entry");
  ASSERT_GE(grid.rows().size(), 2u);
  // In multihop the tabs take the first grid row and push the filter field to the second.
  const std::vector<FocusItem> tabs = {{ids::entry_tab, {17, 1, 7, 1}, FocusKind::Button},
                                       {ids::exit_tab, {26, 1, 6, 1}, FocusKind::Button}};
  EXPECT_EQ(grid.rows()[0], tabs);
  EXPECT_EQ(grid.rows()[1].front().id, ids::filter_field);
  // The entry side keeps the state; the exit side is untouched.
  EXPECT_EQ(app.select_location.entry.total_rows, 6u);
  // Drawing the entry side writes only the entry side's state.
  EXPECT_EQ(app.select_location.exit, app::SideState{});
}

TEST_F(LocationPageTest, TheOtherSidesSelectionIsDimmedUnlessFocused) {
  app.relay_rows = tui::testing::sample_rows();
  app.settings = settings_with(Location::only(country("de")), Location::only(country("se")), true);
  app.select_location.side = LocationSide::Entry;
  // Lines: tabs, filter, "All locations", then de at line 4 and se at line 5.
  const auto de_style = [&](const Buffer& buffer) { return buffer.at(5, 4).fg; };
  // Not focused, the other side's selection is drawn dark grey.
  EXPECT_EQ(de_style(draw()), Color::dark_grey);
  EXPECT_EQ(draw().at(5, 5).fg, Color{});
  app.focus = 0x1100;
  // Focusing the first country row, de, draws its mark yellow instead of dimmed.
  EXPECT_EQ(de_style(draw()), Color::yellow);

  // Single hop: nothing is dimmed, whatever the entry location holds.
  app.settings = settings_with(Location::only(country("de")), Location::only(country("se")), false);
  app.focus.reset();
  const Buffer single_hop = draw();
  EXPECT_EQ(single_hop.at(5, 3).fg, Color{});
  EXPECT_EQ(single_hop.at(5, 4).fg, Color{});
}

TEST_F(LocationPageTest, MultihopOffLeavesTheEntrySideAndDrawsNoTabs) {
  app.relay_rows = tui::testing::sample_rows();
  app.settings = settings_with(Location::only(country("de")), Location::only(country("se")), false);
  app.select_location.side = LocationSide::Entry;
  draw();
  EXPECT_EQ(app.select_location.side, LocationSide::Exit);
  EXPECT_FALSE(grid.contains(ids::entry_tab));
  EXPECT_FALSE(grid.contains(ids::exit_tab));
  // A custom tunnel is no multihop either.
  app.settings = app::testing::custom_tunnel_settings();
  app.select_location.side = LocationSide::Entry;
  draw();
  EXPECT_EQ(app.select_location.side, LocationSide::Exit);
  EXPECT_FALSE(grid.contains(ids::entry_tab));
}

TEST_F(LocationPageTest, ZemraNoteReplacesTheEntryList) {
  app.relay_rows = tui::testing::sample_rows();
  app.settings = settings_with(Location::only(country("de")), Location::only(country("se")), true);
  app.settings->tunnel_options.zemra = {.enabled = true, .allow_multihop_entry = true};
  app.select_location.side = LocationSide::Entry;
  const Buffer buffer = draw(8);
  expect_snapshot(buffer, "zemra_note");
  // Only the tabs are registered: no filter field, no tree rows and no expander regions on the
  // entry side while the note is shown.
  EXPECT_EQ(ids_of(grid), (std::vector<app::ActionId>{ids::entry_tab, ids::exit_tab}));
  EXPECT_TRUE(grid.click_regions().empty());
  // The note leaves the entry side's scroll state at its default.
  EXPECT_EQ(app.select_location.entry, app::SideState{});

  // "Direct only" on, or the exit side: the list is back.
  app.settings->tunnel_options.zemra.allow_multihop_entry = false;
  // With allow_multihop_entry off, the entry list is drawn again.
  draw(8);
  EXPECT_TRUE(grid.contains(ids::filter_field));
  app.settings->tunnel_options.zemra.allow_multihop_entry = true;
  app.select_location.side = LocationSide::Exit;
  // The exit side shows its list even while the entry side would show the note.
  draw(8);
  EXPECT_TRUE(grid.contains(0x1100));
}

TEST_F(LocationPageTest, FilterTextHidesRecentsAndOpensTheTree) {
  app.relay_rows = tui::testing::sample_rows();
  app.settings = settings_with(Location::only(relay("se", "got", "se-got-wg-001")));
  app.settings->recents = {single(country("de"))};
  // Upper case on purpose: the filter is folded before matching, so "GOT-wg-00" reaches hostnames
  // such as se-got-wg-001.
  app.select_location.filter = "GOT-wg-00";
  const Buffer buffer = draw(10);
  expect_snapshot(buffer, "filter_text");
  // Any filter text hides the recents even though one is set.
  EXPECT_FALSE(grid.contains(ids::first_recent));
  // Not focused and not empty: white text and brackets.
  EXPECT_EQ(buffer.at(3, 1).fg, Color::white);
  EXPECT_EQ(buffer.at(2, 1).fg, Color::white);
  // Column 2 is the opening bracket; the field's cells, brackets included, share background colour
  // 234.
  EXPECT_EQ(buffer.at(2, 1).bg, Color::indexed(234));

  app.focus = ids::filter_field;
  const Buffer focused = draw(10);
  // Focused, the text is followed by a block cursor in place of the next character.
  EXPECT_EQ(row_text(focused, 1).substr(2, 14), "[GOT-wg-00\u2588 ");
  EXPECT_EQ(focused.at(2, 1).fg, Color::yellow);
  EXPECT_EQ(focused.at(12, 1).fg, Color::yellow);
  // At column 12 the block cursor is yellow on the field's background.
  EXPECT_EQ(focused.at(12, 1).bg, Color::indexed(234));
}

TEST_F(LocationPageTest, FilterPlaceholderAndButtonFocus) {
  app.focus = ids::filter_button;
  const Buffer buffer = draw(4);
  // The field spans columns 2 to 38 with the placeholder inside the brackets; the button takes
  // columns 40 to 47.
  EXPECT_EQ(row_text(buffer, 1), "  [Filter location list (/ to focus)  ] [Filter]  ");
  // The placeholder is dark grey while its brackets stay white.
  EXPECT_EQ(buffer.at(3, 1).fg, Color::dark_grey);
  EXPECT_EQ(buffer.at(2, 1).fg, Color::white);
  // Column 41 is the button's first letter, yellow because the button has focus.
  EXPECT_EQ(buffer.at(41, 1).fg, Color::yellow);
  // The gap at column 39 between field and button has no field background.
  EXPECT_EQ(buffer.at(39, 1).bg, Color{});
  // No relay list: the heading and nothing below it.
  EXPECT_EQ(row_text(buffer, 2).substr(0, 15), "  All locations");
  EXPECT_EQ(ids_of(grid), (std::vector<app::ActionId>{ids::filter_field, ids::filter_button}));
}

// `count` countries of one city and one relay each, codes c000, c001, ...
std::vector<types::RelayRow> many_countries(int count) {
  // Each row has country name "Country c000" and so on, one city "Town" with code x, and hostname
  // c000-x-wg-1, so each country is one collapsed tree row.
  std::vector<types::RelayRow> rows;
  for (int i = 0; i < count; ++i) {
    const std::string code = fmt::format("c{:03}", i);
    rows.push_back({code + "-x-wg-1", "Country " + code, code, "Town", "x"});
  }
  return rows;
}

TEST_F(LocationPageTest, ScrollToFocusCentresTheRevealedRow) {
  app.relay_rows = many_countries(40);
  // The focus is country 30, the 31st tree row.
  app.focus = 0x1100 + 30;
  exit_side().scroll_to_focus = true;
  const Buffer buffer = draw(12);
  expect_snapshot(buffer, "scroll_to_focus");
  // 10 lines: row 30 goes to line 5.
  EXPECT_EQ(exit_side().scroll_offset, 25u);
  // The request is consumed once served.
  EXPECT_FALSE(exit_side().scroll_to_focus);
  EXPECT_EQ(exit_side().total_rows, 40u);
  EXPECT_EQ(exit_side().viewport_rows, 10u);
  // Every row is registered; those outside the window with an empty area, and only the
  // shown ones get an expander region.
  const FocusItem* first = find_item(grid, 0x1100);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->area, Rect{});
  const FocusItem* focused = find_item(grid, 0x1100 + 30);
  ASSERT_NE(focused, nullptr);
  // Inside the window the row gets a real area, 45 columns wide here.
  EXPECT_EQ(focused->area, (Rect{2, 8, 45, 1}));
  EXPECT_EQ(grid.click_regions().size(), 10u);
  EXPECT_EQ(grid.click_regions().front(), (ClickRegion{{2, 3, 3, 1}, 0x1700 + 25}));
  // All 40 rows form the section, grid rows 1 to 40, as there are no recents.
  EXPECT_EQ(grid.sections(), (std::vector<app::RowRange>{{1, 41}}));
}

TEST_F(LocationPageTest, ManualScrollHoldsUntilTheFocusMoves) {
  app.relay_rows = many_countries(40);
  app.focus = 0x1100 + 2;
  draw(12);
  EXPECT_EQ(exit_side().scroll_offset, 0u);

  // The wheel went down past the end of the list.
  exit_side().scroll_offset = 35;
  exit_side().manual_scroll = true;
  const Buffer buffer = draw(12);
  expect_snapshot(buffer, "manual_scroll");
  // An offset past the end is clamped to 40 rows minus 10 lines, 30, and stays manual.
  EXPECT_EQ(exit_side().scroll_offset, 30u);
  EXPECT_TRUE(exit_side().manual_scroll);
  // The focused row lies outside the window but stays in the grid.
  const FocusItem* focused = find_item(grid, 0x1100 + 2);
  ASSERT_NE(focused, nullptr);
  // Rows outside the window keep an empty area but stay focusable.
  EXPECT_EQ(focused->area, Rect{});

  app.focus = 0x1100 + 3;
  draw(12);
  EXPECT_FALSE(exit_side().manual_scroll);
  // Once the focus moves the manual offset is dropped; row 3, above the window, becomes the top
  // line, offset 3, not centred.
  EXPECT_EQ(exit_side().scroll_offset, 3u);
  // remembered_focus follows the new focus.
  EXPECT_EQ(exit_side().remembered_focus, 0x1100u + 3);
}

TEST_F(LocationPageTest, CountriesPastTheLimitAreDrawnButNotRegistered) {
  app.relay_rows = many_countries(300);
  exit_side().scroll_offset = 254;
  exit_side().manual_scroll = true;
  const Buffer buffer = draw(12);
  // With 300 rows and 10 lines the offset 254 is within range, so it is kept.
  EXPECT_EQ(exit_side().scroll_offset, 254u);
  EXPECT_EQ(row_text(buffer, 5).substr(0, 26), "   + ( ) Country c256     ");
  EXPECT_NE(find_item(grid, 0x1100 + 255), nullptr);
  std::size_t tree_items = 0;
  for (const app::ActionId id : ids_of(grid)) tree_items += id >= 0x1100 ? 1 : 0;
  // Only 256 tree rows, 0x1100 to 0x1100 + 255, are registered; the other 44 countries are drawn
  // only when scrolled into view.
  EXPECT_EQ(tree_items, 256u);
  // Regions only for the two shown countries below the limit (254, 255).
  const std::vector<ClickRegion> regions = {{{2, 3, 3, 1}, 0x1700 + 254},
                                            {{2, 4, 3, 1}, 0x1700 + 255}};
  EXPECT_EQ(grid.click_regions(), regions);
}

TEST_F(LocationPageTest, NarrowListHasNoExpanderRegions) {
  app.relay_rows = tui::testing::sample_rows();
  app.select_location.expand_country("de");
  // A 4-column area starting at column 0.
  const Rect area{0, 0, 4, 8};
  Buffer buffer(area);
  draw_select_location_page(PageBody{app, buffer, grid, area, area});
  // Countries fit their 3-column expander in the 4 columns, cities (indented by 2) do not.
  std::vector<app::ActionId> region_ids;
  for (const ClickRegion& region : grid.click_regions()) region_ids.push_back(region.id);
  // de is expanded, yet its cities get no region; only the three countries do.
  EXPECT_EQ(region_ids, (std::vector<app::ActionId>{0x1700, 0x1701, 0x1702}));
}

TEST_F(LocationPageTest, FilterPageStartingState) {
  app.focus = app::filter_action::ownership_any;
  const Buffer buffer = draw_filter();
  expect_snapshot(buffer, "filter_page");
  // Four ownership and All providers items, then 15 provider boxes from 0x2010 to 0x201E.
  std::vector<app::ActionId> expected = {0x2000, 0x2001, 0x2002, 0x2003};
  for (app::ActionId id = 0x2010; id <= 0x201E; ++id) expected.push_back(id);
  EXPECT_EQ(ids_of(grid), expected);
  // One row per item; ownership rows are tree-like, the boxes settings rows.
  EXPECT_EQ(grid.rows().size(), 20u);
  EXPECT_EQ(grid.rows()[0].front(), (FocusItem{0x2000, {0, 1, 30, 1}, FocusKind::TreeRow}));
  EXPECT_EQ(grid.rows()[3].front(), (FocusItem{0x2003, {0, 6, 30, 1}, FocusKind::SettingsRow}));
  EXPECT_EQ(grid.rows()[18].front(), (FocusItem{0x201E, {0, 21, 30, 1}, FocusKind::SettingsRow}));
}

TEST_F(LocationPageTest, FilterPageShowsTheChoices) {
  app.location_filter.ownership_filter = 2;
  app.location_filter.hidden_providers = {"Blix", "xtom"};
  const Buffer buffer = draw_filter();
  EXPECT_EQ(row_text(buffer, 1), "Any                        ( )");
  EXPECT_EQ(row_text(buffer, 3), "Rented only                (\u2022)");
  // All providers is unchecked while any provider is hidden.
  EXPECT_EQ(row_text(buffer, 6), "All providers              [ ]");
  EXPECT_EQ(row_text(buffer, 7), "100TB                      [x]");
  // Hidden providers show an empty box; the others show an x.
  EXPECT_EQ(row_text(buffer, 9), "Blix                       [ ]");
  EXPECT_EQ(row_text(buffer, 20), "xtom                       [ ]");
  EXPECT_EQ(row_text(buffer, 21), "Zenlayer                   [x]");
}

}  // namespace
}  // namespace orbelin::tui
