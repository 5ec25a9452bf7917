// The event listener: a thread of its own that follows the daemon's event
// stream over a connection of its own and hands the changes the user
// interface needs to the run loop as DaemonUpdate items.
#pragma once

#include <memory>    // std::shared_ptr
#include <optional>  // std::optional
#include <vector>    // std::vector

#include "management_interface.pb.h"  // the generated wire messages
#include "orbelin-tui/integration/daemon_update.hpp"
#include "orbelin-tui/integration/listener_loop.hpp"
#include "orbelin-tui/integration/listener_thread.hpp"
#include "orbelin/management/client.hpp"
#include "platform/runtime/channel.hpp"
#include "platform/runtime/stop.hpp"
#include "platform/runtime/wake_up.hpp"

namespace orbelin::integration {

namespace tolerant {

/// The update one event makes, or none. An event without a member (or of a
/// kind this program does not know) and an event whose payload does not
/// convert are dropped with one WARN event each; a removed device, a new
/// access method and leak information convert and are dropped silently.
/// Settings are repaired as tolerant::convert_settings does.
[[nodiscard]] std::optional<DaemonUpdate> update_from_event(
    ::orbelin_daemon::management_interface::DaemonEvent&& event);

/// The daemon's tunnel state, settings (read as tolerant::get_settings does)
/// and device state, read on `client` and given as updates in this order, for
/// a listener that subscribed again and may have missed events meanwhile. A
/// read that fails gives no update and one WARN event; the others are still
/// read. None once `stop` is requested: the listener is ending, and a read
/// the stop cut short is not worth a warning.
[[nodiscard]] std::optional<std::vector<DaemonUpdate>> current_state_updates(
    management::ManagementClient& client, const runtime::StopToken& stop = {});

}  // namespace tolerant

/// A running event listener: the updates for the run loop (a channel of
/// kEventChannelCapacity items) and the thread that feeds it. The thread ends
/// by itself at its first send after the receiver is gone; destroying the
/// listener closes the channel, stops the thread and joins it.
struct EventListener {
  ListenerThread thread;  // declared first: the channel closes before the join
  runtime::Receiver<DaemonUpdate> updates;
};

/// Starts the listener on `client`, which belongs to it alone from now on.
/// Every time it subscribes again after a lost stream, it first sends the
/// daemon's current state (tolerant::current_state_updates), so that a daemon
/// that restarted or events missed meanwhile leave nothing stale behind.
/// Every item sent notifies `wake` when one is given.
[[nodiscard]] EventListener spawn_event_listener(management::ManagementClient client,
                                                 std::shared_ptr<runtime::WakeUp> wake = nullptr,
                                                 ListenerOptions options = {});

}  // namespace orbelin::integration
