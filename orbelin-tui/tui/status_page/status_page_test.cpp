/*
 * Drives the Status page through draw_status_page_at with a fixture App in each tunnel state. It
 * checks the drawn buffer against text snapshots, reads single rows of it, and inspects the focus
 * grid the draw fills. Each test first sets fields of `app` (tunnel state, settings, account,
 * focus, details_shown, status) and only then calls draw or draw_in, which clear `grid` so it
 * holds just the latest draw. Globe cells are blanked before each snapshot comparison, so the
 * snapshots follow the page layout and not the map. The last test reaches the page through the
 * frame's own draw, with the page registered as a drawer.
 */
#include "orbelin-tui/tui/status_page/status_page.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "orbelin-tui/app/focus/focus_test_support.hpp"
#include "orbelin-tui/app/frame/frame.hpp"
#include "orbelin-tui/app/location/settings_fixture.hpp"
#include "orbelin-tui/tui/status_page/status_test_support.hpp"
#include "orbelin-tui/tui/widgets/focus_item_printing.hpp"
#include "platform/tui/snapshot.hpp"

namespace orbelin::tui {
namespace {

using namespace status::testing;
using app::ActionId;
using app::FocusItem;
using app::FocusKind;
using app::OperationId;
using app::OperationStatus;
using app::testing::grid_ids;
using toolkit::Buffer;
using toolkit::Color;
using toolkit::Rect;
using F = tunnel::FeatureIndicator;
using Location = app::testing::Location;
using namespace std::chrono_literals;

// The foreground colours that mark globe cells. blank_globe and has_globe_cells recognise the
// globe only by these two values, so a change to the globe's colours must be matched here.
constexpr Color coast_color = Color::indexed(74);
constexpr Color land_color = Color::indexed(28);

// The globe's own drawing depends on the world geometry; snapshots blank it and keep only
// the backgrounds (the location marker) so they show the page, not the map.
void blank_globe(Buffer& buffer) {
  // The loops run from area.y to bottom() and from area.x to right(), so a buffer whose area is
  // offset from the origin is still walked in its own coordinates.
  const Rect area = buffer.area();
  for (std::uint16_t y = area.y; y < area.bottom(); ++y) {
    for (std::uint16_t x = area.x; x < area.right(); ++x) {
      const toolkit::Cell& cell = buffer.at(x, y);
      // Only the foreground is tested. A cell coloured by its background alone, such as the
      // location marker, is left as drawn.
      if (cell.fg == coast_color || cell.fg == land_color) {
        buffer.set_string(x, y, " ", toolkit::fg(Color{}));
      }
    }
  }
}

// Stops at the first coast or land cell. NoTunnelStateYet uses it because its snapshot can no
// longer show that the globe was drawn.
bool has_globe_cells(const Buffer& buffer) {
  for (const toolkit::Cell& cell : buffer.cells()) {
    if (cell.fg == coast_color || cell.fg == land_color) return true;
  }
  return false;
}

// Compares with snapshots/<name>.txt; ORBELIN_UPDATE_SNAPSHOTS=1 rewrites the file instead.
void expect_snapshot(Buffer buffer, const std::string& name) {
  // The buffer is taken by value, so this blanking does not reach the caller's copy.
  // NoTunnelStateYet still finds globe cells in its own buffer after the snapshot check.
  blank_globe(buffer);
  // The path is the ORBELIN_STATUS_SNAPSHOTS directory, "/", the name and ".txt".
  EXPECT_TRUE(toolkit::matches_snapshot_file(buffer, std::string(ORBELIN_STATUS_SNAPSHOTS) + "/" + name + ".txt"));
}

// The content row of a 50 x 36 frame, moved to the origin: 48 x 29, the page inside it
// one column in from each side.
constexpr Rect full_row{0, 0, 48, 29};

class StatusPageTest : public ::testing::Test {
 protected:
  // The camera starts at `start` (10 s), while `clocks` reads 100 s, so the globe counts as at
  // rest when a test draws.
  StatusPageTest() {
    // At rest on the whole globe.
    app.globe_camera = {start, globe::whole_globe, globe::whole_globe};
  }

  Buffer draw(Rect content_row = full_row) {
    // Rows at least 3 columns wide lose one column on each side: the 48-column full_row becomes a
    // 46-column page starting at column 1, which is why row checks below read from substr(1, …).
    // Narrower rows pass through unchanged, so the tiny sizes in TinyAndEmptyAreasDrawWithoutFault
    // reach the page as given.
    const Rect area = content_row.width >= 3 ? content_row.shrink(1, 0) : content_row;
    return draw_in(content_row, area);
  }

