/*
 * Combines raw mode and the setup bytes into one session object. start() enables raw mode, writes
 * the setup, and moves the RawMode guard into the session; restore() and the destructor undo both,
 * raw mode first, then restore_sequence() and show_cursor_sequence().
 */
#include "platform/term/session.hpp"

#include <utility>

#include "platform/term/sequences.hpp"

namespace orbelin::term {
namespace {

// Wraps a write_all failure as a TermOp::Write error carrying the same errno.
std::expected<void, TermError> write_to(SystemCalls& os, int fd, const std::string& bytes) {
  if (const auto written = os.write_all(fd, bytes); !written) {
    return std::unexpected(TermError{TermOp::Write, written.error()});
  }
  return {};
}

}  // namespace

std::expected<TerminalSession, TermError> TerminalSession::start(SystemCalls& os, int input_fd,
                                                                 int output_fd) {
  std::expected<RawMode, TermError> raw = RawMode::enable(os, input_fd);
  if (!raw) return std::unexpected(raw.error());
  if (const auto written = write_to(os, output_fd, setup_sequence()); !written) {
    (void)raw->restore();
    return std::unexpected(written.error());
  }
  return TerminalSession(os, output_fd, std::move(*raw));
}

TerminalSession::TerminalSession(SystemCalls& os, int output_fd, RawMode raw)
    : os_(&os), output_fd_(output_fd), raw_(std::move(raw)) {}

TerminalSession::TerminalSession(TerminalSession&& other) noexcept
    : os_(other.os_),
      output_fd_(other.output_fd_),
      raw_(std::move(other.raw_)),
      active_(other.active_) {
  // The moved-from session skips its destructor's restore; its RawMode was moved as well and is
  // already inactive.
  other.active_ = false;
}

TerminalSession::~TerminalSession() {
  if (!active_) return;
  // An early way out: give back as much as possible, whatever fails.
  (void)raw_.restore();
  (void)write_to(*os_, output_fd_, restore_sequence());
  (void)write_to(*os_, output_fd_, show_cursor_sequence());
}

std::expected<void, TermError> TerminalSession::restore() {
  if (!active_) return {};
  // Cleared first, so that after a failed step neither a later call nor the destructor tries
  // again.
  active_ = false;
  if (auto r = raw_.restore(); !r) return r;
  if (auto r = write_to(*os_, output_fd_, restore_sequence()); !r) return r;
  return write_to(*os_, output_fd_, show_cursor_sequence());
}

}  // namespace orbelin::term
