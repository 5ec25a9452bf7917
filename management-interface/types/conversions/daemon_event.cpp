/*
 * Decodes daemon events and log messages from bytes and converts a decoded event to its domain
 * form. The event conversion dispatches on the oneof member and moves that payload into the
 * matching try_from_proto overload. A conversion failure is wrapped as an invalid-response
 * management error. Leak info is the exception, since its own conversion already yields a
 * management error. A message with no member set yields the MissingDaemonEvent error.
 */
#include "management-interface/types/conversions/daemon_event.hpp"

#include <utility>

#include "management-interface/types/conversions/access_method.hpp"
#include "management-interface/types/conversions/device.hpp"
#include "management-interface/types/conversions/relay_list.hpp"
#include "management-interface/types/conversions/settings.hpp"
#include "management-interface/types/conversions/tunnel_state.hpp"
#include "management-interface/types/conversions/version.hpp"

namespace orbelin::management {

std::expected<proto::DaemonEvent, DecodeError> decode_daemon_event(std::string_view bytes) {
  return decode<proto::DaemonEvent>(bytes);
}

std::expected<proto::LogMessage, DecodeError> decode_log_message(std::string_view bytes) {
  return decode<proto::LogMessage>(bytes);
}

namespace {

// Moves the payload out of the event, leaving it moved-from. A TypeConversionError becomes
// ManagementError::invalid_response, with the original error kept inside.
template <class Payload>
std::expected<types::DaemonEvent, ManagementError> event_from(Payload* payload) {
  auto converted = try_from_proto(std::move(*payload));
  if (!converted)
    return std::unexpected(ManagementError::invalid_response(std::move(converted.error())));
  return types::DaemonEvent{std::move(*converted)};
}

}  // namespace

std::expected<types::DaemonEvent, ManagementError> try_from_proto(proto::DaemonEvent&& event) {
  switch (event.event_case()) {
    case proto::DaemonEvent::kTunnelState:
      return event_from(event.mutable_tunnel_state());
    case proto::DaemonEvent::kSettings:
      return event_from(event.mutable_settings());
    case proto::DaemonEvent::kRelayList:
      return event_from(event.mutable_relay_list());
    case proto::DaemonEvent::kVersionInfo:
      return event_from(event.mutable_version_info());
    case proto::DaemonEvent::kDeviceEvent:
      return event_from(event.mutable_device_event());
    case proto::DaemonEvent::kRemoveDeviceEvent:
      return event_from(event.mutable_remove_device_event());
    case proto::DaemonEvent::kNewAccessMethod:
      return event_from(event.mutable_new_access_method());
    // Leak info passes its error through unchanged instead of wrapping it.
    case proto::DaemonEvent::kLeakInfo: {
      auto leak = try_from_proto(std::move(*event.mutable_leak_info()));
      if (!leak) return std::unexpected(std::move(leak.error()));
      return types::DaemonEvent{std::move(*leak)};
    }
    // Breaking here rather than returning lets the no-member case reach the single missing-event
    // error below.
    case proto::DaemonEvent::EVENT_NOT_SET:
      break;
  }
  return std::unexpected(ManagementError(ManagementErrorKind::MissingDaemonEvent));
}

// Every address text must parse; the first that does not ends the conversion with an ip_addr error
// carrying no detail. An empty list is valid, and the interface text is moved out as is.
std::expected<types::LeakInfo, ManagementError> try_from_proto(proto::LeakInfo&& leak) {
  types::LeakInfo result;
  result.ip_addrs.reserve(static_cast<std::size_t>(leak.ip_addrs_size()));
  for (const auto& text : leak.ip_addrs()) {
    auto address = net::IpAddr::parse(text);
    if (!address) return std::unexpected(ManagementError::ip_addr(IpAddrParseError{}));
    result.ip_addrs.push_back(*address);
  }
  result.interface = std::move(*leak.mutable_interface());
  return result;
}

}  // namespace orbelin::management
