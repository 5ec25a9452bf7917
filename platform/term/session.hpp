// Taking over the terminal (raw mode, alternate screen, mouse reporting) and giving it back.
#pragma once

#include <expected>

#include "platform/term/error.hpp"
#include "platform/term/raw_mode.hpp"
#include "platform/term/system_calls.hpp"

namespace orbelin::term {

// Owns the terminal between start() and restore(). If restore() was never called, the
// destructor restores on a best-effort basis, so every way out gives the terminal back.
class TerminalSession {
 public:
  // Switches `input_fd` to raw mode (saving its settings), then writes setup_sequence() to
  // `output_fd` in one write. If the write fails, raw mode is switched off again and the write
  // error is returned.
  [[nodiscard]] static std::expected<TerminalSession, TermError> start(SystemCalls& os,
                                                                       int input_fd, int output_fd);

  TerminalSession(TerminalSession&& other) noexcept;
  TerminalSession& operator=(TerminalSession&&) = delete;
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;
  ~TerminalSession();

  // In this order: the saved settings back, restore_sequence(), show_cursor_sequence(). The
  // first failing step ends the restore and its error is returned. Runs once; later calls do
  // nothing and succeed.
  std::expected<void, TermError> restore();

 private:
  TerminalSession(SystemCalls& os, int output_fd, RawMode raw);

  SystemCalls* os_;
  int output_fd_;
  RawMode raw_;
  bool active_ = true;
};

}  // namespace orbelin::term
