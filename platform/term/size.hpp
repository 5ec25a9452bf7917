// Terminal size and resize detection.
//
// We install no signal handler, so SIGWINCH is never seen. Instead the run loop asks a
// SizeWatcher on every pass and caps each wait at SizeWatcher::kCheckInterval; an unchanged
// size yields no event, so an idle screen still draws nothing.
#pragma once

#include <chrono>
#include <expected>
#include <optional>

#include "platform/term/error.hpp"
#include "platform/term/event.hpp"
#include "platform/term/system_calls.hpp"

namespace orbelin::term {

// The terminal's size in cells (TIOCGWINSZ).
[[nodiscard]] std::expected<WindowSize, TermError> query_size(SystemCalls& os, int fd);

// Notices size changes by asking the terminal.
class SizeWatcher {
 public:
  // The longest a wait may last before the next check.
  static constexpr std::chrono::milliseconds kCheckInterval{250};

  explicit SizeWatcher(WindowSize current) : size_(current) {}

  // Queries the size; a ResizeEvent when it differs from the last size seen.
  [[nodiscard]] std::expected<std::optional<ResizeEvent>, TermError> check(SystemCalls& os, int fd);

  [[nodiscard]] WindowSize size() const { return size_; }

 private:
  WindowSize size_;
};

}  // namespace orbelin::term
