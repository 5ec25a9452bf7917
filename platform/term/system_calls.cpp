/*
 * Implements SystemCalls with the real POSIX calls and maps each failure to its errno.
 * system_calls() hands out one process-wide instance, created on first use.
 */
#include "platform/term/system_calls.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>

namespace orbelin::term {
namespace {

class PosixCalls final : public SystemCalls {
 public:
  std::expected<termios, int> get_attributes(int fd) override {
    termios t{};
    if (::tcgetattr(fd, &t) != 0) return std::unexpected(errno);
    return t;
  }

  std::expected<void, int> set_attributes(int fd, const termios& attributes) override {
    if (::tcsetattr(fd, TCSANOW, &attributes) != 0) return std::unexpected(errno);
    return {};
  }

  std::expected<void, int> write_all(int fd, std::string_view bytes) override {
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd, bytes.data(), bytes.size());
      // A partial write drops the bytes already written and loops with the rest.
      if (n > 0) {
        bytes.remove_prefix(static_cast<std::size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      // On a non-blocking descriptor, waits until poll reports it writable and tries again; an
      // interrupted poll also leads to a retry.
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        // Standard output may have been left non-blocking by another program.
        pollfd p{.fd = fd, .events = POLLOUT, .revents = 0};
        if (::poll(&p, 1, -1) < 0 && errno != EINTR) return std::unexpected(errno);
        continue;
      }
      // A write of 0 bytes while bytes remain is reported as EIO, so the loop cannot spin.
      return std::unexpected(n == 0 ? EIO : errno);
    }
    return {};
  }

  std::expected<WindowSize, int> window_size(int fd) override {
    winsize ws{};
    if (::ioctl(fd, TIOCGWINSZ, &ws) != 0) return std::unexpected(errno);
    // The pixel fields of winsize are not used.
    return WindowSize{.columns = ws.ws_col, .rows = ws.ws_row};
  }

  std::expected<std::size_t, int> read(int fd, std::span<char> buffer) override {
    for (;;) {
      // Retries only on EINTR; any other failure, EAGAIN included, goes back to the caller.
      const ssize_t n = ::read(fd, buffer.data(), buffer.size());
      if (n >= 0) return static_cast<std::size_t>(n);
      if (errno != EINTR) return std::unexpected(errno);
    }
  }

  std::expected<int, int> poll(std::span<pollfd> fds, int timeout_ms) override {
    // Unlike read, an interrupted poll is returned as an EINTR error, which wait_for_input turns
    // into nothing ready.
    const int n = ::poll(fds.data(), fds.size(), timeout_ms);
    if (n < 0) return std::unexpected(errno);
    return n;
  }

  bool is_terminal(int fd) override { return ::isatty(fd) == 1; }

  std::expected<int, int> open_terminal(const char* path) override {
    for (;;) {
      const int fd = ::open(path, O_RDWR | O_NOCTTY | O_CLOEXEC);
      if (fd >= 0) return fd;
      if (errno != EINTR) return std::unexpected(errno);
    }
  }

  void close(int fd) override { ::close(fd); }

  std::expected<int, int> open_resize_signal() override {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGWINCH);
    // Non-blocking, so a read of an empty descriptor fails with EAGAIN instead of waiting.
    const int fd = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (fd < 0) return std::unexpected(errno);
    return fd;
  }
};

}  // namespace

SystemCalls& system_calls() {
  // A function-local static, so the instance is created once, on the first call, and that first
  // initialization is thread-safe.
  static PosixCalls calls;
  return calls;
}

}  // namespace orbelin::term
