/*
 * Uses standard input when it is a terminal, otherwise opens the controlling terminal; only an
 * opened descriptor is owned and closed on destruction.
 */
#include "platform/term/terminal_device.hpp"

namespace orbelin::term {

std::expected<TerminalDevice, TermError> TerminalDevice::open(SystemCalls& os, int stdin_fd) {
  if (os.is_terminal(stdin_fd)) return TerminalDevice(os, stdin_fd, false);
  const std::expected<int, int> opened = os.open_terminal(kControllingTerminalPath);
  if (!opened) return std::unexpected(TermError{TermOp::OpenTerminal, opened.error()});
  return TerminalDevice(os, *opened, true);
}

TerminalDevice::TerminalDevice(TerminalDevice&& other) noexcept
    : os_(other.os_), fd_(other.fd_), owned_(other.owned_) {
  // Only the moved-to device closes the descriptor, because the moved-from destructor now skips
  // it.
  other.owned_ = false;
}

TerminalDevice::~TerminalDevice() {
  if (owned_) os_->close(fd_);
}

}  // namespace orbelin::term
