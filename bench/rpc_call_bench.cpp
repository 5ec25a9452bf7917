// One unary call (SetAllowLan) through RpcClient over the Unix socket, against
// the fake daemon in this process: the cost of one settings toggle.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "orbelin-tui/integration/rpc.hpp"
#include "bench/daemon_fixture.hpp"
#include "testing/fake-daemon/fake_daemon.hpp"

namespace {

using orbelin::integration::RpcClient;

// The fixture starts the fake daemon and points the socket variable at it, so RpcClient::connect
// has to come after fixture.start; if either step fails, the run is marked skipped and reports
// nothing.
void set_allow_lan(benchmark::State& state) {
  orbelin::bench::DaemonFixture fixture;
  if (!fixture.start(state)) return;
  auto rpc = RpcClient::connect();
  if (!rpc) {
    state.SkipWithError("connect failed");
    return;
  }

  // Each call's wall time is kept in microseconds so that a median can be reported beside the
  // library's mean; value flips on every pass, so the calls alternate true, false, true, and each
  // one asks for a change.
  std::vector<double> call_us;
  bool value = false;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const bool ok = rpc->set_allow_lan(value = !value).has_value();
    call_us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    if (!ok) {
      state.SkipWithError("call failed");
      break;
    }
  }
  // Empty only when the loop ran no pass; the time is pushed before the failure check, so a failed
  // first call still leaves one entry.
  if (call_us.empty()) return;
  // nth_element places the value that sorting would put at size/2: for 5 calls the third smallest,
  // for 4 calls the upper of the two middle ones.
  std::nth_element(call_us.begin(), call_us.begin() + call_us.size() / 2, call_us.end());
  state.counters["median_us"] = call_us[call_us.size() / 2];
  state.counters["calls_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Real time, because a call mostly waits on the socket for the daemon's reply, and that wait would
// not show as this thread's CPU time.
BENCHMARK(set_allow_lan)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
