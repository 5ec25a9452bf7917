// Settings events of the demo state through the event listener into its
// channel: the daemon pushes them over the Unix socket, the listener decodes,
// repairs and converts each one and the benchmark takes them from the channel.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "orbelin-tui/integration/event_listener.hpp"
#include "orbelin-tui/integration/tolerant.hpp"
#include "testing/fake-daemon/demo_scenario.hpp"
#include "bench/daemon_fixture.hpp"
#include "testing/fake-daemon/fake_daemon.hpp"

namespace {

namespace integration = orbelin::integration;
namespace proto = ::orbelin_daemon::management_interface;
using orbelin::testing::Method;

proto::DaemonEvent demo_settings_event() {
  proto::DaemonEvent event;
  *event.mutable_settings() = orbelin::testing::build_demo_settings();
  return event;
}

// Events per second through the whole listener, in batches of range(0) events.
void settings_events_through_the_listener(benchmark::State& state) {
  orbelin::bench::DaemonFixture fixture;
  if (!fixture.start(state)) return;
  auto client = integration::tolerant::connect();
  if (!client) {
    state.SkipWithError("connect failed");
    return;
  }
  integration::EventListener listener = integration::spawn_event_listener(std::move(*client));
  if (!fixture.daemon.wait_for_subscribers(Method::EventsListen, 1)) {
    state.SkipWithError("the listener did not subscribe");
    return;
  }

  const std::string event = demo_settings_event().SerializeAsString();
  const auto batch = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < batch; ++i) fixture.daemon.push_item(Method::EventsListen, event);
    for (int i = 0; i < batch; ++i) {
      if (!listener.updates.recv()) {
        state.SkipWithError("the listener ended");
        return;
      }
    }
  }
  state.counters["events_per_s"] = benchmark::Counter(
      static_cast<double>(state.iterations() * batch), benchmark::Counter::kIsRate);
}
BENCHMARK(settings_events_through_the_listener)
    ->Arg(64)
    ->Arg(512)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The listener's own share of the work: repairing and converting one event.
void settings_event_conversion(benchmark::State& state) {
  const proto::DaemonEvent event = demo_settings_event();
  for (auto _ : state) {
    std::optional<integration::DaemonUpdate> update =
        integration::tolerant::update_from_event(proto::DaemonEvent(event));
    benchmark::DoNotOptimize(update);
  }
  state.counters["events_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(settings_event_conversion)->Unit(benchmark::kMicrosecond);

}  // namespace
