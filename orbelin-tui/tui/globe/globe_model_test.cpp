/*
 * Tests ModelLoader on the embedded world and on truncated data, each time both with an early
 * start() and with the decode left to model(). A captured log checks that success logs nothing and
 * that failure logs exactly one error. A final test exercises the process-wide globe_model() and
 * start_loading_globe_model().
 */
#include "orbelin-tui/tui/globe/globe_model.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <thread>
#include <vector>

#include "logging/capture.hpp"

namespace orbelin::tui::globe {
namespace {

using orbelin::globe::decode_model;
using orbelin::globe::embedded_world;

// However the decode is started (early on its worker, or not at all) and whoever asks, the
// loader hands out one geometry: the embedded world, logging nothing.
TEST(GlobeModelLoader, StartedOrNotGivesTheDecodedWorldOnce) {
  // A reference decode that the loader's result is compared against by value.
  const auto world = decode_model(embedded_world());
  ASSERT_TRUE(world.has_value());
  for (const bool started : {true, false}) {
    SCOPED_TRACE(started ? "started early" : "decoded at first use");
    const logging::testing::ScopedCapture log;
    ModelLoader loader(embedded_world());
    if (started) {
      loader.start();
      // A second start() must do nothing.
      loader.start();
    }
    std::array<const orbelin::globe::Model*, 4> seen{};
    {
      // The jthreads join when this block ends, so seen is filled before it is read.
      std::array<std::jthread, 4> threads;
      for (std::size_t i = 0; i < threads.size(); ++i) {
        threads[i] = std::jthread([&seen, &loader, i] { seen[i] = &loader.model(); });
      }
    }
    // Every thread got the same object that a later call returns.
    for (const auto* model : seen) EXPECT_EQ(model, &loader.model());
    EXPECT_EQ(loader.model(), *world);
    loader.start();  // too late to matter
    EXPECT_EQ(loader.model(), *world);
    EXPECT_TRUE(log.events().empty());
  }
}

TEST(GlobeModelLoader, DataThatDoesNotDecodeLogsOneErrorAndGivesNothingToDraw) {
  // Only the first 100 bytes of the embedded data, which the decoder rejects.
  const std::vector<std::uint8_t> cut_short(embedded_world().begin(), embedded_world().begin() + 100);
  for (const bool started : {true, false}) {
    SCOPED_TRACE(started ? "started early" : "decoded at first use");
    const logging::testing::ScopedCapture log;
    ModelLoader loader(cut_short);
    if (started) loader.start();
    // Asked twice but logged once: the once_flag keeps the failure from being decoded and logged
    // again.
    EXPECT_EQ(loader.model(), orbelin::globe::Model{});
    EXPECT_EQ(loader.model(), orbelin::globe::Model{});
    const std::vector<logging::Event> events = log.events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].level, logging::Level::Error);
    EXPECT_EQ(events[0].target, "orbelin_tui::tui");
    EXPECT_EQ(events[0].message, "Globe geometry could not be decoded: globe data is not a valid zstd stream");
  }
}

TEST(GlobeModelLoader, TheProgramsWorldCanBeStartedEarly) {
  start_loading_globe_model();
  EXPECT_FALSE(globe_model().triangles.empty());
  EXPECT_FALSE(globe_model().contour_ends.empty());
  start_loading_globe_model();
  // Both calls give back the same static loader's model.
  EXPECT_EQ(&globe_model(), &globe_model());
}

}  // namespace
}  // namespace orbelin::tui::globe
