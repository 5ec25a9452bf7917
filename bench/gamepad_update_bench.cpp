// One frame's dravenholt_gamepad_update with four gamepads plugged in.
#include "dravenholt_gamepad.h"

#include <array>

#include <benchmark/benchmark.h>

#include "virtual_gamepad.h"

namespace {

using orbelin::testing::SdlSession;
using orbelin::testing::VirtualGamepad;

void BM_UpdateFourGamepads(benchmark::State& state) {
    const SdlSession session;
    std::array<VirtualGamepad, 4> pads;
    GamepadCollection* collection = dravenholt_gamepad_find();
    if (collection == nullptr) {
        state.SkipWithError(dravenholt_gamepad_get_error());
        return;
    }
    // With range 1 the first pad's button toggles every frame, so each update
    // also sees input change.
    // SDL queues an event for each change, and nobody here reads them: empty
    // the queue now and then, as a host's event loop would, before it fills.
    const bool toggle = state.range(0) != 0;
    bool held = false;
    int frames = 0;
    for (auto _ : state) {
        if (toggle) {
            held = !held;
            pads[0].set_button(0, held);
            if (++frames % 1024 == 0) {
                state.PauseTiming();
                SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
                state.ResumeTiming();
            }
        }
        dravenholt_gamepad_update(collection);
        benchmark::DoNotOptimize(dravenholt_gamepad_get_active_instance_id(collection));
    }
    dravenholt_gamepad_close(collection);
    dravenholt_gamepad_shutdown();
}
BENCHMARK(BM_UpdateFourGamepads)->ArgName("input_changes")->Arg(0)->Arg(1);

}  // namespace
