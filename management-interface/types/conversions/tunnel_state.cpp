/*
 * Converts decoded protobuf tunnel-state messages into the tunnel:: types. Each step returns a
 * Converted value and hands the first failure up unchanged through std::unexpected. The public
 * try_from_proto for TunnelState switches on the state oneof: connecting and connected both go
 * through connection_from_proto and connection_state, while error goes through
 * error_state_from_proto, cause_from_proto and the integer mappers. The other try_from_proto
 * overloads convert endpoints, locations, features and policy errors, taking their message by
 * rvalue and moving sub-messages and strings out, so the message must not be used afterwards.
 * Checks run in a fixed order, and that order decides which error text is reported.
 */
#include "management-interface/types/conversions/tunnel_state.hpp"

#include <string_view>
#include <utility>

#include "management-interface/types/conversions/each.hpp"

#if defined(__GNUC__) && !defined(__clang__)
// g++ 12 at -O3 takes the moves of std::variant and std::optional members
// below for reads of uninitialised storage (GCC bug 80635); they are not.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace orbelin::management {
namespace {

using tunnel::TunnelState;

// The address is parsed first and a failure reports the caller's text, so main and entry endpoints
// give different errors. A bad protocol then reports the transport protocol's own error.
Converted<tunnel::Endpoint> endpoint_from_parts(std::string_view address, std::int32_t protocol,
                                                const char* address_failure) {
  auto parsed = net::SocketAddr::parse(address);
  if (!parsed) return conversion_failure(address_failure);
  auto transport = transport_protocol_try_from_i32(protocol);
  if (!transport) return std::unexpected(std::move(transport.error()));
  return tunnel::Endpoint{*parsed, *transport};
}

Converted<tunnel::ObfuscationInfo> obfuscation_from_proto(proto::ObfuscationInfo&& info) {
  switch (info.type_case()) {
    case proto::ObfuscationInfo::kSingle: {
      auto single = try_from_proto(std::move(*info.mutable_single()));
      if (!single) return std::unexpected(std::move(single.error()));
      return tunnel::ObfuscationInfo{tunnel::ObfuscationInfo::Single{std::move(*single)}};
    }
    case proto::ObfuscationInfo::kMultiplexer: {
      auto& wire = *info.mutable_multiplexer();
      tunnel::ObfuscationInfo::Multiplexer multiplexer;
      if (wire.has_direct()) {
        auto direct = try_from_proto(std::move(*wire.mutable_direct()));
        if (!direct) return std::unexpected(std::move(direct.error()));
        multiplexer.direct = *direct;
      }
      auto obfuscators =
          convert_each(*wire.mutable_obfuscators(), [](proto::ObfuscationEndpoint& obfuscator) {
            return try_from_proto(std::move(obfuscator));
          });
      if (!obfuscators) return std::unexpected(std::move(obfuscators.error()));
      multiplexer.obfuscators = std::move(*obfuscators);
      return tunnel::ObfuscationInfo{std::move(multiplexer)};
    }
    case proto::ObfuscationInfo::TYPE_NOT_SET:
      break;
  }
  return conversion_failure("unknown obfuscation info type");
}

// Values 0 to 4 map to alternatives without fields; 5 and 6 both map to IpVersionUnavailable, with
// V4 and V6 respectively. Any other value fails.
Converted<tunnel::TunnelParameterError> parameter_error_from_i32(std::int32_t value) {
  using Parameter = tunnel::TunnelParameterError;
  switch (value) {
    case 0:
      return Parameter{Parameter::NoMatchingRelayEntry{}};
    case 1:
      return Parameter{Parameter::NoMatchingRelayExit{}};
    case 2:
      return Parameter{Parameter::NoMatchingRelay{}};
    case 3:
      return Parameter{Parameter::NoMatchingBridgeRelay{}};
    case 4:
      return Parameter{Parameter::CustomTunnelHostResolutionError{}};
    case 5:
      return Parameter{Parameter::IpVersionUnavailable{tunnel::IpVersion::V4}};
    case 6:
      return Parameter{Parameter::IpVersionUnavailable{tunnel::IpVersion::V6}};
    default:
      return conversion_failure("invalid parameter error");
  }
}

// Reads only the field that belongs to the cause.
Converted<tunnel::ErrorStateCause> cause_from_proto(proto::ErrorState& state) {
  using Cause = tunnel::ErrorStateCause;
  // The state is taken by non-const reference because the policy-error branch moves its message
  // out. Cause 5 has no case, so it fails as "invalid error cause" like any value outside 0 to 7.
  // Cause 0 reads auth_failed_error without a presence check, so an unset field reads as 0 and
  // gives the "[Unknown]" reason.
  switch (state.cause()) {
    case 0: {
      auto reason = auth_failed_reason_from_proto(state.auth_failed_error());
      if (!reason) return std::unexpected(std::move(reason.error()));
      return Cause{Cause::AuthFailed{std::move(*reason)}};
    }
    case 1:
      return Cause{Cause::Ipv6Unavailable{}};
    case 2: {
      // Unlike the other causes, a firewall policy error requires its message to be present.
      if (!state.has_policy_error()) return conversion_failure("missing firewall policy error");
      auto policy = try_from_proto(std::move(*state.mutable_policy_error()));
      if (!policy) return std::unexpected(std::move(policy.error()));
      return Cause{Cause::SetFirewallPolicyError{*policy}};
    }
    case 3:
      return Cause{Cause::SetDnsError{}};
    case 4:
      return Cause{Cause::StartTunnelError{}};
    case 6: {
      auto parameter = parameter_error_from_i32(state.parameter_error());
      if (!parameter) return std::unexpected(std::move(parameter.error()));
      return Cause{Cause::TunnelParameterError{*parameter}};
    }
    case 7:
      return Cause{Cause::IsOffline{}};
    default:
      return conversion_failure("invalid error cause");
  }
}

// The cause is converted first, so a bad cause is reported before a bad blocking error. The
// blocking error is optional and stays empty when absent.
Converted<tunnel::ErrorState> error_state_from_proto(proto::ErrorState&& state) {
  auto cause = cause_from_proto(state);
  if (!cause) return std::unexpected(std::move(cause.error()));
  std::optional<tunnel::FirewallPolicyError> block_failure;
  if (state.has_blocking_error()) {
    auto blocking = try_from_proto(std::move(*state.mutable_blocking_error()));
    if (!blocking) return std::unexpected(std::move(blocking.error()));
    block_failure = *blocking;
  }
  return tunnel::ErrorState{std::move(*cause), block_failure};
}

// Shared by Connecting and Connected, whose wire messages expose the same relay_info and
// feature_indicators accessors. Relay info with a tunnel endpoint is required, the location is
// optional and feature indicators must be present, checked in that order.
template <class Wire>
Converted<tunnel::TunnelConnection> connection_from_proto(Wire&& wire) {
  if (!wire.has_relay_info() || !wire.relay_info().has_tunnel_endpoint()) {
    return conversion_failure("invalid tunnel state");
  }
  auto& relay_info = *wire.mutable_relay_info();
  auto endpoint = try_from_proto(std::move(*relay_info.mutable_tunnel_endpoint()));
  if (!endpoint) return std::unexpected(std::move(endpoint.error()));
  std::optional<tunnel::GeoIpLocation> location;
  if (relay_info.has_location()) {
    auto converted = try_from_proto(std::move(*relay_info.mutable_location()));
    if (!converted) return std::unexpected(std::move(converted.error()));
    location = std::move(*converted);
  }
  if (!wire.has_feature_indicators()) return conversion_failure("Missing feature indicators");
  auto features = try_from_proto(std::move(*wire.mutable_feature_indicators()));
  if (!features) return std::unexpected(std::move(features.error()));
  return tunnel::TunnelConnection{std::move(*endpoint), std::move(location), *features};
}

// Wraps a converted connection in the TunnelState alternative Result, passing a conversion error
// through unchanged.
template <class Result>
Converted<TunnelState> connection_state(Converted<tunnel::TunnelConnection>&& connection) {
  if (!connection) return std::unexpected(std::move(connection.error()));
  return TunnelState{Result{std::move(*connection)}};
}

}  // namespace

