/*
 * Queries the terminal size and turns a change against the last size seen into a resize event.
 */
#include "platform/term/size.hpp"

namespace orbelin::term {

std::expected<WindowSize, TermError> query_size(SystemCalls& os, int fd) {
  const std::expected<WindowSize, int> size = os.window_size(fd);
  if (!size) return std::unexpected(TermError{TermOp::QuerySize, size.error()});
  return *size;
}

std::expected<std::optional<ResizeEvent>, TermError> SizeWatcher::check(SystemCalls& os, int fd) {
  const std::expected<WindowSize, TermError> now = query_size(os, fd);
  // A failed query returns before size_ is touched, so the next check still compares against the
  // last good size.
  if (!now) return std::unexpected(now.error());
  if (*now == size_) return std::nullopt;
  size_ = *now;
  return ResizeEvent{.columns = now->columns, .rows = now->rows};
}

}  // namespace orbelin::term
