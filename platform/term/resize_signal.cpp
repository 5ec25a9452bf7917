/*
 * Blocks SIGWINCH and owns a signal descriptor for it, closed on destruction unless moved from;
 * drain_resize_signal empties that descriptor once poll reports it readable.
 */
#include "platform/term/resize_signal.hpp"

#include <signal.h>
#include <sys/signalfd.h>

#include <array>

namespace orbelin::term {

void block_resize_signal() noexcept {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGWINCH);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

std::expected<ResizeSignal, TermError> ResizeSignal::open(SystemCalls& os) {
  const std::expected<int, int> fd = os.open_resize_signal();
  if (!fd) return std::unexpected(TermError{TermOp::WatchSize, fd.error()});
  return ResizeSignal(os, *fd);
}

ResizeSignal::ResizeSignal(ResizeSignal&& other) noexcept : os_(other.os_), fd_(other.fd_) { other.fd_ = -1; }

ResizeSignal::~ResizeSignal() {
  if (fd_ >= 0) os_->close(fd_);
}

bool drain_resize_signal(SystemCalls& os, int fd) {
  // One record per pending signal; SIGWINCH is a standard signal, so at most one is pending.
  std::array<char, sizeof(signalfd_siginfo) * 4> records{};
  bool any = false;
  for (;;) {
    const std::expected<std::size_t, int> n = os.read(fd, records);
    // A failed read, such as EAGAIN on the non-blocking descriptor once it is empty, or a read of
    // 0 bytes ends the loop.
    if (!n || *n == 0) return any;
    any = true;
    // A short read means nothing more was pending; only a full buffer of 4 records leads to
    // another read.
    if (*n < records.size()) return any;
  }
}

}  // namespace orbelin::term
