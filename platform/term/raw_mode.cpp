/*
 * Switches a terminal into raw mode and keeps the saved settings so that they are put back once,
 * by restore() or by the destructor. enable() reads the settings, applies make_raw of them, and
 * only then builds the guard that holds them.
 */
#include "platform/term/raw_mode.hpp"

namespace orbelin::term {

termios make_raw(const termios& original) {
  termios t = original;
  t.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  // CSIZE is a field of several bits, so it is cleared before CS8 is set; clearing PARENB turns
  // parity off.
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  t.c_cflag |= CS8;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

std::expected<RawMode, TermError> RawMode::enable(SystemCalls& os, int fd) {
  const std::expected<termios, int> saved = os.get_attributes(fd);
  if (!saved) return std::unexpected(TermError{TermOp::EnterRawMode, saved.error()});
  if (const auto set = os.set_attributes(fd, make_raw(*saved)); !set) {
    return std::unexpected(TermError{TermOp::EnterRawMode, set.error()});
  }
  return RawMode(os, fd, *saved);
}

RawMode::RawMode(SystemCalls& os, int fd, const termios& saved)
    : os_(&os), fd_(fd), saved_(saved) {}

RawMode::RawMode(RawMode&& other) noexcept
    : os_(other.os_), fd_(other.fd_), saved_(other.saved_), active_(other.active_) {
  // The moved-from guard becomes inactive, so only one object restores the settings.
  other.active_ = false;
}

RawMode::~RawMode() { (void)restore(); }

std::expected<void, TermError> RawMode::restore() {
  if (!active_) return {};
  // Cleared before the call, so a failed restore is not tried again by the destructor.
  active_ = false;
  if (const auto set = os_->set_attributes(fd_, saved_); !set) {
    return std::unexpected(TermError{TermOp::RestoreMode, set.error()});
  }
  return {};
}

}  // namespace orbelin::term
