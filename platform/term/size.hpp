// Terminal size and resize detection.
//
// A resize signal (term/resize_signal.hpp) says when to look; a SizeWatcher then tells
// whether the size really changed since it last looked.
#pragma once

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
  explicit SizeWatcher(WindowSize current) : size_(current) {}

  // Queries the size; a ResizeEvent when it differs from the last size seen.
  [[nodiscard]] std::expected<std::optional<ResizeEvent>, TermError> check(SystemCalls& os, int fd);

  [[nodiscard]] WindowSize size() const { return size_; }

 private:
  WindowSize size_;
};

}  // namespace orbelin::term
