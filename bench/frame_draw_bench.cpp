// One whole frame of an 80 x 40 terminal: the frame box, tab bar, header, footer and hover,
// drawn into a blank buffer with a fresh focus grid as every run-loop pass does.
#include <benchmark/benchmark.h>

#include "orbelin-tui/app/frame/frame.hpp"

namespace {

using namespace orbelin;

void draw_frames(benchmark::State& state, bool sub_page) {
  app::App app;
  if (sub_page) {
    app.push_page(app::Page::Vpn);
    app.push_page(app::Page::DnsContentBlockers);
    app.focus = app::back_id;
    app.pointer = app::PointerPosition{32, 3};
  }
  const toolkit::Rect area{0, 0, 80, 40};
  toolkit::Buffer buffer(area);
  for (auto _ : state) {
    buffer.reset();
    app::FocusGrid grid;
    tui::DrawContext context{.app = app, .grid = grid};
    tui::draw(context, buffer, area);
    benchmark::DoNotOptimize(buffer.cells().data());
    benchmark::DoNotOptimize(grid);
  }
}

void BM_StatusFrame(benchmark::State& state) { draw_frames(state, false); }
void BM_SubPageFrameWithHover(benchmark::State& state) { draw_frames(state, true); }

BENCHMARK(BM_StatusFrame);
BENCHMARK(BM_SubPageFrameWithHover);

}  // namespace
