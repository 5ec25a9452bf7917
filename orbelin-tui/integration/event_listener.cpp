/*
 * Turns the daemon's wire events into DaemonUpdate items and runs the listener thread that sends
 * them to the run loop. Empty envelopes and payloads that do not convert are logged and dropped.
 * Settings take the tolerant conversion, and the other kinds take the strict conversion, after
 * which update_of keeps only the kinds the interface uses. spawn_event_listener hands a bounded
 * channel's sender to run_listener through the subscribe, deliver and catch_up callbacks. deliver
 * and catch_up answer false as soon as a send fails.
 */
#include "orbelin-tui/integration/event_listener.hpp"

#include <expected>     // std::expected
#include <optional>     // std::optional
#include <string>       // std::string
#include <string_view>  // std::string_view
#include <utility>      // std::move
#include <variant>      // std::visit
#include <vector>       // std::vector

#include "logging/logging.hpp"
#include "management-interface/types/conversions/daemon_event.hpp"
#include "orbelin-tui/integration/rpc.hpp"
#include "orbelin-tui/integration/tolerant_settings.hpp"
#include "types/overloaded.hpp"

namespace orbelin::integration {

namespace tolerant {
namespace {

namespace proto = ::orbelin_daemon::management_interface;
using management::ManagementError;

void warn_not_convertible(const ManagementError& error) {
  logging::warn(
      kLogTarget,
      "daemon event failed to decode (likely version skew); dropping and keeping listener alive",
      {{"error", error.display()}});
}

// The update a converted event makes; none for the kinds the user interface
// does not use (a removed device, a new access method, leak information).
std::optional<DaemonUpdate> update_of(types::DaemonEvent&& event) {
  using Update = std::optional<DaemonUpdate>;
  // The generic lambda at the end catches every other alternative, so a removed device, an access
  // method or leak information converts and then yields none without a warning.
  return std::visit(
      types::Overloaded{
          [](tunnel::TunnelState&& state) -> Update { return DaemonUpdate{std::move(state)}; },
          [](types::Settings&& settings) -> Update { return DaemonUpdate{std::move(settings)}; },
          [](types::RelayList&& list) -> Update { return DaemonUpdate{std::move(list)}; },
          [](version::AppVersionInfo&& info) -> Update { return DaemonUpdate{std::move(info)}; },
          // The cause was checked by the conversion but is not passed on.
          [](types::DeviceEvent&& device) -> Update {
            return DaemonUpdate{std::move(device.new_state)};
          },
          [](auto&&) -> Update { return std::nullopt; },
      },
      std::move(event.value));
}

// One read of current_state_updates: its value as the next update, or a WARN.
// False when a stop came meanwhile.
template <class Read>
bool add_read(std::vector<DaemonUpdate>& updates, std::string_view method,
              const runtime::StopToken& stop, const Read& read) {
  auto value = read();
  // The stop is checked after the read, not before it, so a read that the stop cut short is never
  // logged as a failed read.
  if (stop.stop_requested()) return false;
  if (value) {
    updates.emplace_back(std::move(*value));
    return true;
  }
  logging::warn(kLogTarget,
                "daemon state read after resubscribing failed; keeping the last known value "
                "and the listener alive",
                {{"method", std::string(method)}, {"error", value.error().display()}});
  // A failed read still answers true, so the && chain in current_state_updates goes on to the next
  // read.
  return true;
}

}  // namespace

std::optional<std::vector<DaemonUpdate>> current_state_updates(
    management::ManagementClient& client, const runtime::StopToken& stop) {
  std::vector<DaemonUpdate> updates;
  // The && operator short-circuits, so the reads run in order (tunnel state, settings, device) and
  // a stop skips the rest. For example, a stop during GetSettings skips GetDevice and yields none.
  const bool read_all =
      add_read(updates, "GetTunnelState", stop, [&] { return client.get_tunnel_state(); }) &&
      add_read(updates, "GetSettings", stop, [&] { return get_settings(client); }) &&
      add_read(updates, "GetDevice", stop, [&] { return client.get_device(); });
  if (!read_all) return std::nullopt;
  return updates;
}

std::optional<DaemonUpdate> update_from_event(proto::DaemonEvent&& event) {
  // This case also covers a kind this build does not know, because the decoder skips that field
  // and leaves the envelope empty.
  if (event.event_case() == proto::DaemonEvent::EVENT_NOT_SET) {
    logging::warn(kLogTarget,
                  "daemon emitted an empty event envelope; dropping and keeping listener alive");
    return std::nullopt;
  }
  // Settings take the tolerant road: repaired first, recents converted leniently.
  if (event.event_case() == proto::DaemonEvent::kSettings) {
    // Settings bypass try_from_proto so that the tolerant repair applies, as it does to the
    // settings read in current_state_updates.
    auto settings = convert_settings(std::move(*event.mutable_settings()));
    if (settings) return DaemonUpdate{std::move(*settings)};
    warn_not_convertible(settings.error());
    return std::nullopt;
  }
  auto converted = management::try_from_proto(std::move(event));
  if (converted) return update_of(std::move(*converted));
  warn_not_convertible(converted.error());
  return std::nullopt;
}

}  // namespace tolerant

EventListener spawn_event_listener(management::ManagementClient client,
                                   std::shared_ptr<runtime::WakeUp> wake, ListenerOptions options) {
  auto [sender, receiver] =
      runtime::bounded_channel<DaemonUpdate>(kEventChannelCapacity, std::move(wake));
  ListenerThread thread([client = std::move(client), sender = std::move(sender),
                         options = std::move(options)](runtime::StopToken stop) mutable {
    const auto subscribe = [](management::ManagementClient& current) {
      return current.events_listen();
    };
    const auto send = [&](DaemonUpdate&& update) {
      // Only whether the item went through matters here; the error itself is dropped.
      return sender.send(std::move(update), stop).has_value();
    };
    const auto deliver = [&](::orbelin_daemon::management_interface::DaemonEvent&& event) {
      std::optional<DaemonUpdate> update = tolerant::update_from_event(std::move(event));
      // A dropped event counts as delivered so that reading continues; only a failed send yields
      // false.
      return !update || send(std::move(*update));
    };
    const auto catch_up = [&](management::ManagementClient& current) {
      std::optional<std::vector<DaemonUpdate>> updates =
          tolerant::current_state_updates(current, stop);
      // None means a stop came during the reads, so nothing at all is sent.
      if (!updates) return false;
      for (DaemonUpdate& update : *updates) {
        // The loop stops at the first failed send, so a gone receiver ends the catch-up after one
        // item instead of three.
        if (!send(std::move(update))) return false;
      }
      return true;
    };
    run_listener(std::move(client), subscribe, deliver, options, stop, catch_up);
  });
  return EventListener{std::move(thread), std::move(receiver)};
}

std::expected<EventListener, CallError> RpcClient::start_event_listener(
    std::shared_ptr<runtime::WakeUp> wake) {
  std::expected<management::ManagementClient, management::ManagementError> client =
      tolerant::connect();
  // A failed connection returns its error and starts no thread.
  if (!client) return std::unexpected(CallError(std::move(client.error())));
  return spawn_event_listener(std::move(*client), std::move(wake));
}

}  // namespace orbelin::integration
