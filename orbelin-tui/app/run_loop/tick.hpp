// The animation tick: when the loop wants it and when it is due.
#pragma once

#include <chrono>  // std::chrono

#include "orbelin-tui/app/state/app.hpp"

namespace orbelin::app {

using LoopClock = std::chrono::steady_clock;

/// The period of the animation tick (about 30 frames a second).
inline constexpr std::chrono::milliseconds kTickPeriod{33};
/// Whether the wait includes the tick: while a camera flight animates, a
/// connect, disconnect or reconnect runs, or the tunnel is Connecting or
/// Disconnecting. Otherwise an idle screen is redrawn only when an item arrives.
[[nodiscard]] bool tick_wanted(const App& app, bool camera_animating) noexcept;

/// A periodic deadline on a fixed grid whose first tick is due at once. A
/// tick taken late does not cause a burst of catch-up ticks.
class TickTimer {
 public:
  explicit TickTimer(LoopClock::time_point start) noexcept : deadline_(start) {}

  [[nodiscard]] LoopClock::time_point deadline() const noexcept { return deadline_; }
  [[nodiscard]] bool due(LoopClock::time_point now) const noexcept { return now >= deadline_; }

  /// Takes the due tick at `now` and sets the next deadline: one period after
  /// this one when taken within 5 ms of it, else the first step of the grid
  /// after `now`.
  void take(LoopClock::time_point now) noexcept;

 private:
  LoopClock::time_point deadline_;
};

}  // namespace orbelin::app
