#include "orbelin-tui/app/entry/startup.hpp"

#include <fmt/format.h>

#include "logging/logging.hpp"
#include "orbelin-tui/app/state/client_version.hpp"
#include "platform/unicode/properties.hpp"
#include "platform/unicode/utf8.hpp"

namespace orbelin::app {
namespace {

// `text` without the Unicode White_Space at its start and end; invalid bytes are kept.
std::string_view trimmed(std::string_view text) {
  std::size_t start = 0;
  std::size_t end = 0;
  bool seen_other = false;
  for (std::size_t at = 0; at < text.size();) {
    const unicode::Decoded decoded = unicode::decode_next(text.substr(at));
    const bool space = decoded.valid && unicode::is_white_space(decoded.code_point);
    if (!space) {
      if (!seen_other) start = at;
      seen_other = true;
      end = at + decoded.length;
    }
    at += decoded.length;
  }
  return text.substr(start, end - start);
}

}  // namespace

void run_initial_resync(App& app, integration::RpcClient& client) {
  app.begin_operation(OperationId::InitialResync);
  const std::expected<void, integration::CallError> resynced = app.resync(client);
  if (resynced) {
    app.status.value = OperationStatus::Succeeded{OperationId::InitialResync};
    return;
  }
  app.record_failure(OperationId::InitialResync, resynced.error());
  logging::warn(kStartupLogTarget, fmt::format("Initial state resync failed: {}. The UI may show stale data",
                                               resynced.error().display()));
}

void check_daemon_version(const std::optional<std::string>& daemon_version) {
  if (!daemon_version) {
    logging::warn(kStartupLogTarget, "Daemon version unknown - initial resync may have failed.");
    return;
  }
  if (trimmed(*daemon_version) == trimmed(CLIENT_VERSION)) {
    logging::info(kStartupLogTarget, fmt::format("Daemon version matches client: {}", *daemon_version));
    return;
  }
  logging::warn(kStartupLogTarget,
                fmt::format("Daemon/client version mismatch: client built against `{}`, daemon reports `{}`. "
                            "Some RPCs may fail with 'Failed to parse gRPC response' due to protobuf schema "
                            "drift between versions. Either rebuild the TUI against your daemon's version or "
                            "upgrade the daemon to match.",
                            CLIENT_VERSION, *daemon_version));
}

}  // namespace orbelin::app