Converted<TunnelState> try_from_proto(proto::TunnelState&& state) {
  switch (state.state_case()) {
    case proto::TunnelState::kDisconnected: {
      auto& wire = *state.mutable_disconnected();
      TunnelState::Disconnected disconnected;
      if (wire.has_disconnected_location()) {
        auto location = try_from_proto(std::move(*wire.mutable_disconnected_location()));
        if (!location) return std::unexpected(std::move(location.error()));
        disconnected.location = std::move(*location);
      }
      // locked_down is copied whether or not a location was given.
      disconnected.locked_down = wire.locked_down();
      return TunnelState{std::move(disconnected)};
    }
    case proto::TunnelState::kConnecting:
      return connection_state<TunnelState::Connecting>(
          connection_from_proto(std::move(*state.mutable_connecting())));
    case proto::TunnelState::kConnected:
      return connection_state<TunnelState::Connected>(
          connection_from_proto(std::move(*state.mutable_connected())));
    case proto::TunnelState::kDisconnecting:
      // after_disconnect values 0, 1 and 2 select Nothing, Block and Reconnect; any other value
      // fails with its own text.
      switch (state.disconnecting().after_disconnect()) {
        case 0:
          return TunnelState{TunnelState::Disconnecting{tunnel::ActionAfterDisconnect::Nothing}};
        case 1:
          return TunnelState{TunnelState::Disconnecting{tunnel::ActionAfterDisconnect::Block}};
        case 2:
          return TunnelState{TunnelState::Disconnecting{tunnel::ActionAfterDisconnect::Reconnect}};
        default:
          return conversion_failure(R"(invalid "after_disconnect" action)");
      }
    case proto::TunnelState::kError: {
      // An error state without its inner error_state reports the same text as an unset state.
      if (!state.error().has_error_state()) return conversion_failure("invalid tunnel state");
      auto error = error_state_from_proto(std::move(*state.mutable_error()->mutable_error_state()));
      if (!error) return std::unexpected(std::move(error.error()));
      return TunnelState{TunnelState::Error{std::move(*error)}};
    }
    case proto::TunnelState::STATE_NOT_SET:
      break;
  }
  return conversion_failure("invalid tunnel state");
}

