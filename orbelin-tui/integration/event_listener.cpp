#include "orbelin-tui/integration/event_listener.hpp"

#include <expected>  // std::expected
#include <utility>   // std::move

#include "logging/logging.hpp"
#include "management-interface/types/conversions/access_method.hpp"
#include "management-interface/types/conversions/daemon_event.hpp"
#include "management-interface/types/conversions/device.hpp"
#include "management-interface/types/conversions/relay_list.hpp"
#include "management-interface/types/conversions/tunnel_state.hpp"
#include "management-interface/types/conversions/version.hpp"
#include "orbelin-tui/integration/rpc.hpp"
#include "orbelin-tui/integration/tolerant_settings.hpp"

namespace orbelin::integration {

namespace tolerant {
namespace {

namespace proto = ::orbelin_daemon::management_interface;
using management::ManagementError;

void warn_not_convertible(const ManagementError& error) {
  logging::warn(kLogTarget, "daemon event failed to decode (likely version skew); dropping and keeping listener alive",
                {{"error", error.display()}});
}

ManagementError as_management_error(ManagementError&& error) { return std::move(error); }
ManagementError as_management_error(management::TypeConversionError&& error) {
  return ManagementError::invalid_response(std::move(error));
}

// The converted payload, or none after the WARN for its failure.
template <class Value, class Error>
std::optional<Value> converted_or_warn(std::expected<Value, Error>&& converted) {
  if (converted) return std::move(*converted);
  warn_not_convertible(as_management_error(std::move(converted.error())));
  return std::nullopt;
}

template <class Value, class Error>
std::optional<DaemonUpdate> update(std::expected<Value, Error>&& converted) {
  std::optional<Value> value = converted_or_warn(std::move(converted));
  if (!value) return std::nullopt;
  return DaemonUpdate{std::move(*value)};
}

// A payload the user interface does not use: converted, then dropped; only a failure shows.
template <class Value, class Error>
std::optional<DaemonUpdate> no_update(std::expected<Value, Error>&& converted) {
  (void)converted_or_warn(std::move(converted));
  return std::nullopt;
}

}  // namespace

std::optional<DaemonUpdate> update_from_event(proto::DaemonEvent&& event) {
  switch (event.event_case()) {
    case proto::DaemonEvent::kTunnelState:
      return update(management::try_from_proto(std::move(*event.mutable_tunnel_state())));
    case proto::DaemonEvent::kSettings: return update(convert_settings(std::move(*event.mutable_settings())));
    case proto::DaemonEvent::kRelayList:
      return update(management::try_from_proto(std::move(*event.mutable_relay_list())));
    case proto::DaemonEvent::kVersionInfo:
      return update(management::try_from_proto(std::move(*event.mutable_version_info())));
    case proto::DaemonEvent::kDeviceEvent: {
      // The cause is checked by the conversion but not passed on.
      std::optional<types::DeviceEvent> device_event =
          converted_or_warn(management::try_from_proto(std::move(*event.mutable_device_event())));
      if (!device_event) return std::nullopt;
      return DaemonUpdate{std::move(device_event->new_state)};
    }
    case proto::DaemonEvent::kRemoveDeviceEvent:
      return no_update(management::try_from_proto(std::move(*event.mutable_remove_device_event())));
    case proto::DaemonEvent::kNewAccessMethod:
      return no_update(management::try_from_proto(std::move(*event.mutable_new_access_method())));
    case proto::DaemonEvent::kLeakInfo:
      return no_update(management::try_from_proto(std::move(*event.mutable_leak_info())));
    case proto::DaemonEvent::EVENT_NOT_SET: break;
  }
  logging::warn(kLogTarget, "daemon emitted an empty event envelope; dropping and keeping listener alive");
  return std::nullopt;
}

}  // namespace tolerant

EventListener spawn_event_listener(management::ManagementClient client, std::shared_ptr<runtime::WakeUp> wake,
                                   ListenerOptions options) {
  auto [sender, receiver] = runtime::bounded_channel<DaemonUpdate>(kEventChannelCapacity, std::move(wake));
  ListenerThread thread([client = std::move(client), sender = std::move(sender),
                         options = std::move(options)](runtime::StopToken stop) mutable {
    const auto subscribe = [](management::ManagementClient& current) { return current.events_listen(); };
    const auto deliver = [&](::orbelin_daemon::management_interface::DaemonEvent&& event) {
      std::optional<DaemonUpdate> update = tolerant::update_from_event(std::move(event));
      return !update || sender.send(std::move(*update), stop).has_value();
    };
    run_listener(std::move(client), subscribe, deliver, options, stop);
  });
  return EventListener{std::move(thread), std::move(receiver)};
}

std::expected<EventListener, CallError> RpcClient::start_event_listener(std::shared_ptr<runtime::WakeUp> wake) {
  std::expected<management::ManagementClient, management::ManagementError> client = tolerant::connect();
  if (!client) return std::unexpected(CallError(std::move(client.error())));
  return spawn_event_listener(std::move(*client), std::move(wake));
}

}  // namespace orbelin::integration
