/*
 * Tests drawing against buffers filled with yellow "x" cells, so any cell the code should have
 * left alone shows up in a comparison. It checks that the marker changes only one background and
 * that hidden markers change nothing. It also checks that draw_globe matches the globe drawn
 * directly plus the marker, and that empty or out-of-range rectangles draw nothing.
 */
#include "orbelin-tui/tui/globe/globe_view.hpp"

#include <gtest/gtest.h>

#include <array>
#include <thread>

#include "platform/globe/widget.hpp"
#include "platform/tui/snapshot.hpp"

namespace orbelin::tui::globe {
namespace {

using namespace std::chrono_literals;
using toolkit::Buffer;
using toolkit::Color;
using toolkit::Rect;
using tunnel::TunnelState;

// 9 x 5 cells at (3, 2): latitude 0, longitude 0 shows in cell (7, 4) on the whole globe.
constexpr Rect area{3, 2, 9, 5};
// Far enough from the epoch for initial_camera to go back a full second.
const Instant t0 = Instant{} + 100s;

tunnel::GeoIpLocation place(double latitude, double longitude) {
  tunnel::GeoIpLocation location;
  location.latitude = latitude;
  location.longitude = longitude;
  return location;
}

TunnelState connected_at(double latitude, double longitude) {
  TunnelState::Connected state;
  state.location = place(latitude, longitude);
  return {state};
}

TunnelState locked_down_at(double latitude, double longitude) {
  // Disconnected with a location and the flag set to true; the hidden-marker cases expect no
  // marker for it.
  return {TunnelState::Disconnected{place(latitude, longitude), true}};
}

// A buffer over `area` whose cells read "x" in yellow, to show what is left alone.
Buffer marked_buffer(Rect cells) {
  Buffer buffer(cells);
  for (std::uint16_t y = cells.y; y < cells.bottom(); ++y) {
    buffer.set_string(cells.x, y, std::string(cells.width, 'x'), toolkit::fg(Color::yellow));
  }
  return buffer;
}

TEST(GlobeView, ModelIsDecodedOnceForAllThreads) {
  std::array<const orbelin::globe::Model*, 4> seen{};
  {
    std::array<std::jthread, 4> threads;
    for (std::size_t i = 0; i < threads.size(); ++i) {
      threads[i] = std::jthread([&seen, i] { seen[i] = &globe_model(); });
    }
  }
  // Each thread saw the same address.
  for (const auto* model : seen) EXPECT_EQ(model, &globe_model());
  EXPECT_FALSE(globe_model().triangles.empty());
  EXPECT_FALSE(globe_model().contour_ends.empty());
}

TEST(GlobeView, MarkerSetsOnlyTheBackgroundOfItsCell) {
  Buffer buffer = marked_buffer(area);
  draw_location_marker(buffer, area, whole_globe, connected_at(0, 0));

  Buffer expected = marked_buffer(area);
  // Connected at 0, 0 on the whole globe, only cell (7, 4) turns green; its "x" and yellow
  // foreground stay.
  expected.at(7, 4).bg = Color::green;
  EXPECT_TRUE(toolkit::buffers_equal(buffer, expected));
}

TEST(GlobeView, HiddenMarkersChangeNothing) {
  struct Case {
    const char* name;
    std::optional<TunnelState> state;
    CameraPose pose;
    Rect buffer_area;
  };
  // Longitude 180 is on the far side of the globe at rest; at zoom 25, longitude 60 falls outside
  // the area; the last buffer covers only 4 x 2 cells at (3, 2), so cell (7, 4) lies outside it.
  const Case cases[] = {
      {"far side", connected_at(0, 180), whole_globe, area},
      {"outside the zoomed view", connected_at(0, 60), {0, 0, 25}, area},
      {"disconnected while locked down", locked_down_at(0, 0), whole_globe, area},
      {"cell outside the buffer", connected_at(0, 0), whole_globe, {3, 2, 4, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Buffer buffer = marked_buffer(c.buffer_area);
    // The drawing area stays the full 9 x 5 even when the buffer is smaller.
    draw_location_marker(buffer, area, c.pose, c.state);
    EXPECT_TRUE(toolkit::buffers_equal(buffer, marked_buffer(c.buffer_area)));
  }
}

TEST(GlobeView, GlobeThenMarkerAtTheCameraPose) {
  // Connected at 0, 0 after a flight that ended: the whole globe at rest.
  const GlobeCamera camera = initial_camera(t0);
  Buffer buffer(area);
  // Five seconds after creation the initial flight is long over, so the pose is whole_globe.
  draw_globe(buffer, area, camera, t0 + 5s, connected_at(0, 0));

  Buffer expected(area);
  // Drawing directly with orbelin::globe::draw is the reference that the thread-local raster must
  // match.
  orbelin::globe::draw(globe_model(), whole_globe, area, expected);
  expected.at(7, 4).bg = Color::green;
  EXPECT_TRUE(toolkit::buffers_equal(buffer, expected));
}

TEST(GlobeView, EmptyRectanglesDrawNeitherGlobeNorMarker) {
  const GlobeCamera camera = initial_camera(t0);
  // Zero width, zero height, and an x at the top of the 16-bit range; each must leave the buffer
  // untouched.
  for (const Rect empty : {Rect{3, 2, 0, 5}, Rect{3, 2, 9, 0}, Rect{65535, 2, 9, 5}}) {
    Buffer buffer(area);
    draw_globe(buffer, empty, camera, t0, connected_at(0, 0));
    EXPECT_TRUE(toolkit::buffers_equal(buffer, Buffer(area)));
  }
}

}  // namespace
}  // namespace orbelin::tui::globe
