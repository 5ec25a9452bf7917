// The log listener: a thread of its own that follows the daemon's log stream
// over a connection of its own and feeds every line into the log channel.
#pragma once

#include "orbelin-tui/integration/listener_loop.hpp"
#include "orbelin-tui/integration/listener_thread.hpp"
#include "orbelin-tui/integration/log_entry.hpp"
#include "orbelin/management/client.hpp"
#include "platform/runtime/channel.hpp"

namespace orbelin::integration {

/// Starts the listener on `client`, which belongs to it alone from now on.
/// Each line goes into `log` as a daemon entry with its text unchanged and the
/// local time of its arrival, waiting while the channel is full. The thread
/// ends by itself at its first send after the receiver is gone.
[[nodiscard]] ListenerThread spawn_log_listener(management::ManagementClient client,
                                                runtime::BoundedSender<LogEntry> log,
                                                ListenerOptions options = {});

}  // namespace orbelin::integration
