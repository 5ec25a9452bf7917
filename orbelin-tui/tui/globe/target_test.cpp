/*
 * Checks the globe target rules one table at a time: camera_target for each tunnel state and
 * selection, the flights update_camera_target starts through fly_to, the zoom taken from held
 * settings, and location_marker for each state. The free helpers build each TunnelState
 * alternative around berlin or a coordinate pair from place, so the cases differ only in state
 * kind, flags and coordinates. NaN, infinite and out-of-float-range coordinates go through both
 * camera_target and location_marker to show that they count as no location.
 */
#include "orbelin-tui/tui/globe/target.hpp"

#include "orbelin-tui/app/location/settings_fixture.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace orbelin::tui::globe {
namespace {

using namespace std::chrono_literals;
using tunnel::GeoIpLocation;
using tunnel::TunnelState;

// Expected poses are built with this factor, and CameraPose values are compared exactly, so the
// products must match what camera_target computes bit for bit.
constexpr float deg = 0.017453292F;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

GeoIpLocation place(double latitude, double longitude) {
  GeoIpLocation location;
  location.latitude = latitude;
  location.longitude = longitude;
  location.country = "Germany";
  return location;
}

const GeoIpLocation berlin = place(52.5, 13.4);

// locked_down defaults to false, so most Disconnected cases describe the plain unlocked state.
TunnelState disconnected(std::optional<GeoIpLocation> location, bool locked_down = false) {
  return {TunnelState::Disconnected{std::move(location), locked_down}};
}
TunnelState connecting(std::optional<GeoIpLocation> location) {
  TunnelState::Connecting state;
  state.location = std::move(location);
  return {state};
}
TunnelState connected(std::optional<GeoIpLocation> location) {
  TunnelState::Connected state;
  state.location = std::move(location);
  return {state};
}
TunnelState disconnecting() { return {TunnelState::Disconnecting{}}; }
TunnelState error() { return {TunnelState::Error{}}; }

TEST(GlobeTarget, CameraTargetByStateAndSelection) {
  // Zoom 25 is the Other level; the City and Relay cases reuse x and y and swap in 30 and 35.
  const CameraPose over_berlin{13.4F * -deg, 52.5F * deg, 25};
  struct Case {
    const char* name;
    std::optional<TunnelState> state;
    SelectedLocation selected;
    CameraPose target;
  };
  // The locked-down case still targets Berlin because the camera ignores locked_down, unlike the
  // marker. The last three cases use NaN, an infinite value and 1e300, which exceeds float's
  // range, and each falls back to whole_globe.
  const Case cases[] = {
      {"no tunnel state", std::nullopt, SelectedLocation::City, whole_globe},
      {"disconnected, country or any", disconnected(berlin), SelectedLocation::Other, over_berlin},
      {"disconnected and locked down", disconnected(berlin, true), SelectedLocation::Other,
       over_berlin},
      {"connecting to a city", connecting(berlin), SelectedLocation::City,
       {over_berlin.x, over_berlin.y, 30}},
      {"connected to a relay", connected(berlin), SelectedLocation::Relay,
       {over_berlin.x, over_berlin.y, 35}},
      {"connected without a location", connected(std::nullopt), SelectedLocation::Relay,
       whole_globe},
      {"disconnecting", disconnecting(), SelectedLocation::City, whole_globe},
      {"error", error(), SelectedLocation::City, whole_globe},
      {"NaN latitude", connected(place(nan, 13.4)), SelectedLocation::Other, whole_globe},
      {"infinite longitude", connected(place(52.5, -inf)), SelectedLocation::Other, whole_globe},
      {"beyond a float", disconnected(place(1e300, 0)), SelectedLocation::Other, whole_globe},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(camera_target(c.state, c.selected), c.target);
  }
}

TEST(GlobeTarget, LeavingTheConnectionFliesBackToTheWholeGlobe) {
  const Instant t0 = Instant{} + 100s;
  GlobeCamera camera = initial_camera(t0);
  // A fresh camera from initial_camera takes the first target, so a flight starts and aims at zoom
  // 35 for a relay.
  EXPECT_TRUE(update_camera_target(camera, connected(berlin), SelectedLocation::Relay, t0));
  EXPECT_EQ(camera.to.zoom, 35.0F);
  // The same state on the next pass keeps the flight going.
  EXPECT_FALSE(update_camera_target(camera, connected(berlin), SelectedLocation::Relay,
                                    t0 + 30ms));
  // An unchanged target 30 ms later starts nothing, so the flight keeps its start time t0.
  EXPECT_EQ(camera.start, t0);

  EXPECT_TRUE(update_camera_target(camera, disconnecting(), SelectedLocation::Relay, t0 + 2s));
  EXPECT_EQ(camera.to, whole_globe);
  // The flight back starts from zoom 35, the relay target it replaces.
  EXPECT_EQ(camera.from.zoom, 35.0F);
}

TEST(GlobeTarget, ZoomFollowsTheSelectedExitLocation) {
  namespace fx = app::testing;
  struct Case {
    const char* name;
    std::optional<types::Settings> settings;
    float zoom;
  };
  // Each case starts its own camera, so every call starts a flight and only the resulting zoom is
  // compared. In the last case the exit is a country and the entry a relay with multihop on, which
  // gives 25 because only the exit selection counts.
  const Case cases[] = {
      {"settings not loaded", std::nullopt, 25},
      {"custom tunnel", fx::custom_tunnel_settings(), 25},
      {"any", fx::settings_with({}), 25},
      {"country", fx::settings_with(fx::Location::only(fx::country("de"))), 25},
      {"city", fx::settings_with(fx::Location::only(fx::city("de", "ber"))), 30},
      {"relay", fx::settings_with(fx::Location::only(fx::relay("de", "ber", "de-ber-wg-001"))), 35},
      {"custom list", fx::settings_with(fx::Location::only(fx::custom_list(7))), 25},
      {"entry relay, exit country",
       fx::settings_with(fx::Location::only(fx::country("de")),
                         fx::Location::only(fx::relay("se", "got", "se-got-wg-001")), true),
       25},
  };
  const Instant t0 = Instant{} + 100s;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GlobeCamera camera = initial_camera(t0);
    EXPECT_TRUE(update_camera_target(camera, connected(berlin), c.settings, t0));
    EXPECT_EQ(camera.to.zoom, c.zoom);
  }
}

