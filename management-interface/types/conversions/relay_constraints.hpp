// Conversions of the relay settings, the location constraints and the custom
// tunnel endpoint from their wire messages.
#pragma once

#include <cstdint>   // std::int32_t
#include <expected>  // std::expected
#include <optional>  // std::optional
#include <string>    // std::string
#include <variant>   // std::variant
#include <vector>    // std::vector

#include <google/protobuf/repeated_ptr_field.h>  // google::protobuf::RepeatedPtrField

#include "management-interface/types/conversions/conversion.hpp"
#include "platform/net/ip_network.hpp"
#include "types/relay_constraints.hpp"

namespace orbelin::management {

using WireTexts = google::protobuf::RepeatedPtrField<std::string>;

/// `normal` or `custom`; no member fails with "missing relay settings". A
/// location that does not convert reads as Any.
[[nodiscard]] Converted<types::RelaySettings> try_from_proto(proto::RelaySettings&& settings);

/// A custom list by its UUID text ("Id could not be parsed to a uuid") or a
/// location; no member fails with "Type of location constraint was not provided".
[[nodiscard]] Converted<types::LocationConstraint> try_from_proto(proto::LocationConstraint&& location);

/// Country, City or Hostname by the presence of city and hostname; a hostname
/// without a city fails with "Relay location contains hostname but no city".
[[nodiscard]] Converted<types::GeographicLocationConstraint> try_from_proto(
    proto::GeographicLocationConstraint&& location);

/// The custom WireGuard server, its fields checked in a fixed order, each
/// failure with its own text ("missing relay connection config", ...).
[[nodiscard]] Converted<types::CustomTunnelEndpoint> try_from_proto(proto::CustomRelaySettings&& settings);

/// No names: Any; otherwise Only the distinct names. Cannot fail.
[[nodiscard]] types::Constraint<types::Providers> providers_constraint_from_proto(WireTexts&& names);

/// 0 Any, 1 Owned, 2 Rented; any other number fails with "invalid ownership argument".
[[nodiscard]] Converted<types::Constraint<types::Ownership>> ownership_constraint_from_proto(std::int32_t value);

/// The wire number of an ownership kind: 1 Owned, 2 Rented (the numbers read
/// by ownership_constraint_from_proto).
[[nodiscard]] std::int32_t ownership_to_proto(types::Ownership ownership) noexcept;

/// Why an allowed-IPs text was refused.
class AllowedIpError {
 public:
  /// The text is no IP network.
  struct InvalidNetwork {
    net::NetworkParseError error;
  };
  /// The network has bits set after its prefix.
  struct HostBitsSet {
    net::IpNetwork network;
    net::IpAddr network_address;
  };

  explicit AllowedIpError(InvalidNetwork cause) : cause_(cause) {}
  explicit AllowedIpError(HostBitsSet cause) : cause_(cause) {}

  [[nodiscard]] const std::variant<InvalidNetwork, HostBitsSet>& cause() const noexcept { return cause_; }

  /// "Failed to parse IP network: {}" or "IP network {} has non-zero host bits
  /// (should be {})".
  [[nodiscard]] std::string display() const;

 private:
  std::variant<InvalidNetwork, HostBitsSet> cause_;
};

/// The allowed IPs of the WireGuard constraints: each text trimmed of Unicode
/// white space, blank ones skipped, the rest parsed as networks without host
/// bits. No network gives none. Logs nothing; see try_from_proto.
[[nodiscard]] std::expected<std::optional<std::vector<net::IpNetwork>>, AllowedIpError> parse_allowed_ips(
    const WireTexts& texts);

}  // namespace orbelin::management
