#include "platform/runtime/wake_up.hpp"

#include <sys/eventfd.h>  // eventfd
#include <unistd.h>       // read, write, close

#include <cerrno>   // errno
#include <cstdint>  // std::uint64_t

namespace orbelin::runtime {

std::expected<std::shared_ptr<WakeUp>, std::error_code> WakeUp::create() {
  const int fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (fd < 0) return std::unexpected(std::error_code(errno, std::system_category()));
  return std::shared_ptr<WakeUp>(new WakeUp(fd));
}

WakeUp::~WakeUp() { ::close(fd_); }

void WakeUp::notify() noexcept {
  // The exchange pairs with the one in drain: whoever drains afterwards
  // synchronises with this notifier and sees what it published before.
  if (signalled_.exchange(true, std::memory_order_acq_rel)) return;
  const std::uint64_t one = 1;
  while (::write(fd_, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

void WakeUp::drain() noexcept {
  // Read first, clear second: a notify that comes in between either finds
  // the flag set (and the caller looks at its sources right after this) or
  // writes again, leaving the descriptor readable for the next poll.
  std::uint64_t count = 0;
  while (::read(fd_, &count, sizeof count) < 0 && errno == EINTR) {
  }
  signalled_.exchange(false, std::memory_order_acq_rel);
}

}  // namespace orbelin::runtime