TEST(GlobeTarget, MarkerByState) {
  GeoIpLocation exit = berlin;
  exit.orbelin_exit_ip = true;
  const Coordinates at{52.5F, 13.4F};
  struct Case {
    const char* name;
    std::optional<TunnelState> state;
    std::optional<Marker> marker;
  };
  // An exit address keeps the green marker when connected, since the flag only hides the light-red
  // marker while disconnected. Connecting has a location but no marker.
  const Case cases[] = {
      {"connected", connected(berlin), Marker{at, toolkit::Color::green}},
      {"connected through an exit address", connected(exit), Marker{at, toolkit::Color::green}},
      {"connected without a location", connected(std::nullopt), std::nullopt},
      {"disconnected", disconnected(berlin), Marker{at, toolkit::Color::light_red}},
      {"disconnected while locked down", disconnected(berlin, true), std::nullopt},
      {"disconnected at a VPN exit address", disconnected(exit), std::nullopt},
      {"disconnected without a location", disconnected(std::nullopt), std::nullopt},
      {"connecting", connecting(berlin), std::nullopt},
      {"disconnecting", disconnecting(), std::nullopt},
      {"error", error(), std::nullopt},
      {"no tunnel state", std::nullopt, std::nullopt},
      {"connected at NaN", connected(place(nan, nan)), std::nullopt},
      {"disconnected at infinity", disconnected(place(inf, 0)), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(location_marker(c.state), c.marker);
  }
}

}  // namespace
}  // namespace orbelin::tui::globe
