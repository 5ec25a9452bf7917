/*
 * Turns an optional tunnel state into the pose the globe camera should fly to and the point that
 * gets a coloured marker, if any. The camera and the marker both go through location_of and
 * usable_coordinates, so a location with NaN, infinite or out-of-float-range coordinates counts as
 * absent for both. update_camera_target runs once per pass: it derives the pose and passes
 * fly_to's answer back, and the settings overload first turns the exit selection into a
 * SelectedLocation for the zoom.
 */
#include "orbelin-tui/tui/globe/target.hpp"

#include <cmath>   // std::fabs, std::isfinite
#include <limits>  // std::numeric_limits

namespace orbelin::tui::globe {
namespace {

// The location of a state that has one: Disconnected, Connecting or Connected.
const std::optional<tunnel::GeoIpLocation>* location_of(const tunnel::TunnelState& state) {
  if (const auto* s = std::get_if<tunnel::TunnelState::Disconnected>(&state.value)) {
    return &s->location;
  }
  if (const auto* s = std::get_if<tunnel::TunnelState::Connecting>(&state.value)) {
    return &s->location;
  }
  if (const auto* s = std::get_if<tunnel::TunnelState::Connected>(&state.value)) {
    return &s->location;
  }
  // Disconnecting and Error carry no location here, so callers treat null like an absent location;
  // the returned pointer points into `state` and is valid only while it lives.
  return nullptr;
}

bool fits_float(double value) noexcept {
  // The magnitude check keeps the later static_cast<float> inside float's range, where converting
  // a larger finite double is undefined; 1e300 is finite yet fails here.
  return std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max();
}

}  // namespace

float zoom_for(SelectedLocation selected) noexcept {
  switch (selected) {
    case SelectedLocation::City: return 30.0F;
    case SelectedLocation::Relay: return 35.0F;
    // Other breaks out to the shared return, which also covers any value outside the three
    // enumerators.
    case SelectedLocation::Other: break;
  }
  return 25.0F;
}

SelectedLocation selected_location(const app::LocationKey& key) noexcept {
  if (std::holds_alternative<app::LocationKey::City>(key.value)) return SelectedLocation::City;
  if (std::holds_alternative<app::LocationKey::Relay>(key.value)) return SelectedLocation::Relay;
  return SelectedLocation::Other;
}

std::optional<Coordinates> usable_coordinates(const tunnel::GeoIpLocation& location) noexcept {
  if (!fits_float(location.latitude) || !fits_float(location.longitude)) return std::nullopt;
  return Coordinates{static_cast<float>(location.latitude),
                     static_cast<float>(location.longitude)};
}

CameraPose camera_target(const std::optional<tunnel::TunnelState>& state,
                         SelectedLocation selected) noexcept {
  if (!state) return whole_globe;
  const auto* location = location_of(*state);
  if (location == nullptr || !location->has_value()) return whole_globe;
  const auto at = usable_coordinates(**location);
  if (!at) return whole_globe;
  using orbelin::globe::radians_per_degree;
  // Longitude drives the x angle with its sign flipped and latitude the y angle: at 52.5, 13.4 the
  // pose is x = 13.4 × -radians_per_degree, y = 52.5 × radians_per_degree, plus the selection's
  // zoom.
  return {at->longitude_deg * -radians_per_degree, at->latitude_deg * radians_per_degree,
          zoom_for(selected)};
}

bool update_camera_target(GlobeCamera& camera, const std::optional<tunnel::TunnelState>& state,
                          SelectedLocation selected, Instant now) noexcept {
  return fly_to(camera, camera_target(state, selected), now);
}

bool update_camera_target(GlobeCamera& camera, const std::optional<tunnel::TunnelState>& state,
                          const std::optional<types::Settings>& settings, Instant now) {
  // Only the exit side's selection sets the zoom; a multihop entry choice never changes it.
  const app::LocationKey key = app::select_location::selection_key(settings, app::LocationSide::Exit);
  return update_camera_target(camera, state, selected_location(key), now);
}

std::optional<Marker> location_marker(const std::optional<tunnel::TunnelState>& state) noexcept {
  if (!state) return std::nullopt;
  if (const auto* connected = std::get_if<tunnel::TunnelState::Connected>(&state->value)) {
    if (!connected->location) return std::nullopt;
    const auto at = usable_coordinates(*connected->location);
    if (!at) return std::nullopt;
    return Marker{*at, toolkit::Color::green};
  }
  if (const auto* off = std::get_if<tunnel::TunnelState::Disconnected>(&state->value)) {
    // Locked-down and exit-address locations get no marker while disconnected, though
    // camera_target still flies to them.
    if (!off->location || off->locked_down || off->location->orbelin_exit_ip) return std::nullopt;
    const auto at = usable_coordinates(*off->location);
    if (!at) return std::nullopt;
    return Marker{*at, toolkit::Color::light_red};
  }
  // Every other state, Connecting included, shows no marker even when camera_target flies to its
  // location.
  return std::nullopt;
}

}  // namespace orbelin::tui::globe
