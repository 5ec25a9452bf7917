// The globe camera: one-second flights between poses, computed from the clock.
#pragma once

#include <chrono>  // std::chrono::steady_clock

#include "platform/globe/projection.hpp"

namespace orbelin::tui::globe {

// x = minus the longitude, y = the latitude (radians), zoom (1.0 shows the whole globe).
using CameraPose = orbelin::globe::Pose;
using Instant = std::chrono::steady_clock::time_point;

// The whole globe, centred on latitude 0, longitude 0.
inline constexpr CameraPose whole_globe{0.0F, 0.0F, 1.0F};

// A flight from `from` to `to` that began at `start` and takes exactly one second; at
// rest (pose = to) once the second is over.
struct GlobeCamera {
  Instant start;
  CameraPose from;
  CameraPose to;

  friend bool operator==(const GlobeCamera&, const GlobeCamera&) = default;
};

// The camera of a new application state created at `created`: at rest on whole_globe
// (its flight began a second earlier, or at `created` when the clock cannot go back that
// far).
[[nodiscard]] GlobeCamera initial_camera(Instant created) noexcept;

// The pose of the flight at `now`: eased with smoothstep, the longitude turning the
// shorter way round, the zoom passing through 10 half-way. A clock reading before the
// start gives `from`; one a second or more after it gives `to`.
[[nodiscard]] CameraPose camera_at(const GlobeCamera& camera, Instant now) noexcept;

// Whether the flight began less than 1.1 s before `now` (a reading before the start counts
// as no time passed): frames keep coming while this holds.
[[nodiscard]] bool in_flight(const GlobeCamera& camera, Instant now) noexcept;

// Starts a flight to `target` from wherever the camera is at `now` when any component of
// the target differs from `to` by 0.001 or more (or the difference is NaN); otherwise
// leaves the camera alone, so a flight in progress continues. Returns whether it started
// one.
bool fly_to(GlobeCamera& camera, const CameraPose& target, Instant now) noexcept;

}  // namespace orbelin::tui::globe
