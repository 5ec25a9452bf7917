// Terminal resizes as events: SIGWINCH, blocked in every thread, read through a signal
// descriptor that the run loop polls beside the terminal. No handler is installed and no
// other signal is touched.
#pragma once

#include <expected>

#include "platform/term/error.hpp"
#include "platform/term/system_calls.hpp"

namespace orbelin::term {

// Blocks SIGWINCH in the calling thread. Call it first in main, before any thread exists, so
// that every thread inherits the mask and the signal stays pending for the descriptor.
void block_resize_signal() noexcept;

// Owns the signal descriptor.
class ResizeSignal {
 public:
  // Fails with TermOp::WatchSize when the descriptor cannot be made.
  [[nodiscard]] static std::expected<ResizeSignal, TermError> open(SystemCalls& os);

  ResizeSignal(ResizeSignal&& other) noexcept;
  ResizeSignal& operator=(ResizeSignal&&) = delete;
  ResizeSignal(const ResizeSignal&) = delete;
  ResizeSignal& operator=(const ResizeSignal&) = delete;
  ~ResizeSignal();

  // Readable (POLLIN) while a resize is pending.
  [[nodiscard]] int fd() const { return fd_; }

 private:
  ResizeSignal(SystemCalls& os, int fd) : os_(&os), fd_(fd) {}

  SystemCalls* os_;
  int fd_;
};

// Consumes every pending resize signal of `fd`; true when there was one.
bool drain_resize_signal(SystemCalls& os, int fd);

}  // namespace orbelin::term
