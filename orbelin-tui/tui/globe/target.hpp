// What the globe shows for the tunnel state: the camera's target and the location marker.
#pragma once

#include <cstdint>   // std::uint8_t
#include <optional>  // std::optional

#include "orbelin-tui/app/location/location_key.hpp"
#include "orbelin-tui/tui/globe/camera.hpp"
#include "platform/tui/style.hpp"
#include "tunnel-types/geo_ip_location.hpp"
#include "tunnel-types/tunnel_state.hpp"
#include "types/settings.hpp"

namespace orbelin::tui::globe {

// How precise the selected exit location is; decides how close the camera comes. City
// and Relay stand for a selected city and a relay chosen by hostname; Other for anything
// else (settings not loaded, any location, a country, a custom list, a custom tunnel).
enum class SelectedLocation : std::uint8_t { Other, City, Relay };

// Zoom for a location: 30 for a city, 35 for a relay, 25 otherwise.
[[nodiscard]] float zoom_for(SelectedLocation selected) noexcept;

// City for LocationKey::City, Relay for LocationKey::Relay, Other for every other key.
[[nodiscard]] SelectedLocation selected_location(const app::LocationKey& key) noexcept;

// A latitude and longitude in degrees as 32-bit floats.
struct Coordinates {
  float latitude_deg = 0.0F;
  float longitude_deg = 0.0F;

  friend constexpr bool operator==(const Coordinates&, const Coordinates&) = default;
};

// The location's coordinates, or none when either is NaN, infinite or beyond what a
// 32-bit float holds: such a location counts as no location.
[[nodiscard]] std::optional<Coordinates> usable_coordinates(
    const tunnel::GeoIpLocation& location) noexcept;

// Where the camera should look: the location of a Disconnected, Connecting or Connected
// tunnel (at the zoom of `selected`); whole_globe for no tunnel state, Disconnecting,
// Error, or a state without a usable location.
[[nodiscard]] CameraPose camera_target(const std::optional<tunnel::TunnelState>& state,
                                       SelectedLocation selected) noexcept;

// Starts a camera flight when the target for `state` and `selected` has changed (see
// fly_to); done once per run-loop pass before the frame is drawn. Returns whether a
// flight started.
bool update_camera_target(GlobeCamera& camera, const std::optional<tunnel::TunnelState>& state,
                          SelectedLocation selected, Instant now) noexcept;

// As above, with the selection taken from the held settings' exit location (Other
// without settings or with a custom tunnel endpoint).
bool update_camera_target(GlobeCamera& camera, const std::optional<tunnel::TunnelState>& state,
                          const std::optional<types::Settings>& settings, Instant now);

// The point the status page marks on the globe and the background it gives that cell.
struct Marker {
  Coordinates at;
  toolkit::Color background;

  friend constexpr bool operator==(const Marker&, const Marker&) = default;
};

// Connected with a location: green. Disconnected with a location, not locked down, and
// not a VPN exit address: light red. Otherwise (or without usable coordinates) none.
[[nodiscard]] std::optional<Marker> location_marker(
    const std::optional<tunnel::TunnelState>& state) noexcept;

}  // namespace orbelin::tui::globe
