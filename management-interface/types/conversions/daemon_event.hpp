// The items of the daemon's two streams: decoding them, and converting the
// payloads that belong to no other family.
#pragma once

#include <expected>     // std::expected
#include <string_view>  // std::string_view

#include "management-interface/types/conversions/conversion.hpp"
#include "orbelin/management/decode.hpp"
#include "orbelin/management/management_error.hpp"
#include "types/daemon_event.hpp"
#include "types/leak_info.hpp"

namespace orbelin::management {

/// One item of the event stream. The event may have no member: an empty event,
/// or one of a kind added by a newer daemon. When a member occurs more than
/// once the last one on the wire is the event.
[[nodiscard]] std::expected<proto::DaemonEvent, DecodeError> decode_daemon_event(
    std::string_view bytes);

/// One item of the log stream: one line of the daemon's log.
[[nodiscard]] std::expected<proto::LogMessage, DecodeError> decode_log_message(
    std::string_view bytes);

/// The event's payload converted by its kind. An event without a member fails
/// with MissingDaemonEvent, a payload that does not convert with
/// InvalidResponse (IpAddr for a leak address). Settings convert as
/// try_from_proto(Settings) does, so their recents are left to the caller.
[[nodiscard]] std::expected<types::DaemonEvent, ManagementError> try_from_proto(
    proto::DaemonEvent&& event);

/// Each address text parsed in order; the first that is not an IPv4 or IPv6
/// address fails the whole conversion with ManagementError::IpAddr.
[[nodiscard]] std::expected<types::LeakInfo, ManagementError> try_from_proto(
    proto::LeakInfo&& leak);

}  // namespace orbelin::management
