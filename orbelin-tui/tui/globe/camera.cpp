/*
 * Computes the globe camera's pose from the flight's start instant and the clock alone, so nothing
 * is stored per frame. camera_at eases from `from` to `to` over one second. in_flight tells the
 * caller whether frames are still needed. fly_to replaces the flight with one that starts at the
 * pose interpolated for now. Both camera_at and in_flight measure time through elapsed_ns, which
 * counts any reading before the start as zero.
 */
#include "orbelin-tui/tui/globe/camera.hpp"

#include <algorithm>  // std::min
#include <cmath>      // std::fabs, std::fmod
#include <cstdint>    // std::uint64_t

namespace orbelin::tui::globe {
namespace {

using std::chrono::nanoseconds;

constexpr float pi = 3.1415927F;
constexpr float two_pi = 6.2831855F;
constexpr float half_way_zoom_term = 40.0F;  // makes the zoom 10 at s = 1/2
constexpr float retarget_threshold = 0.001F;
constexpr std::uint64_t nanos_per_second = 1'000'000'000;

// Nanoseconds from `start` to `now`; 0 when `now` is not later. Unsigned, so that no
// pair of clock readings can overflow.
std::uint64_t elapsed_ns(Instant start, Instant now) noexcept {
  // Casting a negative count to unsigned wraps, but to - from taken modulo 2^64 is still the true
  // distance whenever now > start.
  const auto from = static_cast<std::uint64_t>(
      std::chrono::duration_cast<nanoseconds>(start.time_since_epoch()).count());
  const auto to = static_cast<std::uint64_t>(
      std::chrono::duration_cast<nanoseconds>(now.time_since_epoch()).count());
  return now > start ? to - from : 0;
}

}  // namespace

GlobeCamera initial_camera(Instant created) noexcept {
  constexpr auto one_second = std::chrono::seconds(1);
  // Going a second back from a time near Instant::min() would overflow, so the flight starts at
  // `created` instead.
  const Instant start = created >= Instant::min() + one_second ? created - one_second : created;
  return {start, whole_globe, whole_globe};
}

CameraPose camera_at(const GlobeCamera& camera, Instant now) noexcept {
  const std::uint64_t ns = elapsed_ns(camera.start, now);
  float t = 1.0F;
  if (ns < nanos_per_second) t = static_cast<float>(ns) / 1e9F;
  t = std::min(t, 1.0F);
  // Smoothstep: s is 0 at t = 0, 1/2 at t = 1/2 and 1 at t = 1, with zero slope at both ends.
  const float s = t * t * (3.0F - 2.0F * t);

  const CameraPose& from = camera.from;
  const CameraPose& to = camera.to;
  // fmod keeps the sign of the difference; folding it into [-pi, pi] picks the shorter turn, so a
  // difference of -340 degrees becomes +20.
  float d = std::fmod(to.x - from.x, two_pi);
  if (d > pi) {
    d -= two_pi;
  } else if (d < -pi) {
    d += two_pi;
  }
  // The zoom is a quadratic in s through from.zoom at 0, 10 at 1/2 (the outer terms vanish and 40
  // * 1/2 * 1/2 = 10), and to.zoom at 1.
  return {from.x + s * d, from.y + (to.y - from.y) * s,
          from.zoom * (1.0F - s) * (1.0F - 2.0F * s) + half_way_zoom_term * s * (1.0F - s) +
              to.zoom * s * (2.0F * s - 1.0F)};
}

bool in_flight(const GlobeCamera& camera, Instant now) noexcept {
  return elapsed_ns(camera.start, now) < 1'100'000'000;
}

bool fly_to(GlobeCamera& camera, const CameraPose& target, Instant now) noexcept {
  // The comparison is false for NaN, so a NaN component counts as different and starts a flight.
  const auto same = [](float a, float b) { return std::fabs(a - b) < retarget_threshold; };
  if (same(camera.to.x, target.x) && same(camera.to.y, target.y) &&
      same(camera.to.zoom, target.zoom)) {
    return false;
  }
  // The new flight begins at the pose reached now, so changing the target in mid-flight does not
  // jump.
  camera = {now, camera_at(camera, now), target};
  return true;
}

}  // namespace orbelin::tui::globe
