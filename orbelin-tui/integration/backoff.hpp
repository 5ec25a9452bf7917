// The reconnect back-off of the listeners: a wait before every attempt, 1 s
// at first and doubling up to 30 s, without end, until an attempt succeeds or
// the listener is told to stop.
#pragma once

#include <algorithm>    // std::min
#include <chrono>       // std::chrono::seconds
#include <functional>   // std::function
#include <optional>     // std::optional
#include <type_traits>  // std::invoke_result_t, std::remove_cvref_t

#include "platform/runtime/stop.hpp"

namespace orbelin::integration {

/// The first wait of every back-off.
inline constexpr std::chrono::seconds kReconnectInitialDelay{1};
/// The longest wait.
inline constexpr std::chrono::seconds kReconnectMaxDelay{30};

/// The wait after a failed attempt that followed a wait of `delay`: twice it,
/// at most kReconnectMaxDelay (16 s gives 30 s, not 32 s).
[[nodiscard]] constexpr std::chrono::seconds next_reconnect_delay(
    std::chrono::seconds delay) noexcept {
  return std::min(delay * 2, kReconnectMaxDelay);
}

/// Waits `delay` before an attempt. Returns false when a stop request ended
/// (or preceded) the wait; the back-off then gives up.
using BackoffSleep =
    std::function<bool(std::chrono::seconds delay, const runtime::StopToken& stop)>;

/// The program's wait: sleeps on the stop token, so a stop request ends it at once.
bool sleep_unless_stopped(std::chrono::seconds delay, const runtime::StopToken& stop);

/// Runs `attempt` (returning a std::expected) after waits of 1, 2, 4, 8, 16,
/// 30, 30, ... seconds until it succeeds, and returns its value. Failures are
/// discarded; nothing is logged and nothing carries over to the next call.
/// None once `sleep` reports a stop.
template <class Attempt>
[[nodiscard]] auto retry_with_backoff(Attempt&& attempt, const BackoffSleep& sleep,
                                      const runtime::StopToken& stop)
    -> std::optional<typename std::remove_cvref_t<std::invoke_result_t<Attempt&>>::value_type> {
  std::chrono::seconds delay = kReconnectInitialDelay;
  for (;;) {
    if (!sleep(delay, stop)) return std::nullopt;
    auto result = attempt();
    if (result) return std::move(*result);
    delay = next_reconnect_delay(delay);
  }
}

}  // namespace orbelin::integration
