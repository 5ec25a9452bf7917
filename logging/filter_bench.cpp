// The filter's answer for one event, as every log call asks it.
#include <benchmark/benchmark.h>

#include <string>

#include "logging/filter.hpp"

namespace {

using orbelin::logging::Filter;
using orbelin::logging::Level;

// A filter the size of the program's: the user's text and about thirty
// silencing directives.
Filter program_sized_filter(int extra_directives) {
  Filter filter = *Filter::parse("info,orbelin_tui::tui=debug");
  for (int i = 0; i < extra_directives; ++i) {
    (void)filter.add_directive("grpc::tracer_" + std::to_string(i) + "=warn");
  }
  return filter;
}

void BM_EnabledPasses(benchmark::State& state) {
  const Filter filter = program_sized_filter(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(filter.enabled(Level::Info, "orbelin_tui::integration::tolerant"));
  }
}
BENCHMARK(BM_EnabledPasses)->Arg(0)->Arg(30)->Arg(100);

// Every directive shares the target's first bytes: the slow path of each.
void BM_EnabledLibraryTarget(benchmark::State& state) {
  const Filter filter = program_sized_filter(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(filter.enabled(Level::Warn, "grpc::unnamed"));
  }
}
BENCHMARK(BM_EnabledLibraryTarget)->Arg(30);

void BM_EnabledRefusedByHint(benchmark::State& state) {
  const Filter filter = program_sized_filter(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(filter.enabled(Level::Trace, "orbelin_tui::integration::tolerant"));
  }
}
BENCHMARK(BM_EnabledRefusedByHint)->Arg(30);

}  // namespace