Converted<tunnel::TunnelEndpoint> try_from_proto(proto::TunnelEndpoint&& endpoint) {
  auto main =
      endpoint_from_parts(endpoint.address(), endpoint.protocol(), "invalid endpoint address");
  if (!main) return std::unexpected(std::move(main.error()));
  tunnel::TunnelEndpoint result;
  result.endpoint = *main;
  if (endpoint.has_obfuscation()) {
    auto obfuscation = obfuscation_from_proto(std::move(*endpoint.mutable_obfuscation()));
    if (!obfuscation) return std::unexpected(std::move(obfuscation.error()));
    result.obfuscation = std::move(*obfuscation);
  }
  if (endpoint.has_entry_endpoint()) {
    const auto& entry = endpoint.entry_endpoint();
    auto converted =
        endpoint_from_parts(entry.address(), entry.protocol(), "invalid entry endpoint address");
    if (!converted) return std::unexpected(std::move(converted.error()));
    result.entry_endpoint = *converted;
  }
  if (endpoint.has_tunnel_metadata()) {
    // Only the interface name is taken from the metadata, and it is moved out.
    result.tunnel_interface =
        std::move(*endpoint.mutable_tunnel_metadata()->mutable_tunnel_interface());
  }
  // The two flags are copied as plain values once every step that can fail has passed.
  result.quantum_resistant = endpoint.quantum_resistant();
  result.zemra = endpoint.zemra();
  return result;
}

