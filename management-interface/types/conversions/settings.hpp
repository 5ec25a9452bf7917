// Conversions of the daemon's settings and of the pieces only they hold:
// tunnel options, obfuscation settings, custom lists and relay overrides.
#pragma once

#include <vector>  // std::vector

#include <google/protobuf/repeated_ptr_field.h>  // google::protobuf::RepeatedPtrField

#include "management-interface/types/conversions/conversion.hpp"
#include "types/settings.hpp"

namespace orbelin::management {

/// The whole settings. The required messages are examined first (relay
/// settings, tunnel options, obfuscation settings, custom lists, access
/// methods), then each part is converted in a fixed order. The wire recents
/// are not read: the result holds an empty list, which the caller replaces.
/// Logs an ERROR event for a rotation interval out of range.
[[nodiscard]] Converted<types::Settings> try_from_proto(proto::Settings&& settings);

/// The tunnel options; "missing tunnel DNS options" first, then the rotation
/// interval, quantum resistance, ZEMRA and the DNS options.
[[nodiscard]] Converted<types::TunnelOptions> try_from_proto(proto::TunnelOptions&& options);

/// The mode (0 to 6), then the udp2tcp, shadowsocks, WireGuard-port and LWO
/// port messages, each required; a port keeps its low 16 bits.
[[nodiscard]] Converted<types::ObfuscationSettings> try_from_proto(proto::ObfuscationSettings&& settings);

/// Every custom list in order; the first failure ends it.
[[nodiscard]] Converted<std::vector<types::CustomList>> try_from_proto(proto::CustomListSettings&& settings);

/// The locations first, then the id ("Invalid list ID"), then the name.
[[nodiscard]] Converted<types::CustomList> try_from_proto(proto::CustomList&& list);

/// Every override in order: the IPv4 address ("invalid IPv4 address"), then
/// the IPv6 address ("invalid IPv6 address"), then the hostname as received.
[[nodiscard]] Converted<std::vector<types::RelayOverride>> relay_overrides_from_proto(
    google::protobuf::RepeatedPtrField<proto::RelayOverride>&& overrides);

}  // namespace orbelin::management
