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

template <class Message>
void convert_or_abort(Message&& message) {
  auto converted = try_from_proto(std::move(message));
  if (!converted) std::abort();
  benchmark::DoNotOptimize(converted);
}

// What a reply or an event costs end to end: the wire check, the parse, the
// conversion, and freeing the wire message and the value.
template <class Message>
void decode_and_convert(benchmark::State& state, const std::string& bytes) {
  for (auto _ : state) {
    auto decoded = decode<Message>(bytes);
    if (!decoded) std::abort();
    convert_or_abort(std::move(*decoded));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_RelayListDecodeAndConvert(benchmark::State& state) {
  decode_and_convert<proto::RelayList>(state, relay_list_bytes());
}
BENCHMARK(BM_RelayListDecodeAndConvert)->Unit(benchmark::kMicrosecond);

void BM_SettingsDecodeAndConvert(benchmark::State& state) {
  decode_and_convert<proto::Settings>(state, settings_bytes());
}
BENCHMARK(BM_SettingsDecodeAndConvert)->Unit(benchmark::kMicrosecond);

// The same with the wire message on an arena, as ManagementClient reads a relay list.
void BM_RelayListDecodeOnArenaAndConvert(benchmark::State& state) {
  for (auto _ : state) {
    google::protobuf::Arena arena;
    auto decoded = decode_on<proto::RelayList>(arena, relay_list_bytes());
    if (!decoded) std::abort();
    convert_or_abort(std::move(**decoded));
  }
}
BENCHMARK(BM_RelayListDecodeOnArenaAndConvert)->Unit(benchmark::kMicrosecond);

// The parts: the wire check alone, the library's parse alone, the conversion alone.
void BM_RelayListWireCheck(benchmark::State& state) {
  for (auto _ : state) {
    auto checked = check_wire_format(relay_list_bytes(), *proto::RelayList::descriptor());
    benchmark::DoNotOptimize(checked);
  }
}
BENCHMARK(BM_RelayListWireCheck)->Unit(benchmark::kMicrosecond);

void BM_RelayListLibraryParse(benchmark::State& state) {
  for (auto _ : state) {
    proto::RelayList list;
    if (!list.ParseFromString(relay_list_bytes())) std::abort();
    benchmark::DoNotOptimize(list);
  }
}
BENCHMARK(BM_RelayListLibraryParse)->Unit(benchmark::kMicrosecond);

void BM_RelayListConvert(benchmark::State& state) {
  const auto decoded = decode<proto::RelayList>(relay_list_bytes());
  if (!decoded) std::abort();
  for (auto _ : state) {
    state.PauseTiming();
    proto::RelayList copy = *decoded;
    state.ResumeTiming();
    convert_or_abort(std::move(copy));
  }
}
BENCHMARK(BM_RelayListConvert)->Unit(benchmark::kMicrosecond);

}  // namespace