// IPv4 is parsed before IPv6, each only when present and each with its own failure text.
// Coordinates and the exit-IP flag are copied. The optional text fields go through
// take_optional_text with their presence and mutable accessors, while country is moved without a
// presence check.
Converted<tunnel::GeoIpLocation> try_from_proto(proto::GeoIpLocation&& location) {
  tunnel::GeoIpLocation result;
  if (location.has_ipv4()) {
    auto ipv4 = net::Ipv4Addr::parse(location.ipv4());
    if (!ipv4) return conversion_failure("invalid IPv4 address");
    result.ipv4 = *ipv4;
  }
  if (location.has_ipv6()) {
    auto ipv6 = net::Ipv6Addr::parse(location.ipv6());
    if (!ipv6) return conversion_failure("invalid IPv6 address");
    result.ipv6 = *ipv6;
  }
  result.latitude = location.latitude();
  result.longitude = location.longitude();
  result.orbelin_exit_ip = location.orbelin_exit_ip();
  using Wire = proto::GeoIpLocation;
  result.hostname = take_optional_text(location, &Wire::has_hostname, &Wire::mutable_hostname);
  result.city = take_optional_text(location, &Wire::has_city, &Wire::mutable_city);
  result.country = std::move(*location.mutable_country());
  result.entry_hostname =
      take_optional_text(location, &Wire::has_entry_hostname, &Wire::mutable_entry_hostname);
  result.entry_city =
      take_optional_text(location, &Wire::has_entry_city, &Wire::mutable_entry_city);
  result.entry_country =
      take_optional_text(location, &Wire::has_entry_country, &Wire::mutable_entry_country);
  return result;
}

// Never fails: values that feature_indicator_from_i32 does not recognise are skipped, not
// rejected.
Converted<tunnel::FeatureIndicators> try_from_proto(proto::FeatureIndicators&& features) {
  tunnel::FeatureIndicators result;
  for (const std::int32_t value : features.active_features()) {
    if (const auto feature = tunnel::feature_indicator_from_i32(value)) result.insert(*feature);
  }
  return result;
}

Converted<tunnel::ObfuscationEndpoint> try_from_proto(proto::ObfuscationEndpoint&& endpoint) {
  if (!endpoint.has_endpoint()) return conversion_failure("missing obfuscation endpoint");
  auto converted = try_from_proto(std::move(*endpoint.mutable_endpoint()));
  if (!converted) return std::unexpected(std::move(converted.error()));
  const std::int32_t type = endpoint.obfuscation_type();
  if (type < 0 || type > 3) return conversion_failure("unknown obfuscation type");
  return tunnel::ObfuscationEndpoint{*converted, static_cast<tunnel::ObfuscationType>(type)};
}

Converted<tunnel::Endpoint> try_from_proto(proto::Endpoint&& endpoint) {
  // Uses the main endpoint's address error text.
  return endpoint_from_parts(endpoint.address(), endpoint.protocol(), "invalid endpoint address");
}

Converted<tunnel::FirewallPolicyError> try_from_proto(proto::FirewallPolicyError&& error) {
  // Only type 0 is accepted, and it maps to Generic.
  if (error.type() != 0) return conversion_failure("invalid firewall policy error");
  return tunnel::FirewallPolicyError::Generic;
}

// 0 is UDP and 1 is TCP; any other value fails.
Converted<tunnel::TransportProtocol> transport_protocol_try_from_i32(std::int32_t value) {
  switch (value) {
    case 0:
      return tunnel::TransportProtocol::Udp;
    case 1:
      return tunnel::TransportProtocol::Tcp;
    default:
      return conversion_failure("invalid transport protocol");
  }
}

// Maps the wire auth-failure code to the bracketed reason text that AuthFailed stores. Codes
// outside 0 to 3 fail.
Converted<std::string> auth_failed_reason_from_proto(std::int32_t value) {
  switch (value) {
    case 0:
      return "[Unknown]";
    case 1:
      return "[INVALID_ACCOUNT]";
    case 2:
      return "[EXPIRED_ACCOUNT]";
    case 3:
      return "[TOO_MANY_CONNECTIONS]";
    default:
      return conversion_failure("invalid auth failed error");
  }
}

}  // namespace orbelin::management
