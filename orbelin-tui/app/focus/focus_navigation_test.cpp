/*
 * Table-driven tests of navigate over the Account sub-page grid from devices_frame, and of
 * repair_focus over grids with and without focusable items. Each case carries a name that
 * SCOPED_TRACE attaches to a failure.
 */
#include "orbelin-tui/app/focus/focus_navigation.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "orbelin-tui/app/focus/focus_test_support.hpp"

namespace orbelin::app {
namespace {

using testing::devices_frame;
using testing::devices_tab;
using testing::GridBuilder;
using testing::item;

// A short spelling of "no focus" or "no move" for the case tables.
constexpr std::optional<ActionId> none = std::nullopt;

TEST(FocusNavigation, TabHeadersNormalizeToTheCurrentTab) {
  // Checked at compile time. Ids 0..3 are tab headers and become the current tab; 4 and back_id
  // pass through unchanged.
  static_assert(normalize_tab_focus(0, 2) == 2);
  static_assert(normalize_tab_focus(3, 1) == 1);
  static_assert(normalize_tab_focus(4, 1) == 4);
  static_assert(normalize_tab_focus(back_id, 0) == back_id);
}

TEST(FocusNavigation, KeysOverASubPage) {
  // Rows: quit; tabs 0..3; back; list 100..102 (a section); buttons 20 21 22.
  const FocusGrid grid = devices_frame();
  using enum NavigationKey;
  struct Case {
    const char* name;
    std::optional<ActionId> focus;
    NavigationKey key;
    std::optional<ActionId> expected;
  };
  // devices_tab is tab 1, so any move that lands on a tab header by Up, Down or cycling expects 1.
  // For example, Up from the back item first reaches a header in its column and is then normalized
  // to 1.
  const Case cases[] = {
      {"up from a tab header reaches the quit item", 2u, Up, quit_id},
      {"down from the quit item lands on the current tab", quit_id, Down, devices_tab},
      {"up from the back item lands on the current tab", back_id, Up, devices_tab},
      {"down from the last tab keeps its column clamped", 3u, Down, back_id},
      {"left along the tabs is not normalized", 3u, Left, 2u},
      {"right from the last button", 22u, Right, none},
      {"down from the last row", 21u, Down, none},
      {"down out of the list", 102u, Down, 20u},
      {"up out of the list", 100u, Up, back_id},
      {"home inside the list", 101u, Home, 100u},
      {"home outside every section", 21u, Home, 100u},
      {"home with no focus", none, Home, 100u},
      {"home from an id no longer on screen", 999u, Home, 100u},
      {"end inside the list", 100u, End, 102u},
      {"end outside every section", 20u, End, 22u},
      {"end with no focus", none, End, 22u},
      {"page down inside the list", 100u, PageDown, 102u},
      {"page up inside the list", 102u, PageUp, 100u},
      {"page down outside sections goes to the last non-empty row", back_id, PageDown, 20u},
      {"page up outside sections goes to the top", 21u, PageUp, quit_id},
      {"tab from the list to the buttons", 101u, TabKey, 20u},
      {"tab from the last group to the tab row", 22u, TabKey, devices_tab},
      {"tab from the inert group to the back item", quit_id, TabKey, back_id},
      {"tab from the back item into the list", back_id, TabKey, 100u},
      {"back tab from the list to the back item", 100u, BackTabKey, back_id},
      {"back tab from a tab header keeps the column", 1u, BackTabKey, 21u},
      {"arrows need a focus", none, Down, none},
      {"tab needs a focus", none, TabKey, none},
      {"page down needs a focus", none, PageDown, none},
      {"an id no longer on screen does not move", 999u, Down, none},
  };
  // The same current tab is used for every case, so expected header ids are always devices_tab.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(navigate(grid, c.focus, c.key, devices_tab), c.expected);
  }
}

// With no sections there is nothing to cycle to, so both cycling keys report no move.
TEST(FocusNavigation, TabWithASingleGroupLeavesTheFocus) {
  const FocusGrid grid = GridBuilder{}.row({item(1)}).row({item(2)}).build();
  EXPECT_EQ(navigate(grid, 1u, NavigationKey::TabKey, 0), none);
  EXPECT_EQ(navigate(grid, 2u, NavigationKey::BackTabKey, 0), none);
}

TEST(FocusRepair, AfterAFrame) {
  using enum FocusKind;
  // frame_top registers only the quit item and the four tab headers, none of them focusable, which
  // drives repair_focus to its header fallback.
  GridBuilder top;
  testing::frame_top(top);
  const FocusGrid tabs_only = top.build();
  FocusGrid with_region = GridBuilder{}.row({item(1)}).build();
  // Id 77 is registered only as a click region over the same cell. Repair must not keep it and
  // falls back to the first focusable item, 1.
  with_region.push_region({0, 0, 1, 1}, 77);

  struct Case {
    const char* name;
    FocusGrid grid;
    std::optional<ActionId> focus;
    ActionId current_tab;
    std::optional<ActionId> expected;
  };
  // Each case takes a fresh grid by value. The "no such header" case passes tab 0, which that grid
  // lacks, so the first item, quit, wins.
  const Case cases[] = {
      {"a focus still on screen stays", devices_frame(), 21u, devices_tab, 21u},
      {"the quit item keeps the focus too", devices_frame(), quit_id, devices_tab, quit_id},
      {"a vanished focus goes to the first focusable item", devices_frame(), 999u, devices_tab,
       100u},
      {"no focus goes to the first focusable item", devices_frame(), none, devices_tab, 100u},
      {"no focusable item: the current tab's header", tabs_only, 120u, tab_settings_id,
       tab_settings_id},
      {"a region's id is not an item", with_region, 77u, 0, 1u},
      {"no focusable item and no such header: the first item",
       GridBuilder{}.row({item(quit_id, Quit)}).row({item(back_id, Back)}).build(), 5u, 0, quit_id},
      {"a frame with no items clears the focus", FocusGrid{}, 100u, devices_tab, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(repair_focus(c.grid, c.focus, c.current_tab), c.expected);
  }
}

// The empty grid of a too-small frame drops the focus. When the frame grows back, the old 101 is
// gone and the first focusable item, 100, is picked.
TEST(FocusRepair, TooSmallFrameThenANormalOne) {
  // The terminal shrinks below the smallest size and grows again.
  std::optional<ActionId> focus = 101u;
  focus = repair_focus(FocusGrid{}, focus, devices_tab);
  EXPECT_EQ(focus, none);
  focus = repair_focus(devices_frame(), focus, devices_tab);
  EXPECT_EQ(focus, 100u);
}

}  // namespace
}  // namespace orbelin::app
