// The settings pages drawn headless: snapshots of every page, and the items each registers.
#include "orbelin-tui/tui/settings/settings_pages.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orbelin-tui/app/focus/focus_test_support.hpp"
#include "orbelin-tui/app/frame/frame.hpp"
#include "orbelin-tui/app/location/settings_fixture.hpp"
#include "orbelin-tui/tui/settings/settings_test_support.hpp"
#include "orbelin-tui/tui/settings/vpn_page.hpp"
#include "orbelin-tui/tui/status_page/status_test_support.hpp"
#include "orbelin-tui/tui/widgets/focus_item_printing.hpp"
#include "platform/tui/snapshot.hpp"

namespace orbelin::tui::settings {
namespace {

using app::ActionId;
using app::FocusItem;
using app::FocusKind;
using app::Page;
using app::testing::grid_ids;
using testing::expect_snapshot;
using toolkit::Buffer;
using toolkit::Color;
using toolkit::Rect;
namespace states = status::testing;

// The content area of a 50 x 36 frame: 46 columns, 29 rows on a root page and 28 on a
// sub-page (which has the header row).
constexpr Rect root_area{0, 0, 46, 29};
// One row shorter than the root area, because a sub-page has the header row.
constexpr Rect sub_page_area{0, 0, 46, 28};

// Every toggle on, multihop and ZEMRA on with "Direct only", custom DNS with one server.
types::Settings full_settings() {
  types::Settings s =
      app::testing::settings_with(app::testing::Location::only(app::testing::city("se", "got")),
                                  app::testing::Location::only(app::testing::country("de")), true);
  s.auto_connect = true;
  s.allow_lan = true;
  s.tunnel_options.enable_ipv6 = true;
  s.tunnel_options.mtu = 1380;
  // ZEMRA is on with multihop entry disallowed, so both zemra_on and zemra_direct_only are true.
  s.tunnel_options.zemra = {.enabled = true, .allow_multihop_entry = false};
  s.tunnel_options.dns_options.state = types::DnsState::Custom;
  // The literal is a valid address, so value() always has a result.
  s.tunnel_options.dns_options.custom_options.addresses = {net::IpAddr::parse("9.9.9.9").value()};
  s.split_tunnel_enabled = true;
  return s;
}

using SettingsPagesTest = testing::PageTest;

// With nothing loaded, the root registers six single-item rows: the five links (64–68) and quit
// (69). The info rows add none.
TEST_F(SettingsPagesTest, RootWithNothingLoaded) {
  show(Page::Settings);
  expect_snapshot(draw(root_area), "root_nothing_loaded");
  EXPECT_EQ(grid_ids(grid),
            (std::vector<std::vector<ActionId>>{{64}, {65}, {66}, {67}, {68}, {69}}));
}

// Focus 69 is the quit button, per the grid order above, and a connected tunnel makes its label
// "Disconnect & quit".
TEST_F(SettingsPagesTest, RootConnectedWithZemraAndMultihop) {
  show(Page::Settings);
  app.settings = full_settings();
  app.tunnel_state = states::connected();
  app.daemon_version = "2026.5";
  app.focus = 69;
  expect_snapshot(draw(root_area), "root_connected");
}

// Only the missing state and Disconnected give "Quit".
TEST_F(SettingsPagesTest, TheQuitButtonNamesTheDisconnectWhileATunnelIsUp) {
  struct Case {
    const char* name;
    std::optional<tunnel::TunnelState> state;
    std::string_view label;
  };
  // clang-format off
  const Case cases[] = {
      {"no state yet", std::nullopt, "Quit"},
      {"disconnected", states::disconnected(), "Quit"},
      {"connecting", states::connecting(), "Disconnect & quit"},
      {"connected", states::connected(), "Disconnect & quit"},
      {"disconnecting", states::disconnecting(), "Disconnect & quit"},
      {"error", states::error_state(false), "Disconnect & quit"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(quit_label(c.state), c.label);
  }
}

TEST_F(SettingsPagesTest, ZemraHelpPagesKeepTheRowsBelowInPlace) {
  show(Page::Zemra);
  app.settings = full_settings();
  const Buffer first = draw(sub_page_area);
  expect_snapshot(first, "zemra_page_1");
  // The pager row is copied before the redraw, because drawing again refills the grid.
  const std::vector<FocusItem> first_pager = grid.rows()[0];
  const auto first_rows = grid_ids(grid);

  // Switches to the second help page and focuses its "<" button (98).
  app.zemra_help_page = 1;
  app.focus = 98;
  const Buffer second = draw(sub_page_area);
  expect_snapshot(second, "zemra_page_2");
  const std::vector<FocusItem> second_pager = grid.rows()[0];

  // Page 1 has only ">" (99), page 2 only "<" (98); the status and Direct only rows follow.
  EXPECT_EQ(first_rows, (std::vector<std::vector<ActionId>>{{99}, {96}, {97}}));
  EXPECT_EQ(grid_ids(grid), (std::vector<std::vector<ActionId>>{{98}, {96}, {97}}));
  // The pager keeps its y on both pages.
  EXPECT_EQ(first_pager[0].area.y, second_pager[0].area.y);
  // Every row from the pager down, except the pager row itself, must read the same on both pages.
  // This shows the help height did not change.
  for (std::uint16_t y = first_pager[0].area.y; y < sub_page_area.height; ++y) {
    if (y == first_pager[0].area.y) continue;
    EXPECT_EQ(row_text(first, y), row_text(second, y)) << y;
  }
}

TEST_F(SettingsPagesTest, ZemraAndMultihopWithoutSettingsAreOff) {
  show(Page::Zemra);
  Buffer zemra = draw(sub_page_area);
  EXPECT_NE(toolkit::rows_text(zemra).find("Status: Off"), std::string::npos);
  EXPECT_NE(toolkit::rows_text(zemra).find("Direct only: Off"), std::string::npos);
  // The page stack is emptied before show(Page::Multihop), so that page is drawn.
  app.page_stack.clear();
  show(Page::Multihop);
  expect_snapshot(draw(sub_page_area), "multihop_nothing_loaded");
}

// With custom tunnel settings, multihop_on is false, so the page shows Off with an empty check box
// and only the toggle (80) in the grid.
TEST_F(SettingsPagesTest, MultihopWithACustomTunnelEndpointIsOff) {
  show(Page::Multihop);
  app.settings = app::testing::custom_tunnel_settings();
  app.focus = 80;
  const Buffer buffer = draw(sub_page_area);
  EXPECT_NE(toolkit::rows_text(buffer).find("Status: Off"), std::string::npos);
  EXPECT_NE(toolkit::rows_text(buffer).find("[ ]"), std::string::npos);
  EXPECT_EQ(grid_ids(grid), (std::vector<std::vector<ActionId>>{{80}}));
}

// Without settings or PIDs the grid holds only the status (124) and "Add PID" (126). Two PIDs add
// their Remove buttons (258, 259) in rows of their own between them.
TEST_F(SettingsPagesTest, SplitTunnelingShowsTheDaemonsFlagAndTheProcesses) {
  show(Page::SplitTunneling);
  expect_snapshot(draw(sub_page_area), "split_tunneling_nothing_loaded");
  EXPECT_EQ(grid_ids(grid), (std::vector<std::vector<ActionId>>{{124}, {126}}));

  app.settings = full_settings();
  app.split_tunnel_pids = std::vector<std::int32_t>{4242, 17};
  app.focus = 259;
  expect_snapshot(draw(sub_page_area), "split_tunneling_two_processes");
  EXPECT_EQ(grid_ids(grid), (std::vector<std::vector<ActionId>>{{124}, {258}, {259}, {126}}));
}

// Forty PIDs (1000–1039) in a 60-row area, so every list row fits.
TEST_F(SettingsPagesTest, OnlyTheFirstThirtyTwoProcessesHaveARemoveButton) {
  show(Page::SplitTunneling);
  app.split_tunnel_pids.emplace();
  for (std::int32_t pid = 1000; pid < 1040; ++pid) app.split_tunnel_pids->push_back(pid);
  const Buffer buffer = draw(Rect{0, 0, 46, 60});
  std::vector<std::vector<ActionId>> expected{{124}};
  for (ActionId id = 258; id <= 289; ++id) expected.push_back({id});
  expected.push_back({126});
  EXPECT_EQ(grid_ids(grid), expected);
  // Row 0 is the status, so rows 1–32 are the Remove buttons and row 32 belongs to PID 1031, the
  // 32nd PID.
  const FocusItem last_remove = grid.rows()[32][0];
  // 46 − 9 gives a 37-column text width, and one gap column puts the button at x 38.
  EXPECT_EQ(last_remove.area, (Rect{38, last_remove.area.y, 8, 1}));
  EXPECT_EQ(row_text(buffer, last_remove.area.y), "    1031                              [Remove]");
  // PID 1032 is past the last Remove id, so its row is plain padded text.
  EXPECT_EQ(row_text(buffer, static_cast<std::uint16_t>(last_remove.area.y + 1)),
            "    1032                                      ");
}

// Grid rows hold one or two ids. The expected table records which item comes first in each pair.
TEST_F(SettingsPagesTest, VpnPageWithNothingLoaded) {
  show(Page::Vpn);
  const Buffer buffer = draw(sub_page_area);
  expect_snapshot(buffer, "vpn_nothing_loaded");
  // A toggle's check box comes before its "Info" button; the kill switch has its pair the
  // other way round.
  const std::vector<std::vector<ActionId>> expected = {
      {123},      {112, 127}, {113}, {114}, {115, 128}, {129, 116}, {117, 130}, {118},
      {119, 131}, {120},      {132}, {133}, {134},      {121},      {122}};
  EXPECT_EQ(grid_ids(grid), expected);
}

TEST_F(SettingsPagesTest, VpnPageWithFullSettingsAndTheMtuBeingEdited) {
  show(Page::Vpn);
  app.settings = full_settings();
  app.focus = 121;
  // The typed text 1400 differs from the held MTU of 1380.
  app.mtu_input.set_mtu_text(1400);
  expect_snapshot(draw(sub_page_area), "vpn_full_mtu_focused");
  // While the field is focused the typed text stays; once it is not, the held MTU returns.
  EXPECT_EQ(app.mtu_input.mtu_text(), "1400");
  // Moving focus off the field and redrawing puts the held MTU back into the text.
  app.focus = 122;
  (void)draw(sub_page_area);
  EXPECT_EQ(app.mtu_input.mtu_text(), "1380");
}

// Covers the field with and without text, focused or not: the styles of each column and the single
// TextField focus item.
TEST(MtuRow, TheFourStatesOfTheField) {
  const toolkit::Style white = toolkit::fg(Color::white);
  const toolkit::Style yellow = toolkit::fg(Color::yellow);
  const toolkit::Style grey = toolkit::fg(Color::dark_grey);
  const toolkit::Style field_bg = toolkit::bg(mtu_field_background);
  struct Case {
    const char* name;
    std::string_view text;
    Focus focus;
    const char* row;
    // Styles laid over the field's background, from the field's first column.
    std::vector<std::pair<std::uint16_t, toolkit::Style>> styles;
    std::uint16_t field_x;
  };
  // clang-format off
  const Case cases[] = {
      {"text, not focused", "1400", std::nullopt, "MTU      [1400   ]", {{0, white}, {1, white}, {2, white}, {3, white}, {4, white}, {8, white}}, 9},
      {"text, focused", "1400", 121, "MTU      [1400█  ]", {{0, yellow}, {1, yellow}, {2, yellow}, {3, yellow}, {4, yellow}, {5, yellow}, {8, yellow}}, 9},
      {"empty, not focused", "", std::nullopt, "MTU      [Default]", {{0, white}, {1, grey}, {2, grey}, {3, grey}, {4, grey}, {5, grey}, {6, grey}, {7, grey}, {8, white}}, 9},
      {"empty, focused", "", 121, "MTU      [Default]",
       {{0, yellow}, {1, toolkit::fg(mtu_field_background).with_bg(Color::yellow)}, {2, grey}, {3, grey}, {4, grey}, {5, grey}, {6, grey}, {7, grey}, {8, yellow}}, 9},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 18 columns: the "MTU" label padded to column 9, then the 9-column field.
    Buffer buffer({0, 0, 18, 1});
    app::FocusGrid grid;
    render_mtu_row(buffer, buffer.area(), "MTU", c.text, "Default", 121, c.focus, grid);
    Buffer expected = toolkit::buffer_from_rows({c.row});
    // Lays the field background over all 9 columns, then each case's per-column styles on top.
    expected.set_style({c.field_x, 0, 9, 1}, field_bg);
    for (const auto& [offset, style] : c.styles) {
      expected.set_style({static_cast<std::uint16_t>(c.field_x + offset), 0, 1, 1}, style);
    }
    EXPECT_TRUE(toolkit::buffers_equal(buffer, expected));
    // Besides the field's TextField row, the grid ends with an empty row.
    EXPECT_EQ(grid.rows(), (std::vector<std::vector<FocusItem>>{
                               {{121, {9, 0, 9, 1}, FocusKind::TextField}}, {}}));
  }
}

// In a 20-column row the field keeps its width of 9 and sits at x 11. Inside the brackets, 7
// columns hold the four digits, the cursor and two spaces.
TEST(MtuRow, AFourDigitEntryWithTheCursorIsSevenColumnsInside) {
  Buffer buffer({0, 0, 20, 1});
  app::FocusGrid grid;
  render_mtu_row(buffer, buffer.area(), "MTU", "1400", "Default", 121, 121, grid);
  EXPECT_EQ(grid.rows()[0][0].area, (Rect{11, 0, 9, 1}));
  EXPECT_EQ(row_text(buffer, 0), "MTU        [1400█  ]");
}

// The VPN page in the program's frame: while the MTU entry differs from the held MTU the
// footer offers "Esc" to abort it.
TEST(VpnPageInTheFrame, TheFooterOffersAbortWhileTheMtuIsEdited) {
  // Draws the whole frame, not only the page body, so the footer is included.
  app::App app;
  app.switch_tab(app::kSettingsTab);
  app.push_page(Page::Vpn);
  app.settings = full_settings();
  app.focus = 121;
  // A text of 14 differs from the held 1380, so mtu_input_changed() is true.
  app.mtu_input.set_mtu_text(14);
  PageDrawers pages;
  register_settings_pages(pages);
  const Rect terminal{0, 0, 50, 36};
  Buffer buffer(terminal);
  app::FocusGrid grid;
  // The frame finds the VPN page's drawer through the pages table registered above.
  draw(
      DrawContext{
          .app = app, .grid = grid, .mtu_input_changed = app.mtu_input_changed(), .pages = &pages},
      buffer, terminal);
  expect_snapshot(buffer, "vpn_frame_mtu_edited");
  // In a 36-row terminal, rows 33 and 34 are the footer rows that carry the "Esc" key and its
  // "Abort" action.
  EXPECT_NE(row_text(buffer, 33).find("Esc"), std::string::npos);
  EXPECT_NE(row_text(buffer, 34).find("Abort"), std::string::npos);
}

}  // namespace
}  // namespace orbelin::tui::settings
