/*
 * Checks the breadcrumb chains across tabs, the tab bar's layout, styles and focus rows, and the
 * sub-page header's back button and centred breadcrumb, against literal buffers and focus rows.
 */
#include "orbelin-tui/app/frame/tab_bar.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "orbelin-tui/tui/widgets/focus_item_printing.hpp"
#include "platform/tui/snapshot.hpp"

namespace orbelin::tui {
namespace {

using app::FocusItem;
using app::FocusKind;
using app::Page;
using toolkit::Color;
using toolkit::Modifier;
using toolkit::Rect;

TEST(Breadcrumb, RunsFromTheTabsRootPageDownToThePage) {
  struct Case {
    Page page;
    std::vector<Page> expected;
  };
  // Covers two- and three-level chains under three different tabs.
  const Case cases[] = {
      {Page::Filter, {Page::Status, Page::SelectLocation, Page::Filter}},
      {Page::Devices, {Page::Account, Page::Devices}},
      {Page::DnsContentBlockers, {Page::Settings, Page::Vpn, Page::DnsContentBlockers}},
      {Page::ServerIpOverrides, {Page::Settings, Page::Vpn, Page::ServerIpOverrides}},
      {Page::ApiAccess, {Page::Settings, Page::ApiAccess}},
      {Page::Zemra, {Page::Settings, Page::Zemra}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(app::title(c.page));
    EXPECT_EQ(breadcrumb(c.page), c.expected);
  }
}

TEST(TabBar, UnderlinesTheHoldingTabAndColoursTheFocusedOne) {
  toolkit::Buffer buffer({0, 0, 46, 1});
  app::FocusGrid grid;
  draw_tab_bar(buffer, {0, 0, 46, 1}, Page::Logs, app::tab_account_id, grid);

  // The bar is 44 wide, so a 46-cell row leaves one extra space at each end and "[Status]" starts
  // at 2.
  toolkit::Buffer expected =
      toolkit::buffer_from_rows({"  [Status] • [Account] • [Settings] • [Logs]  "});
  // Only the focused Account label is yellow; Logs, which holds the current page, is only
  // underlined.
  expected.set_style({13, 0, 9, 1}, toolkit::fg(Color::yellow));
  expected.set_style({38, 0, 6, 1}, toolkit::add_modifier(Modifier::underlined));
  EXPECT_TRUE(toolkit::buffers_equal(buffer, expected));

  // The trailing empty row is the one draw_tab_bar opens after the tabs.
  const std::vector<std::vector<FocusItem>> expected_rows = {
      {{0, {2, 0, 8, 1}, FocusKind::TabHeader},
       {1, {13, 0, 9, 1}, FocusKind::TabHeader},
       {2, {25, 0, 10, 1}, FocusKind::TabHeader},
       {3, {38, 0, 6, 1}, FocusKind::TabHeader}},
      {}};
  EXPECT_EQ(grid.rows(), expected_rows);
}

// With the row exactly 44 wide the bar starts at 0. "[Status]" sits at 1, the separator at 10,
// padding at 11, and Account's "[" at 12.
TEST(TabBar, TheFocusedHoldingTabIsBothYellowAndUnderlined) {
  toolkit::Buffer buffer({0, 0, 44, 1});
  app::FocusGrid grid;
  draw_tab_bar(buffer, {0, 0, 44, 1}, Page::Devices, app::tab_account_id, grid);
  EXPECT_EQ(buffer.at(12, 0).fg, Color::yellow);
  EXPECT_EQ(buffer.at(12, 0).modifiers, Modifier::underlined);
  EXPECT_EQ(buffer.at(11, 0).fg, Color{});  // the padding stays plain
  EXPECT_EQ(buffer.at(11, 0).modifiers, Modifier::none);
}

TEST(SubPageHeader, BackButtonThenCentredBreadcrumbWithTheLastNameUnderlined) {
  toolkit::Buffer buffer({0, 0, 30, 1});
  app::FocusGrid grid;
  draw_sub_page_header(buffer, {0, 0, 30, 1}, Page::Devices, app::back_id, grid);

  // The breadcrumb cell starts at 4 and is 26 wide, so the 17-wide text starts at 8 and "Devices"
  // at 18.
  toolkit::Buffer expected = toolkit::buffer_from_rows({"[<]     Account > Devices     "});
  expected.set_style({0, 0, 3, 1}, toolkit::fg(Color::yellow));
  expected.set_style({18, 0, 7, 1}, toolkit::add_modifier(Modifier::underlined));
  EXPECT_TRUE(toolkit::buffers_equal(buffer, expected));
  const std::vector<std::vector<FocusItem>> expected_rows = {
      {{app::back_id, {0, 0, 3, 1}, FocusKind::Back}}, {}};
  EXPECT_EQ(grid.rows(), expected_rows);
}

}  // namespace
}  // namespace orbelin::tui
