// The demo daemon: a FakeDaemon that serves a DemoScenario and behaves like a daemon.
#pragma once

#include <chrono>  // std::chrono::system_clock
#include <memory>  // std::shared_ptr

#include "testing/fake-daemon/demo_scenario.hpp"
#include "testing/fake-daemon/fake_daemon.hpp"

namespace orbelin::testing {

/// Scripts the replies of every query of `scenario` (settings, tunnel state, relay list,
/// device, devices, account, versions, access method, split-tunnel processes) as fixed replies.
void serve_scenario(FakeDaemon& daemon, const DemoScenario& scenario);

/// How fast the demo daemon moves. The defaults look like a real daemon; tests go faster.
struct DemoPace {
  std::chrono::milliseconds connect_delay{1500};    // Connecting until Connected
  std::chrono::milliseconds disconnect_delay{400};  // Disconnecting until Disconnected
  std::chrono::milliseconds log_every{3000};        // one daemon log line each
};

/// Serves `scenario` from `daemon` and plays the daemon's part: setters change the state and
/// announce it with a settings event; connect, reconnect and disconnect move the tunnel
/// through its states; login, logout, devices, vouchers, access methods and split
/// tunnelling change what later calls return. Events go to the current subscribers only.
/// The daemon may be running or not; it must outlive this object. Its behaviour is made
/// of hooks, which take precedence over set_reply: to script a hooked method otherwise,
/// remove its hook first (fail_next still comes first).
class DemoDaemon {
 public:
  DemoDaemon(FakeDaemon& daemon, DemoScenario scenario, DemoPace pace = {});
  ~DemoDaemon();  // leaves the daemon answering the last state, without behaviour
  DemoDaemon(const DemoDaemon&) = delete;
  DemoDaemon& operator=(const DemoDaemon&) = delete;

  /// Sends what is due at `now`: tunnel states that follow a connect or disconnect after a
  /// short delay, a daemon log line now and then (the pace gives both), the tunnel state every 45 s and the relay
  /// list every 120 s. Call it a few times a second; a time far ahead flushes every wait.
  void tick(std::chrono::system_clock::time_point now);

  /// A copy of the current state.
  [[nodiscard]] DemoScenario state() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace orbelin::testing
