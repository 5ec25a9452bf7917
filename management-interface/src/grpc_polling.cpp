/*
 * Picks the gRPC polling engine. The comma-separated list in the poll-strategy variable is kept if
 * it names an engine this program accepts; otherwise the variable is overwritten with "poll".
 * choose_grpc_polling returns the value it replaced, if any, which replaced_polling_warning can
 * turn into a message.
 */
#include "orbelin/management/grpc_polling.hpp"

#include <cstdlib>  // ::getenv, ::setenv

#include <fmt/format.h>

namespace orbelin::management {

// Names are checked from left to right, and the first decisive one wins. "epoll1,none" is accepted
// and "none,poll" refused, while unknown names are passed over, so "foo,poll" is accepted and
// "foo" alone is refused.
bool grpc_can_poll_with(std::string_view engines) noexcept {
  for (;;) {
    const std::size_t comma = engines.find(',');
    const std::string_view name = engines.substr(0, comma);
    if (name == "epoll1" || name == "poll" || name == "all") return true;
    if (name == "none") return false;
    if (comma == std::string_view::npos) return false;
    engines.remove_prefix(comma + 1);
  }
}

std::optional<std::string> choose_grpc_polling() {
  const char* named = ::getenv(kGrpcPollStrategyVariable);
  // An unset variable is also set to "poll", but nullopt comes back because nothing was replaced.
  if (named != nullptr && grpc_can_poll_with(named)) return std::nullopt;
  std::optional<std::string> replaced;
  if (named != nullptr) replaced.emplace(named);
  ::setenv(kGrpcPollStrategyVariable, "poll", 1);
  return replaced;
}

std::string replaced_polling_warning(std::string_view rejected) {
  return fmt::format("{} {:?} is not a polling engine gRPC can run this program with; using \"poll\" instead. "
                     "Accepted: {}",
                     kGrpcPollStrategyVariable, rejected, kUsableGrpcPolling);
}

}  // namespace orbelin::management
