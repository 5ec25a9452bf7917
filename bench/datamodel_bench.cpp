// Decoding and converting the daemon's largest messages: the demo relay list
// (several hundred relays) and a settings message with every field filled.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "management-interface/types/conversions/relay_list.hpp"
#include "management-interface/types/conversions/settings.hpp"
#include "orbelin/management/decode.hpp"
#include "testing/fake-daemon/demo_scenario.hpp"

namespace {

using namespace orbelin::management;

const std::string& relay_list_bytes() {
  static const std::string bytes = orbelin::testing::build_demo_relay_list().SerializeAsString();
  return bytes;
}

const std::string& settings_bytes() {
  static const std::string bytes = orbelin::testing::build_demo_settings().SerializeAsString();
  return bytes;
}

// What a GetRelayLocations reply or a relay-list event costs end to end.
void BM_RelayListDecodeAndConvert(benchmark::State& state) {
  const std::string& bytes = relay_list_bytes();
  for (auto _ : state) {
    auto decoded = decode<proto::RelayList>(bytes);
    if (!decoded) std::abort();
    auto converted = try_from_proto(std::move(*decoded));
    if (!converted) std::abort();
    benchmark::DoNotOptimize(converted);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_RelayListDecodeAndConvert)->Unit(benchmark::kMicrosecond);

// The same with the wire message on an arena.
void BM_RelayListDecodeOnArenaAndConvert(benchmark::State& state) {
  const std::string& bytes = relay_list_bytes();
  for (auto _ : state) {
    google::protobuf::Arena arena;
    auto decoded = decode_on<proto::RelayList>(arena, bytes);
    if (!decoded) std::abort();
    auto converted = try_from_proto(std::move(**decoded));
    if (!converted) std::abort();
    benchmark::DoNotOptimize(converted);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_RelayListDecodeOnArenaAndConvert)->Unit(benchmark::kMicrosecond);

// The parts of the above: the wire check alone, the library's parse alone.
void BM_RelayListWireCheck(benchmark::State& state) {
  const std::string& bytes = relay_list_bytes();
  for (auto _ : state) {
    auto checked = check_wire_format(bytes, *proto::RelayList::descriptor());
    benchmark::DoNotOptimize(checked);
  }
}
BENCHMARK(BM_RelayListWireCheck)->Unit(benchmark::kMicrosecond);

void BM_RelayListLibraryParse(benchmark::State& state) {
  const std::string& bytes = relay_list_bytes();
  for (auto _ : state) {
    proto::RelayList list;
    if (!list.ParseFromString(bytes)) std::abort();
    benchmark::DoNotOptimize(list);
  }
}
BENCHMARK(BM_RelayListLibraryParse)->Unit(benchmark::kMicrosecond);

// The conversion alone, from an already decoded message.
void BM_RelayListConvert(benchmark::State& state) {
  const auto decoded = decode<proto::RelayList>(relay_list_bytes());
  if (!decoded) std::abort();
  for (auto _ : state) {
    state.PauseTiming();
    proto::RelayList copy = *decoded;
    state.ResumeTiming();
    auto converted = try_from_proto(std::move(copy));
    if (!converted) std::abort();
    benchmark::DoNotOptimize(converted);
  }
}
BENCHMARK(BM_RelayListConvert)->Unit(benchmark::kMicrosecond);

void BM_SettingsDecodeAndConvert(benchmark::State& state) {
  const std::string& bytes = settings_bytes();
  for (auto _ : state) {
    auto decoded = decode<proto::Settings>(bytes);
    if (!decoded) std::abort();
    auto converted = try_from_proto(std::move(*decoded));
    if (!converted) std::abort();
    benchmark::DoNotOptimize(converted);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_SettingsDecodeAndConvert)->Unit(benchmark::kMicrosecond);

}  // namespace
