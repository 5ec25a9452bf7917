/*
 * Converts relay settings from the wire: either a custom WireGuard endpoint, or normal settings
 * with location, provider, ownership and WireGuard constraints. It also holds helpers for provider
 * and ownership constraints and the parser for allowed IP texts. try_from_proto(RelaySettings)
 * dispatches on the endpoint member to the custom conversion or to normal_from_proto. A location
 * that does not convert falls back to the default constraint, while ownership, the IP version, the
 * allowed IPs and the custom config fail with fixed texts. Allowed IP texts are trimmed, blanks
 * are skipped and networks with host bits are rejected; if no network remains, the result is an
 * empty optional.
 */
#include "management-interface/types/conversions/relay_constraints.hpp"

#include <set>          // std::set
#include <string_view>  // std::string_view
#include <utility>      // std::move

#include <fmt/format.h>

#include "logging/logging.hpp"
#include "management-interface/types/conversions/each.hpp"
#include "platform/unicode/trim.hpp"

namespace orbelin::management {
namespace {

constexpr std::string_view kLogTarget = "orbelin_management_interface::types::conversions::relay_constraints";

// A location that does not convert reads as Any: the daemon may name a list or
// place this client cannot express, and the rest of the settings still hold.
types::Constraint<types::LocationConstraint> location_or_any(proto::LocationConstraint* location) {
  // A missing location and one whose conversion fails both give the default constraint, and the
  // failure text is dropped.
  if (location == nullptr) return {};
  auto converted = try_from_proto(std::move(*location));
  if (!converted) return {};
  return types::Constraint<types::LocationConstraint>::only(std::move(*converted));
}

Converted<types::RelayConstraints> normal_from_proto(proto::NormalRelaySettings&& normal) {
  types::RelayConstraints result;
  // Null is passed when the field is unset, because protobuf's mutable_location would create an
  // empty location.
  result.location = location_or_any(normal.has_location() ? normal.mutable_location() : nullptr);
  // Providers never fail the conversion: a set that try_new rejects becomes the default
  // constraint.
  result.providers = providers_constraint_from_proto(std::move(*normal.mutable_providers()));
  // Ownership is checked before the WireGuard constraints, so an invalid ownership number is
  // reported even when those are missing too.
  auto ownership = ownership_constraint_from_proto(normal.ownership());
  if (!ownership) return std::unexpected(std::move(ownership.error()));
  result.ownership = std::move(*ownership);

  if (!normal.has_wireguard_constraints()) return conversion_failure("missing wireguard constraints");
  proto::WireguardConstraints& wireguard = *normal.mutable_wireguard_constraints();
  types::WireguardConstraints& out = result.wireguard_constraints;

  // An unset IP version leaves out's default in place. Only 0 (IPv4) and 1 (IPv6) map; 2, for
  // example, fails.
  if (wireguard.has_ip_version()) {
    switch (wireguard.ip_version()) {
      case 0: out.ip_version = types::Constraint<tunnel::IpVersion>::only(tunnel::IpVersion::V4); break;
      case 1: out.ip_version = types::Constraint<tunnel::IpVersion>::only(tunnel::IpVersion::V6); break;
      default: return conversion_failure("invalid IP protocol version");
    }
  }

  // The detailed parse error goes only to the log, while the returned failure carries just
  // "invalid allowed IPs".
  auto allowed_ips = parse_allowed_ips(wireguard.allowed_ips());
  if (!allowed_ips) {
    logging::error(kLogTarget, fmt::format("Failed to parse allowed IPs: {}", allowed_ips.error().display()));
    return conversion_failure("invalid allowed IPs");
  }
  out.allowed_ips = std::move(*allowed_ips);

  // The same has_ guard keeps an unset entry location from being created by the mutable accessor.
  out.entry_location =
      location_or_any(wireguard.has_entry_location() ? wireguard.mutable_entry_location() : nullptr);
  // The entry filters are the daemon's own, read by the exit's rules, so that
  // sending the settings back never rewrites them.
  out.entry_providers = providers_constraint_from_proto(std::move(*wireguard.mutable_entry_providers()));
  auto entry_ownership = ownership_constraint_from_proto(wireguard.entry_ownership());
  if (!entry_ownership) return std::unexpected(std::move(entry_ownership.error()));
  out.entry_ownership = std::move(*entry_ownership);
  out.use_multihop = wireguard.use_multihop();
  return result;
}

}  // namespace

Converted<types::RelaySettings> try_from_proto(proto::RelaySettings&& settings) {
  // An unset endpoint and any case the switch does not name both fall through to "missing relay
  // settings".
  switch (settings.endpoint_case()) {
    case proto::RelaySettings::kCustom: {
      auto custom = try_from_proto(std::move(*settings.mutable_custom()));
      if (!custom) return std::unexpected(std::move(custom.error()));
      return types::RelaySettings{std::move(*custom)};
    }
    case proto::RelaySettings::kNormal: {
      auto normal = normal_from_proto(std::move(*settings.mutable_normal()));
      if (!normal) return std::unexpected(std::move(normal.error()));
      return types::RelaySettings{std::move(*normal)};
    }
    case proto::RelaySettings::ENDPOINT_NOT_SET: break;
  }
  return conversion_failure("missing relay settings");
}

Converted<types::LocationConstraint> try_from_proto(proto::LocationConstraint&& location) {
  switch (location.type_case()) {
    case proto::LocationConstraint::kCustomList: {
      // The custom list id must parse as a UUID, or the conversion fails.
      const auto id = text::Uuid::parse(location.custom_list());
      if (!id) return conversion_failure("Id could not be parsed to a uuid");
      return types::LocationConstraint::custom_list(*id);
    }
    case proto::LocationConstraint::kLocation: {
      auto geographic = try_from_proto(std::move(*location.mutable_location()));
      if (!geographic) return std::unexpected(std::move(geographic.error()));
      return types::LocationConstraint::location(std::move(*geographic));
    }
    case proto::LocationConstraint::TYPE_NOT_SET: break;
  }
  return conversion_failure("Type of location constraint was not provided");
}

Converted<types::GeographicLocationConstraint> try_from_proto(proto::GeographicLocationConstraint&& location) {
  // The country is always kept, without a check. Country and city give a city constraint, all
  // three give a hostname constraint, and a hostname without a city fails.
  std::string country = std::move(*location.mutable_country());
  if (!location.has_city()) {
    if (location.has_hostname()) return conversion_failure("Relay location contains hostname but no city");
    return types::GeographicLocationConstraint::country(std::move(country));
  }
  std::string city = std::move(*location.mutable_city());
  if (!location.has_hostname()) return types::GeographicLocationConstraint::city(std::move(country), std::move(city));
  return types::GeographicLocationConstraint::hostname(std::move(country), std::move(city),
                                                       std::move(*location.mutable_hostname()));
}

Converted<types::CustomTunnelEndpoint> try_from_proto(proto::CustomRelaySettings&& settings) {
  // The checks run in order: config, tunnel, private key, peer, public key, IPv4 gateway, optional
  // IPv6 gateway, endpoint, addresses, allowed IPs. The first failure's text is returned.
  if (!settings.has_config()) return conversion_failure("missing relay connection config");
  proto::WireguardConfig& config = *settings.mutable_config();
  if (!config.has_tunnel()) return conversion_failure("missing tunnel config");
  const auto private_key = types::PrivateKey::from_bytes(config.tunnel().private_key());
  if (!private_key) return conversion_failure("invalid private key");
  if (!config.has_peer()) return conversion_failure("missing peer config");
  const auto public_key = types::PublicKey::from_bytes(config.peer().public_key());
  if (!public_key) return conversion_failure("invalid public key");
  const auto ipv4_gateway = net::Ipv4Addr::parse(config.ipv4_gateway());
  if (!ipv4_gateway) return conversion_failure("invalid IPv4 gateway");
  // The IPv6 gateway is parsed only when the field is present, while the IPv4 gateway is always
  // parsed.
  std::optional<net::Ipv6Addr> ipv6_gateway;
  if (config.has_ipv6_gateway()) {
    const auto parsed = net::Ipv6Addr::parse(config.ipv6_gateway());
    if (!parsed) return conversion_failure("invalid IPv6 gateway");
    ipv6_gateway = *parsed;
  }
  const auto endpoint = net::SocketAddr::parse(config.peer().endpoint());
  if (!endpoint) return conversion_failure("invalid peer address");

  // Addresses and allowed IPs share the text "invalid address", so the failure does not say which
  // list held the bad entry.
  auto addresses = parse_each(config.tunnel().addresses(), net::IpAddr::parse, "invalid address");
  if (!addresses) return std::unexpected(std::move(addresses.error()));
  // A custom peer's networks are taken as written: host bits are allowed.
  auto allowed_ips = parse_each(config.peer().allowed_ips(), net::IpNetwork::parse, "invalid address");
  if (!allowed_ips) return std::unexpected(std::move(allowed_ips.error()));

  return types::CustomTunnelEndpoint{
      .host = std::move(*settings.mutable_host()),
      .config = types::ConnectionConfig{
          .tunnel = types::TunnelConfig{.private_key = *private_key, .addresses = std::move(*addresses)},
          .peer = types::PeerConfig{.public_key = *public_key,
                                    .allowed_ips = std::move(*allowed_ips),
                                    .endpoint = *endpoint},
          .ipv4_gateway = *ipv4_gateway,
          .ipv6_gateway = ipv6_gateway,
      }};
}

types::Constraint<types::Providers> providers_constraint_from_proto(WireTexts&& names) {
  // Collecting the names into a set collapses duplicate provider names before try_new sees them.
  types::Providers::Names set;
  for (std::string& name : names) set.insert(std::move(name));
  auto providers = types::Providers::try_new(std::move(set));
  if (!providers) return {};
  return types::Constraint<types::Providers>::only(std::move(*providers));
}

Converted<types::Constraint<types::Ownership>> ownership_constraint_from_proto(std::int32_t value) {
  // 0 is no constraint, 1 owned, 2 rented; any other number fails.
  switch (value) {
    case 0: return types::Constraint<types::Ownership>::any();
    case 1: return types::Constraint<types::Ownership>::only(types::Ownership::Owned);
    case 2: return types::Constraint<types::Ownership>::only(types::Ownership::Rented);
    default: return conversion_failure("invalid ownership argument");
  }
}

std::int32_t ownership_to_proto(types::Ownership ownership) noexcept {
  // Any value other than Owned is encoded as 2, matching the mapping above.
  return ownership == types::Ownership::Owned ? 1 : 2;
}

std::string AllowedIpError::display() const {
  // The text depends on the cause: a parse failure names the network error, and a host-bits
  // failure shows the network as given and its network address.
  if (const auto* invalid = std::get_if<InvalidNetwork>(&cause_)) {
    return fmt::format("Failed to parse IP network: {}", net::describe(invalid->error));
  }
  const auto& host_bits = std::get<HostBitsSet>(cause_);
  return fmt::format("IP network {} has non-zero host bits (should be {})", host_bits.network.to_string(),
                     host_bits.network_address.to_string());
}

std::expected<std::optional<std::vector<net::IpNetwork>>, AllowedIpError> parse_allowed_ips(
    const WireTexts& texts) {
  std::vector<net::IpNetwork> networks;
  for (const std::string& text : texts) {
    const std::string_view trimmed = unicode::trim_white_space(text);
    if (trimmed.empty()) continue;
    const auto network = net::IpNetwork::parse(trimmed);
    if (!network) return std::unexpected(AllowedIpError{AllowedIpError::InvalidNetwork{network.error()}});
    if (network->has_host_bits()) {
      return std::unexpected(AllowedIpError{AllowedIpError::HostBitsSet{*network, network->network_address()}});
    }
    networks.push_back(*network);
  }
  // An empty or all-blank list gives nullopt, not an empty vector.
  if (networks.empty()) return std::nullopt;
  return networks;
}

}  // namespace orbelin::management
