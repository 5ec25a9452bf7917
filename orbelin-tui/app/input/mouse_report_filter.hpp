// Swallows the key presses that are the remains of a mouse report the input
// decoder did not recognise: ESC [ < digits and semicolons, then M or m.
#pragma once

#include <cstdint>  // std::uint8_t

#include "platform/term/event.hpp"

namespace orbelin::app {

class MouseReportFilter {
 public:
  /// Feeds one key press (callers pass Press events only); true when it is
  /// part of a mouse report and must be dropped. The ESC that starts a report
  /// is never swallowed: it may well be a real Esc.
  [[nodiscard]] bool swallow(const term::KeyEvent& key) noexcept;

  [[nodiscard]] std::uint8_t state() const noexcept { return state_; }

  /// The longest run of parameters swallowed before giving up on a report.
  static constexpr std::uint8_t kMaxParameterKeys = 16;

 private:
  std::uint8_t state_ = 0;  // 0 idle, 1 after ESC, 2 after ESC [, 3 inside the parameters
  std::uint8_t count_ = 0;  // keys swallowed in state 3
};

}  // namespace orbelin::app
