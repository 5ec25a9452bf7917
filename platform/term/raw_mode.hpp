// Raw mode of a terminal, with the previous settings restored by a scope guard.
#pragma once

#include <termios.h>

#include <expected>

#include "platform/term/error.hpp"
#include "platform/term/system_calls.hpp"

namespace orbelin::term {

// The settings of raw mode derived from `original`: no echo, no line editing, no signals from
// keys (Ctrl+C arrives as a key), no input or output translation, 8-bit bytes, reads return
// after one byte.
[[nodiscard]] termios make_raw(const termios& original);

// Holds a terminal in raw mode; restores the saved settings on restore() or destruction.
class RawMode {
 public:
  // Saves the settings of `fd` and switches it to raw mode.
  [[nodiscard]] static std::expected<RawMode, TermError> enable(SystemCalls& os, int fd);

  RawMode(RawMode&& other) noexcept;
  RawMode& operator=(RawMode&&) = delete;
  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;
  ~RawMode();

  // Puts the saved settings back. Later calls, and the destructor, do nothing.
  std::expected<void, TermError> restore();

  [[nodiscard]] bool active() const { return active_; }

 private:
  RawMode(SystemCalls& os, int fd, const termios& saved);

  SystemCalls* os_;
  int fd_;
  termios saved_;
  bool active_ = true;
};

}  // namespace orbelin::term
