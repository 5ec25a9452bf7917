// Conversions of the tunnel state and of the parts it holds.
#pragma once

#include <cstdint>  // std::int32_t
#include <string>   // std::string

#include "management-interface/types/conversions/conversion.hpp"
#include "tunnel-types/endpoint.hpp"
#include "tunnel-types/tunnel_state.hpp"

namespace orbelin::management {

/// By the member of `state`, or "invalid tunnel state" without one; the parts
/// convert as below and their first failure is the result.
[[nodiscard]] Converted<tunnel::TunnelState> try_from_proto(proto::TunnelState&& state);

/// In this order: the address ("invalid endpoint address"), the protocol,
/// the obfuscation, the entry endpoint ("invalid entry endpoint address"),
/// then the interface name of the metadata and the two flags.
[[nodiscard]] Converted<tunnel::TunnelEndpoint> try_from_proto(proto::TunnelEndpoint&& endpoint);

/// The two addresses when present ("invalid IPv4 address", "invalid IPv6
/// address"); every other field as received.
[[nodiscard]] Converted<tunnel::GeoIpLocation> try_from_proto(proto::GeoIpLocation&& location);

/// Never fails: numbers outside 0 to 15 are skipped, repeats count once.
[[nodiscard]] Converted<tunnel::FeatureIndicators> try_from_proto(
    proto::FeatureIndicators&& features);

/// "missing obfuscation endpoint", then the endpoint, then the type
/// ("unknown obfuscation type").
[[nodiscard]] Converted<tunnel::ObfuscationEndpoint> try_from_proto(
    proto::ObfuscationEndpoint&& endpoint);

/// The address as a socket address ("invalid endpoint address"), then the
/// protocol ("invalid transport protocol").
[[nodiscard]] Converted<tunnel::Endpoint> try_from_proto(proto::Endpoint&& endpoint);

/// Type 0 is Generic; any other fails with "invalid firewall policy error".
[[nodiscard]] Converted<tunnel::FirewallPolicyError> try_from_proto(
    proto::FirewallPolicyError&& error);

/// 0 Udp, 1 Tcp; any other number fails with "invalid transport protocol".
[[nodiscard]] Converted<tunnel::TransportProtocol> transport_protocol_try_from_i32(
    std::int32_t value);

/// The reason of an authentication failure: 0 "[Unknown]", 1 "[INVALID_ACCOUNT]",
/// 2 "[EXPIRED_ACCOUNT]", 3 "[TOO_MANY_CONNECTIONS]"; any other number fails
/// with "invalid auth failed error".
[[nodiscard]] Converted<std::string> auth_failed_reason_from_proto(std::int32_t value);

}  // namespace orbelin::management
