// The time point a timed wait ends at, saturated so that a very long timeout
// (up to duration::max()) means "practically never" instead of overflowing.
#pragma once

#include <algorithm>  // std::min
#include <chrono>     // std::chrono::steady_clock

namespace orbelin::runtime {

[[nodiscard]] inline std::chrono::steady_clock::time_point deadline_after(
    std::chrono::steady_clock::duration timeout) noexcept {
  using clock = std::chrono::steady_clock;
  const auto now = clock::now();
  if (timeout <= clock::duration::zero()) return now;
  return now + std::min(timeout, clock::time_point::max() - now);
}

}  // namespace orbelin::runtime
