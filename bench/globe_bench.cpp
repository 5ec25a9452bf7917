// Cost of drawing the whole world into a status-page-sized rectangle, for a few poses.
#include <benchmark/benchmark.h>

#include "platform/globe/widget.hpp"

namespace {

using namespace orbelin;

void draw_world(benchmark::State& state) {
  const auto world = globe::decode_model(globe::embedded_world());
  if (!world) {
    state.SkipWithError("the embedded world does not decode");
    return;
  }
  const globe::Pose poses[] = {{0, 0, 1}, {-0.17F, 0.8F, 1}, {-0.04F, 0.85F, 25}};
  const globe::Pose pose = poses[state.range(0)];
  const toolkit::Rect area{0, 0, 48, 20};
  toolkit::Buffer buffer(area);
  for (auto _ : state) {
    buffer.reset();
    globe::draw(*world, pose, area, buffer);
    benchmark::DoNotOptimize(buffer);
  }
}
// 0: whole globe; 1: whole globe over Europe; 2: zoomed in on Paris.
BENCHMARK(draw_world)->DenseRange(0, 2);

// A still globe, as every frame draws it while only a spinner turns: painted from the dots
// kept since the first frame.
void draw_still_world(benchmark::State& state) {
  const auto world = globe::decode_model(globe::embedded_world());
  if (!world) {
    state.SkipWithError("the embedded world does not decode");
    return;
  }
  const toolkit::Rect area{0, 0, 48, 20};
  toolkit::Buffer buffer(area);
  globe::GlobeRaster raster;
  for (auto _ : state) {
    buffer.reset();
    raster.draw(*world, {-0.17F, 0.8F, 1}, area, buffer);
    benchmark::DoNotOptimize(buffer);
  }
  state.counters["rasterisations"] = static_cast<double>(raster.rasterisations());
}
BENCHMARK(draw_still_world);

void decode_world(benchmark::State& state) {
  for (auto _ : state) {
    auto world = globe::decode_model(globe::embedded_world());
    benchmark::DoNotOptimize(world);
  }
}
BENCHMARK(decode_world);

}  // namespace
