/*
 * Decides when the run loop wants the animation tick and keeps the tick's deadline on a fixed
 * grid.
 */
#include "orbelin-tui/app/run_loop/tick.hpp"

#include <variant>  // std::holds_alternative

namespace orbelin::app {
namespace {

constexpr std::chrono::milliseconds kLateTolerance{5};

}  // namespace

bool tick_wanted(const App& app, bool camera_animating) noexcept {
  if (camera_animating || app.status.tunnel_change_running()) return true;
  if (!app.tunnel_state) return false;
  return std::holds_alternative<tunnel::TunnelState::Connecting>(app.tunnel_state->value) ||
         std::holds_alternative<tunnel::TunnelState::Disconnecting>(app.tunnel_state->value);
}

void TickTimer::take(LoopClock::time_point now) noexcept {
  if (now <= deadline_ + kLateTolerance) {
    deadline_ += kTickPeriod;
    return;
  }
  // More than 5 ms late, the whole missed periods plus one reach the first grid step after now: a
  // deadline of t0+33 taken at t0+1000 gives 967/33 = 29, so the next deadline is t0+1023.
  const auto periods_behind = (now - deadline_) / kTickPeriod;
  deadline_ += kTickPeriod * (periods_behind + 1);
}

}  // namespace orbelin::app
