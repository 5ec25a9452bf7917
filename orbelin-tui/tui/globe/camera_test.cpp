/*
 * Tests the clock-driven camera against a fixed instant t0. It checks poses at chosen points of
 * the one-second flight, the shorter-way longitude turn across the date line, clock readings at
 * both ends of steady_clock's range, the 1.1-second in-flight window, and the 0.001 threshold at
 * which fly_to restarts a flight.
 */
#include "orbelin-tui/tui/globe/camera.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orbelin::tui::globe {
namespace {

using namespace std::chrono_literals;

// Degrees to radians, as a float.
constexpr float deg = 0.017453292F;
// Far enough from the clock's epoch that t0 - 3s is still a valid reading.
const Instant t0 = Instant{} + 1000s;

// Longitude and latitude in degrees to a pose, as the camera's target does it.
CameraPose look_at(float latitude, float longitude, float zoom) {
  // The longitude is negated because a pose's x is minus the longitude.
  return {longitude * -deg, latitude * deg, zoom};
}

TEST(GlobeCamera, StartsAtRestOnTheWholeGlobe) {
  const GlobeCamera camera = initial_camera(t0);
  EXPECT_EQ(camera.start, t0 - 1s);
  EXPECT_EQ(camera.from, whole_globe);
  EXPECT_EQ(camera.to, whole_globe);
  EXPECT_EQ(camera_at(camera, t0), whole_globe);

  // A clock that cannot go back a second starts the flight at creation.
  const Instant early = Instant::min() + 500ms;
  EXPECT_EQ(initial_camera(early).start, early);
}

TEST(GlobeCamera, FlightAtStartMiddleAndEnd) {
  const GlobeCamera camera{t0, look_at(10, 20, 25), look_at(30, 40, 35)};
  struct Case {
    const char* name;
    Instant now;
    CameraPose pose;
  };
  // Half-way, x is the mean of -20 and -40 degrees, y is the mean of 10 and 30, and the zoom is
  // 10.
  const Case cases[] = {
      {"before the start", t0 - 3s, camera.from},
      {"at the start", t0, camera.from},
      // smoothstep(1/2) = 1/2; the zoom's quadratic passes through 10 there.
      {"half-way", t0 + 500ms, {-30 * deg, 20 * deg, 10}},
      {"end", t0 + 1s, camera.to},
      {"long after", t0 + 1h, camera.to},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CameraPose pose = camera_at(camera, c.now);
    EXPECT_NEAR(pose.x, c.pose.x, 1e-6F);
    EXPECT_NEAR(pose.y, c.pose.y, 1e-6F);
    // The zoom goes through float arithmetic in the quadratic, so only closeness within a few ulps
    // is asked here.
    EXPECT_FLOAT_EQ(pose.zoom, c.pose.zoom);
  }
  // At t0 + 1s, s is exactly 1, so the first two zoom terms are zero and the result is exactly
  // to.zoom.
  EXPECT_EQ(camera_at(camera, t0 + 1s).zoom, 35.0F);
  // A quarter of the time is smoothstep(1/4) = 5/32 of the way.
  EXPECT_NEAR(camera_at(camera, t0 + 250ms).y, (10 + 20 * 5.0F / 32) * deg, 1e-6F);
}

TEST(GlobeCamera, LongitudeTurnsTheShorterWayAcrossTheDateLine) {
  // x goes from 170 to -170 degrees; the raw difference of -340 folds to +20.
  const GlobeCamera west{t0, look_at(0, -170, 25), look_at(0, 170, 25)};
  // Half-way through the 20 degree turn the camera is over the date line.
  EXPECT_NEAR(std::fabs(camera_at(west, t0 + 500ms).x), 180 * deg, 1e-5F);
  const CameraPose end = camera_at(west, t0 + 1s);
  EXPECT_NEAR(end.x - west.from.x, 20 * deg, 1e-5F);
  // Not normalised: only its sine and cosine must match the target's.
  EXPECT_NEAR(std::sin(end.x), std::sin(west.to.x), 1e-5F);
  EXPECT_NEAR(std::cos(end.x), std::cos(west.to.x), 1e-5F);

  // The mirror case: a raw difference of +340 folds to -20.
  const GlobeCamera east{t0, look_at(0, 170, 25), look_at(0, -170, 25)};
  EXPECT_NEAR(camera_at(east, t0 + 1s).x - east.from.x, -20 * deg, 1e-5F);
}

TEST(GlobeCamera, ExtremeClockReadingsDoNotOverflow) {
  // A flight that spans the clock's whole range must not overflow elapsed_ns, and t saturates at
  // 1.
  const GlobeCamera camera{Instant::min(), look_at(0, 0, 1), look_at(0, 90, 25)};
  EXPECT_EQ(camera_at(camera, Instant::max()), camera.to);
  // A start at Instant::max() read at Instant::min() counts as no time passed: the pose is `from`
  // and the flight is still in progress.
  const GlobeCamera future{Instant::max(), camera.from, camera.to};
  EXPECT_EQ(camera_at(future, Instant::min()), camera.from);
  EXPECT_TRUE(in_flight(future, Instant::min()));
  EXPECT_FALSE(in_flight(camera, Instant::max()));
}

TEST(GlobeCamera, InFlightForOnePointOneSeconds) {
  const GlobeCamera camera{t0, whole_globe, look_at(0, 10, 25)};
  // A reading before the start counts as zero elapsed time.
  EXPECT_TRUE(in_flight(camera, t0 - 1s));
  EXPECT_TRUE(in_flight(camera, t0));
  // The window is strict: 1099 ms is inside it and 1100 ms is not.
  EXPECT_TRUE(in_flight(camera, t0 + 1099ms));
  EXPECT_FALSE(in_flight(camera, t0 + 1100ms));
  EXPECT_FALSE(in_flight(camera, t0 + 1h));
}

TEST(GlobeCamera, SmallTargetChangesDoNotRestartTheFlight) {
  const GlobeCamera camera{t0, whole_globe, look_at(45, 10, 25)};
  GlobeCamera same = camera;
  // Each component moves by 0.0009, under the 0.001 threshold.
  const CameraPose nudged{camera.to.x + 0.0009F, camera.to.y - 0.0009F, camera.to.zoom + 0.0009F};
  EXPECT_FALSE(fly_to(same, nudged, t0 + 300ms));
  // Not even start changes, so the flight in progress carries on.
  EXPECT_EQ(same, camera);
}

TEST(GlobeCamera, NewTargetFliesOnFromTheCurrentPose) {
  const GlobeCamera camera{t0, whole_globe, look_at(45, 10, 25)};
  // Each target must restart the flight: a new zoom, x moved by 0.001, and a NaN latitude, which
  // compares as different.
  for (const CameraPose target :
       {look_at(45, 10, 30), CameraPose{camera.to.x + 0.001F, camera.to.y, camera.to.zoom},
        CameraPose{camera.to.x, std::numeric_limits<float>::quiet_NaN(), camera.to.zoom}}) {
    GlobeCamera moved = camera;
    const Instant now = t0 + 400ms;
    EXPECT_TRUE(fly_to(moved, target, now));
    EXPECT_EQ(moved.start, now);
    // The new flight starts where the old one was 400 ms in.
    EXPECT_EQ(moved.from, camera_at(camera, now));
  }
}

}  // namespace
}  // namespace orbelin::tui::globe