  Buffer draw_in(Rect content_row, Rect area) {
    Buffer buffer(content_row);
    // The grid is reset before every draw. ButtonIdsPerState draws six times in one fixture and
    // relies on seeing only the last draw's buttons.
    grid = app::FocusGrid{};
    // The buffer covers the whole content row while the page draws into `area`.
    // GlobeSpansTheContentRowAndMarksTheLocation sets the two apart.
    draw_status_page_at(PageBody{app, buffer, grid, area, content_row}, clocks);
    return buffer;
  }

  void log_in() {
    app.account.device_state = logged_in_as("cosmic otter");
    // The expiry is 30 days and 5 s after now_seconds. Against the wall clock 0.3 s past
    // now_seconds, time_left_line counts 2,592,004 whole seconds, which is 30 days.
    app.account.account_data = account_expiring(now_seconds + 30 * 86'400 + 5);
  }

  void set_settings(bool lockdown) {
    app.settings = app::testing::settings_with(Location::only(app::testing::city("se", "got")));
    // Selects the Gothenburg city constraint, so the selected-location text comes from these
    // settings whenever the location has no hostname.
    app.settings->lockdown_mode = lockdown;
  }

  // Shared by the wall clock in `clocks` and by log_in's expiry, so the time-left text stays fixed
  // across runs.
  static constexpr std::int64_t now_seconds = 1'750'000'000;
  const globe::Instant start = globe::Instant{} + 10s;
  // Spinner frame 3 (U+2838).
  StatusClocks clocks{globe::Instant{} + 100s, wall_at(now_seconds, 300'000'000)};
  app::App app;
  app::FocusGrid grid;
};

TEST_F(StatusPageTest, NoTunnelStateYet) {
  const Buffer buffer = draw();
  expect_snapshot(buffer, "no_state");
  const std::vector<std::vector<FocusItem>> expected = {
      {{app::status_switch_location_id, {15, 27, 17, 1}, FocusKind::Button}},
      {{app::status_main_button_id, {19, 28, 9, 1}, FocusKind::Button}},
  };
  // All rows but the last are compared. The last row is checked on its own to be empty. Both
  // columns equal 1 + (46 − width) / 2 (15 for width 17, 19 for width 9), so each button sits
  // centred in the page.
  EXPECT_EQ(std::vector<std::vector<FocusItem>>(grid.rows().begin(), grid.rows().end() - 1),
            expected);
  EXPECT_TRUE(grid.rows().back().empty());
  EXPECT_TRUE(has_globe_cells(buffer));
}

TEST_F(StatusPageTest, DisconnectedLoggedInWithLocation) {
  log_in();
  set_settings(false);
  app.tunnel_state = disconnected(home());
  app.focus = app::status_main_button_id;
  expect_snapshot(draw(), "disconnected");
}

TEST_F(StatusPageTest, DisconnectedWithLockdownShowsTheBlockAboveTheGlobe) {
  set_settings(true);
  // The second argument marks the disconnected state as locked down. The settings set just above
  // also turn lockdown mode on.
  app.tunnel_state = disconnected(home(), true);
  const Buffer buffer = draw();
  expect_snapshot(buffer, "disconnected_lockdown");
  // 22 bytes: a space, the 3-byte UTF-8 bullet, a space and the 17 characters of "BLOCKING
  // INTERNET".
  EXPECT_EQ(row_text(buffer, 3).substr(0, 22), " \u25CF BLOCKING INTERNET");
}

TEST_F(StatusPageTest, LockdownBlockNeedsSettings) {
  // Lockdown is flagged in the tunnel state but `app.settings` stays empty. Every row is searched,
  // and the row number goes into the failure message.
  app.tunnel_state = disconnected(home(), true);
  const Buffer buffer = draw();
  for (std::uint16_t y = 0; y < buffer.area().height; ++y) {
    EXPECT_EQ(row_text(buffer, y).find("BLOCKING"), std::string::npos) << "row " << y;
  }
}

TEST_F(StatusPageTest, ConnectingWithSpinners) {
  set_settings(false);
  app.tunnel_state = connecting();
  app.status = OperationStatus{OperationStatus::Running{OperationId::Connect}};
  app.focus = app::status_switch_location_id;
  expect_snapshot(draw(), "connecting");
}

TEST_F(StatusPageTest, ConnectedWithFeatureTagsCut) {
  log_in();
  set_settings(false);
  app.tunnel_state =
      connected(gothenburg(), features({F::Zemra, F::Multihop, F::CustomDns, F::LanSharing,
                                        F::Quic}));
  app.focus = app::status_details_id;
  expect_snapshot(draw(), "connected");
  // Adds a first row of its own above the two rows seen in the other states; ButtonIdsPerState
  // shows the same layout for a plain connected state.
  EXPECT_EQ(grid_ids(grid), (std::vector<std::vector<ActionId>>{{16}, {17, 18}, {19}}));
}

TEST_F(StatusPageTest, ConnectedWithDetailsShown) {
  log_in();
  set_settings(false);
  tunnel::GeoIpLocation location = gothenburg();
  // With an entry hostname set, the selected-location line reads "se-got-wg-001 via
  // de-fra-wg-002".
  location.entry_hostname = "de-fra-wg-002";
  app.tunnel_state = connected(location, features({F::Zemra, F::Multihop, F::CustomDns,
                                                   F::LanSharing, F::Quic}));
  app.details_shown = true;
  app.focus = app::status_reconnect_id;
  expect_snapshot(draw(), "connected_details");
}

TEST_F(StatusPageTest, ConnectedWithoutFeaturesKeepsAnEmptyTagLine) {
  app.tunnel_state = connected();
  const Buffer buffer = draw();
  // The two state lines, then the empty tag line, end the state area above the buttons.
  EXPECT_EQ(row_text(buffer, 23).substr(1, 18), "Gothenburg, Sweden");
  EXPECT_EQ(row_text(buffer, 24).substr(1, 13), "se-got-wg-001");
  // No features still leaves one empty line, because tag_lines returns a single empty string for
  // no tags.
  EXPECT_EQ(row_text(buffer, 25), std::string(48, ' '));
  EXPECT_EQ(row_text(buffer, 22).substr(1, 9), "CONNECTED");
}

TEST_F(StatusPageTest, Disconnecting) {
  app.tunnel_state = disconnecting();
  app.status = OperationStatus{OperationStatus::Running{OperationId::Disconnect}};
  expect_snapshot(draw(), "disconnecting");
}

TEST_F(StatusPageTest, ErrorStateBlockedByLockdown) {
  set_settings(true);
  app.tunnel_state = error_state(true);
  app.focus = app::status_main_button_id;
  expect_snapshot(draw(), "error");
  EXPECT_EQ(grid_ids(grid), (std::vector<std::vector<ActionId>>{{17, 18}, {19}}));
}

TEST_F(StatusPageTest, ReconnectRunningWhileDisconnected) {
  app.tunnel_state = disconnected(home());
  app.status = OperationStatus{OperationStatus::Running{OperationId::Reconnect}};
  const Buffer buffer = draw();
  expect_snapshot(buffer, "reconnecting");
  const std::vector<FocusItem> expected = {
      {app::status_switch_location_id, {4, 27, 17, 1}, FocusKind::Button},
      {app::status_reconnect_id, {31, 27, 13, 1}, FocusKind::Button},
  };
  EXPECT_EQ(grid.rows()[0], expected);
  EXPECT_EQ(grid.rows()[1],
            (std::vector<FocusItem>{{app::status_main_button_id, {18, 28, 11, 1}, FocusKind::Button}}));
}

TEST_F(StatusPageTest, DetailsShownWhileDisconnectedDropTheIndent) {
  app.tunnel_state = disconnected();
  app.details_shown = true;
  const Buffer buffer = draw();
  EXPECT_EQ(row_text(buffer, 23).substr(1, 12), "DISCONNECTED");
  // The details lines hold the 4-space-indented "(no active endpoint)". Row 25 shows it at the
  // page's first column, one column in from the content row.
  EXPECT_EQ(row_text(buffer, 24), std::string(48, ' '));
  EXPECT_EQ(row_text(buffer, 25).substr(0, 21), " (no active endpoint)");
}

TEST_F(StatusPageTest, ButtonIdsPerState) {
  struct Case {
    const char* name;
    std::optional<tunnel::TunnelState> state;
    std::vector<std::vector<ActionId>> ids;
  };
  const Case cases[] = {
      {"none", std::nullopt, {{17}, {19}}},
      {"disconnected", disconnected(), {{17}, {19}}},
      {"connecting", connecting(), {{17}, {19}}},
      {"disconnecting", disconnecting(), {{17}, {19}}},
      {"connected", connected(), {{16}, {17, 18}, {19}}},
      {"error", error_state(false), {{17, 18}, {19}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app.tunnel_state = c.state;
    static_cast<void>(draw());
    EXPECT_EQ(grid_ids(grid), c.ids);
  }
}

TEST_F(StatusPageTest, NarrowArea) {
  log_in();
  set_settings(false);
  app.tunnel_state = connected(gothenburg(), features({F::Multihop, F::Quic, F::Lwo}));
  // A 14-column row becomes a 12-column page from column 1, so its right edge is column 13, the
  // bound checked below.
  const Buffer buffer = draw({0, 0, 14, 12});
  expect_snapshot(buffer, "narrow");
  // Every drawn button is registered, cut to the row's width; the reconnect button beside
  // "Switch location" gets no column, so it takes no key or click either.
  EXPECT_EQ(grid_ids(grid), (std::vector<std::vector<ActionId>>{{16}, {17}, {19}}));
  for (const auto& row : grid.rows()) {
    for (const FocusItem& item : row) EXPECT_LE(item.area.right(), 13) << item.id;
  }
}

TEST_F(StatusPageTest, TinyAndEmptyAreasDrawWithoutFault) {
  app.tunnel_state = connected(gothenburg(), features({F::Multihop, F::Quic, F::Lwo}));
  app.details_shown = true;
  // Covers a 3-wide row shrunk to one column, 1×1 and 0×0 rows drawn unshrunk, and a 20×2 row
  // offset from the origin. Passing means no crash or failed check inside the draw.
  for (const Rect row : {Rect{0, 0, 3, 4}, Rect{0, 0, 1, 1}, Rect{0, 0, 0, 0}, Rect{5, 5, 20, 2}}) {
    SCOPED_TRACE(testing::Message() << row.width << "x" << row.height);
    static_cast<void>(draw(row));
  }
}

TEST_F(StatusPageTest, GlobeSpansTheContentRowAndMarksTheLocation) {
  tunnel::GeoIpLocation at_origin = gothenburg();
  at_origin.latitude = 0.0;
  at_origin.longitude = 0.0;
  app.tunnel_state = connected(at_origin);
  // A content row set off from the page, so the globe's columns tell which one it used.
  const Rect content_row{0, 0, 40, 29};
  // The page covers columns 20 to 39 of the 40-column row.
  const Rect page{20, 0, 20, 29};
  const Buffer buffer = draw_in(content_row, page);
  // The globe area is rows 3 to 20 (18 rows); the point at (0, 0) is its middle cell.
  const toolkit::Cell& marker = buffer.at(20, 3 + 18 / 2);
  EXPECT_EQ(marker.bg, Color::green);
  std::size_t marked = 0;
  for (const toolkit::Cell& cell : buffer.cells()) marked += cell.bg == Color::green ? 1 : 0;
  // Exactly one green cell: the marker is a single cell.
  EXPECT_EQ(marked, 1u);
}

TEST_F(StatusPageTest, NonFiniteLocationShowsTextButNoMarker) {
  for (const double bad : {std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(), 1e300}) {
    SCOPED_TRACE(bad);
    tunnel::GeoIpLocation location = gothenburg();
    location.latitude = bad;
    app.tunnel_state = connected(location);
    const Buffer buffer = draw();
    for (const toolkit::Cell& cell : buffer.cells()) EXPECT_NE(cell.bg, Color::green);
    EXPECT_EQ(row_text(buffer, 23).substr(1, 18), "Gothenburg, Sweden");
    tunnel::GeoIpLocation somewhere = home();
    somewhere.longitude = bad;
    app.tunnel_state = disconnected(somewhere);
    const Buffer at_home = draw();
    for (const toolkit::Cell& cell : at_home.cells()) EXPECT_NE(cell.bg, Color::light_red);
  }
}

TEST_F(StatusPageTest, ServesAsTheFramesStatusDrawer) {
  PageDrawers pages;
  register_status_page(pages);
  const Rect terminal{0, 0, 50, 36};
  Buffer buffer(terminal);
  // Goes through the frame's draw on a full 50 × 36 terminal, so the page is reached only through
  // the drawer registered in `pages`.
  tui::draw(DrawContext{.app = app, .grid = grid, .pages = &pages}, buffer, terminal);
  // Inside the 50 x 36 box the page is rows 3 to 31, columns 2 to 47.
  EXPECT_EQ(buffer.at(2, 3).symbol(), "D");
  EXPECT_NE(row_text(buffer, 3).find("Device name: not logged in"), std::string::npos);
  // The page spans columns 2 to 47 (46 wide), so the 9-column "[Connect]" centres at 2 + (46 − 9)
  // / 2 = 20.
  EXPECT_EQ(buffer.at(20, 31).symbol(), "[");
  EXPECT_NE(row_text(buffer, 31).find("[Connect]"), std::string::npos);
  const auto ids = grid_ids(grid);
  ASSERT_GE(ids.size(), 2u);
  // The last two grid rows hold the switch-location and main buttons, as in NoTunnelStateYet.
  EXPECT_EQ(ids[ids.size() - 2], std::vector<ActionId>{app::status_switch_location_id});
  EXPECT_EQ(ids.back(), std::vector<ActionId>{app::status_main_button_id});
}

}  // namespace
}  // namespace orbelin::tui
