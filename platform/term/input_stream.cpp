/*
 * Waits on up to three descriptors and reports which are readable, then reads terminal bytes into
 * a decoder and turns them into events. InputStream records the clock time of each feed or advance
 * in last_advance_. settle_timeout uses it to give the poll timeout left before a pending
 * unfinished sequence must be settled, and settle passes the elapsed time to the decoder.
 */
#include "platform/term/input_stream.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <string_view>

namespace orbelin::term {

std::expected<Readiness, TermError> wait_for_input(
    SystemCalls& os, WaitFds fds, std::optional<std::chrono::milliseconds> timeout) {
  // Negative descriptors are skipped, so the live ones are packed at the front and count says how
  // many.
  std::array<pollfd, 3> polled{};
  std::size_t count = 0;
  for (const int fd : {fds.input, fds.wake, fds.resize}) {
    if (fd >= 0) polled[count++] = pollfd{.fd = fd, .events = POLLIN, .revents = 0};
  }
  // -1 makes poll block; a given timeout is clamped to 0..INT_MAX ms so it cannot wrap in the int.
  int timeout_ms = -1;
  if (timeout) {
    timeout_ms =
        static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(timeout->count(), 0, INT_MAX));
  }
  const std::expected<int, int> n = os.poll(std::span(polled.data(), count), timeout_ms);
  if (!n) {
    // An interrupted poll reports nothing ready rather than an error.
    if (n.error() == EINTR) return Readiness{};
    return std::unexpected(TermError{TermOp::Wait, n.error()});
  }
  // Hangup and error flags count as readable so the next read surfaces them.
  constexpr short kReadable = POLLIN | POLLHUP | POLLERR | POLLNVAL;
  const auto ready = [&](int fd) {
    if (fd < 0) return false;
    for (std::size_t i = 0; i < count; ++i) {
      if (polled[i].fd == fd) return (polled[i].revents & kReadable) != 0;
    }
    return false;
  };
  return Readiness{.input = ready(fds.input), .wake = ready(fds.wake), .resize = ready(fds.resize)};
}

InputStream::InputStream(SystemCalls& os, int fd, std::chrono::nanoseconds escape_timeout)
    : os_(&os), fd_(fd), decoder_(escape_timeout) {}

std::expected<bool, TermError> InputStream::read(Clock::time_point now, std::vector<Event>& out) {
  std::array<char, 4096> buffer{};
  const std::expected<std::size_t, int> n = os_->read(fd_, buffer);
  if (!n) {
    // false means the input has ended; true means it is still open.
    if (n.error() == EIO) return false;
    if (n.error() == EAGAIN || n.error() == EWOULDBLOCK) return true;
    return std::unexpected(TermError{TermOp::Read, n.error()});
  }
  if (*n == 0) return false;
  decoder_.feed(std::string_view(buffer.data(), *n), out);
  last_advance_ = now;
  return true;
}

void InputStream::settle(Clock::time_point now, std::vector<Event>& out) {
  if (!decoder_.pending()) return;
  // A clock reading earlier than the last one counts as no time passed.
  if (now > last_advance_) {
    decoder_.advance(now - last_advance_, out);
    last_advance_ = now;
  }
}

std::optional<std::chrono::milliseconds> InputStream::settle_timeout(Clock::time_point now) const {
  const std::optional<std::chrono::nanoseconds> left = decoder_.time_to_settle();
  if (!left) return std::nullopt;
  const std::chrono::nanoseconds since =
      now > last_advance_ ? now - last_advance_ : std::chrono::nanoseconds{0};
  if (since >= *left) return std::chrono::milliseconds{0};
  // Rounding up keeps poll from waking just before the deadline: 1.2 ms left becomes 2 ms.
  return std::chrono::ceil<std::chrono::milliseconds>(*left - since);
}

}  // namespace orbelin::term
