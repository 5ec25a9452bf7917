/*
 * Runs the start-up steps that follow connecting: loading the daemon's state into the App under
 * the initial-resync operation, then comparing the daemon's reported version with the client's,
 * where the only effect is a log line.
 */
#include "orbelin-tui/app/entry/startup.hpp"

#include <fmt/format.h>

#include "logging/logging.hpp"
#include "orbelin-tui/app/state/client_version.hpp"
#include "platform/unicode/trim.hpp"

namespace orbelin::app {

void run_initial_resync(App& app, integration::RpcClient& client) {
  app.begin_operation(OperationId::InitialResync);
  const std::expected<void, integration::CallError> resynced = app.resync(client);
  if (resynced) {
    app.status.value = OperationStatus::Succeeded{OperationId::InitialResync};
    return;
  }
  // The failure goes on record for the operation and is logged once as a WARN; whatever the resync
  // loaded before the failing call is left in place.
  app.record_failure(OperationId::InitialResync, resynced.error());
  logging::warn(kStartupLogTarget, fmt::format("Initial state resync failed: {}. The UI may show stale data",
                                               resynced.error().display()));
}

void check_daemon_version(const std::optional<std::string>& daemon_version) {
  if (!daemon_version) {
    logging::warn(kStartupLogTarget, "Daemon version unknown - initial resync may have failed.");
    return;
  }
  // Both sides are trimmed before comparing, so 2026.6 with a trailing newline matches a client
  // version of 2026.6 while 2026.6-beta1 does not; the log line still shows the daemon's text
  // untrimmed.
  if (unicode::trim_white_space(*daemon_version) == unicode::trim_white_space(CLIENT_VERSION)) {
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
