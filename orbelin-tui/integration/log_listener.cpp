/*
 * Runs the daemon's log stream on a thread of its own. The thread gives run_listener two steps:
 * one that opens the stream on the current client, and one that turns each received line into a
 * daemon entry stamped with its local arrival time and sends it into the log channel.
 */
#include "orbelin-tui/integration/log_listener.hpp"

#include <expected>  // std::expected
#include <utility>   // std::move

#include "orbelin-tui/integration/rpc.hpp"

namespace orbelin::integration {

ListenerThread spawn_log_listener(management::ManagementClient client,
                                  runtime::BoundedSender<LogEntry> log, ListenerOptions options) {
  return ListenerThread([client = std::move(client), log = std::move(log),
                         options = std::move(options)](runtime::StopToken stop) mutable {
    const auto subscribe = [](management::ManagementClient& current) {
      return current.log_listen();
    };
    const auto deliver = [&](::orbelin_daemon::management_interface::LogMessage&& line) {
      LogEntry entry{LogEntry::Daemon{std::move(*line.mutable_message()), LocalDateTime::now()}};
      // The send waits while the channel is full, and the stop token can end that wait. A failed
      // send returns false, which ends the thread at the first send after the receiver is gone.
      return log.send(std::move(entry), stop).has_value();
    };
    run_listener(std::move(client), subscribe, deliver, options, stop);
  });
}

std::expected<ListenerThread, CallError> RpcClient::start_log_listener(
    runtime::BoundedSender<LogEntry> log) {
  std::expected<management::ManagementClient, management::ManagementError> client =
      tolerant::connect();
  // On this early return `log` is dropped with the parameter, so its receiver sees the channel
  // closed.
  if (!client) return std::unexpected(CallError(std::move(client.error())));
  return spawn_log_listener(std::move(*client), std::move(log));
}

}  // namespace orbelin::integration
