/*
 * Checks which app states want the tick, and how the tick timer steps its deadline when a tick is
 * taken on time, within the 5 ms grace, or well behind.
 */
#include "orbelin-tui/app/run_loop/tick.hpp"

#include <gtest/gtest.h>

#include <vector>  // std::vector

namespace orbelin::app {
namespace {

using std::chrono::milliseconds;
using tunnel::TunnelState;

// Only Connecting, Disconnecting, a camera flight and a running connect, disconnect or reconnect
// want the tick; a running login and finished operations do not.
TEST(TickRule, TickOnlyWhileSomethingAnimates) {
  struct Case {
    const char* name;
    std::optional<TunnelState> tunnel;
    OperationStatus status;
    bool camera;
    bool wanted;
  };
  const std::vector<Case> cases = {
      {"idle", std::nullopt, {}, false, false},
      {"connected", TunnelState{TunnelState::Connected{}}, {}, false, false},
      {"disconnected", TunnelState{TunnelState::Disconnected{}}, {}, false, false},
      {"error", TunnelState{TunnelState::Error{}}, {}, false, false},
      {"connecting", TunnelState{TunnelState::Connecting{}}, {}, false, true},
      {"disconnecting", TunnelState{TunnelState::Disconnecting{}}, {}, false, true},
      {"camera flight", std::nullopt, {}, true, true},
      {"connect running", std::nullopt, {OperationStatus::Running{OperationId::Connect}}, false, true},
      {"disconnect running", std::nullopt, {OperationStatus::Running{OperationId::Disconnect}}, false, true},
      {"reconnect running", std::nullopt, {OperationStatus::Running{OperationId::Reconnect}}, false, true},
      {"login running", std::nullopt, {OperationStatus::Running{OperationId::Login}}, false, false},
      {"connect succeeded", std::nullopt, {OperationStatus::Succeeded{OperationId::Connect}}, false, false},
      {"connect failed", std::nullopt, {OperationStatus::Failed{"x", OperationId::Connect}}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case uses a fresh App, so only the tunnel state and status set below differ.
    App app;
    app.tunnel_state = c.tunnel;
    app.status = c.status;
    EXPECT_EQ(tick_wanted(app, c.camera), c.wanted);
  }
}

TEST(TickTimer, FirstTickIsDueAtOnceThenEvery33Milliseconds) {
  const LoopClock::time_point t0{std::chrono::seconds{10}};
  TickTimer timer(t0);
  // The deadline starts at the start time, so the first tick is due at once.
  EXPECT_TRUE(timer.due(t0));
  timer.take(t0);
  EXPECT_EQ(timer.deadline(), t0 + milliseconds{33});
  // Due means now is at or after the deadline, so t0+32 is 1 ms early.
  EXPECT_FALSE(timer.due(t0 + milliseconds{32}));
  // Up to 5 ms late keeps the grid.
  timer.take(t0 + milliseconds{38});
  // t0+38 is exactly 5 ms past t0+33, which still counts as on time, so one period is added.
  EXPECT_EQ(timer.deadline(), t0 + milliseconds{66});
}

TEST(TickTimer, LateTickSkipsToTheNextGridStepWithoutABurst) {
  const LoopClock::time_point t0{std::chrono::seconds{10}};
  struct Case {
    milliseconds taken_at;
    milliseconds next;
  };
  // Deadline at t0 + 33 in every case.
  for (const Case c : {Case{milliseconds{39}, milliseconds{66}}, Case{milliseconds{65}, milliseconds{66}},
                       Case{milliseconds{66}, milliseconds{99}}, Case{milliseconds{1000}, milliseconds{1023}}}) {
    SCOPED_TRACE(c.taken_at.count());
    TickTimer timer(t0);
    timer.take(t0);
    // Taken at 39 or 65, the next step is 66; taken exactly on 66, it is 99, since the new
    // deadline always lies after now; taken at 1000, it is 1023.
    timer.take(t0 + c.taken_at);
    EXPECT_EQ(timer.deadline(), t0 + c.next);
  }
}

}  // namespace
}  // namespace orbelin::app
