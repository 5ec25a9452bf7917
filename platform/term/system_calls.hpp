// The few OS calls terminal control needs, behind an interface so that everything above it can
// be tested without a terminal. Failures carry the errno value.
#pragma once

#include <poll.h>
#include <termios.h>

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string_view>

namespace orbelin::term {

struct WindowSize {
  std::uint16_t columns = 0;
  std::uint16_t rows = 0;

  friend constexpr bool operator==(const WindowSize&, const WindowSize&) = default;
};

class SystemCalls {
 public:
  virtual ~SystemCalls() = default;

  virtual std::expected<termios, int> get_attributes(int fd) = 0;
  // Applies at once (TCSANOW).
  virtual std::expected<void, int> set_attributes(int fd, const termios& attributes) = 0;
  // Writes every byte, retrying after partial writes and interruptions.
  virtual std::expected<void, int> write_all(int fd, std::string_view bytes) = 0;
  virtual std::expected<WindowSize, int> window_size(int fd) = 0;
  // One read; 0 means end of input.
  virtual std::expected<std::size_t, int> read(int fd, std::span<char> buffer) = 0;
  // poll(2): the number of ready descriptors; a negative timeout waits without limit.
  virtual std::expected<int, int> poll(std::span<pollfd> fds, int timeout_ms) = 0;
  // isatty(3).
  virtual bool is_terminal(int fd) = 0;
  // Opens a terminal device for reading and writing (never as a new controlling terminal,
  // closed on exec); the new descriptor.
  virtual std::expected<int, int> open_terminal(const char* path) = 0;
  virtual void close(int fd) = 0;
  // A signal descriptor (non-blocking, closed on exec) that becomes readable when SIGWINCH is
  // pending; the signal must be blocked in every thread for it to arrive there.
  virtual std::expected<int, int> open_resize_signal() = 0;
};

// The real calls of this process.
[[nodiscard]] SystemCalls& system_calls();

}  // namespace orbelin::term
