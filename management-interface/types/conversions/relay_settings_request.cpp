/*
 * Turns domain relay settings back into wire messages for the daemon. to_proto visits the settings
 * variant: normal constraints go through normal_to_proto, which embeds the WireGuard constraints
 * built by wireguard_to_proto, and custom endpoints go through custom_to_proto. The
 * LocationConstraint overload serves both the exit location and the WireGuard entry location.
 * Settings are taken by value so strings can be moved into the message. Resolving allowed IPs also
 * emits a trace event listing the networks sent.
 */
#include "management-interface/types/conversions/relay_settings_request.hpp"

#include <string_view>  // std::string_view
#include <utility>      // std::move

#include "logging/logging.hpp"
#include "management-interface/types/conversions/relay_constraints.hpp"
#include "types/debug_text.hpp"
#include "types/overloaded.hpp"

namespace orbelin::management {
namespace {

// The log target, used both to ask whether trace is enabled and to emit the event.
constexpr std::string_view kAllowedIpTarget = "orbelin_types::relay_constraints::allowed_ip";

void add_texts(WireTexts& field, std::vector<std::string> texts) {
  // The texts are taken by value so each one can be moved into a new repeated element.
  for (std::string& text : texts) *field.Add() = std::move(text);
}

std::int32_t ownership_number(const types::Constraint<types::Ownership>& ownership) {
  // Any is 0, which proto3 leaves off the wire.
  return ownership.is_only() ? ownership_to_proto(ownership.value()) : 0;
}

std::vector<net::IpNetwork> resolved_allowed_ips(
    std::optional<std::vector<net::IpNetwork>> allowed_ips) {
  std::vector<net::IpNetwork> networks = allowed_ips && !allowed_ips->empty()
                                             ? std::move(*allowed_ips)
                                             : types::AllowedIps::allow_all();
  // The debug text is built only when trace is enabled for this target, so a quieter logger pays
  // no formatting cost.
  if (logging::enabled(logging::Level::Trace, kAllowedIpTarget)) {
    types::DebugList list;
    for (const net::IpNetwork& network : networks) list.entry(network.to_string());
    logging::trace(kAllowedIpTarget, "Resolved allowed IPs: " + list.finish());
  }
  return networks;
}

proto::WireguardConstraints wireguard_to_proto(types::WireguardConstraints constraints) {
  proto::WireguardConstraints wire;
  // get() gives null for Any, so the field is left unset. V4 is written as 0, and the tests show
  // that a present 0 still reaches the wire.
  if (const tunnel::IpVersion* ip_version = constraints.ip_version.get()) {
    wire.set_ip_version(*ip_version == tunnel::IpVersion::V4 ? 0 : 1);
  }
  for (const net::IpNetwork& network : resolved_allowed_ips(std::move(constraints.allowed_ips))) {
    wire.add_allowed_ips(network.to_string());
  }
  // Always set. A false value does not appear in the bytes, while true is written as varint 1.
  wire.set_use_multihop(constraints.use_multihop);
  // The entry location is sent whether or not multihop is on, so it travels back unchanged.
  if (types::LocationConstraint* entry = constraints.entry_location.get()) {
    *wire.mutable_entry_location() = to_proto(std::move(*entry));
  }
  add_texts(*wire.mutable_entry_providers(), providers_to_proto(constraints.entry_providers));
  wire.set_entry_ownership(ownership_number(constraints.entry_ownership));
  return wire;
}

proto::NormalRelaySettings normal_to_proto(types::RelayConstraints constraints) {
  proto::NormalRelaySettings wire;
  // The location is sent only for Only. Any leaves the field unset.
  if (types::LocationConstraint* location = constraints.location.get()) {
    *wire.mutable_location() = to_proto(std::move(*location));
  }
  add_texts(*wire.mutable_providers(), providers_to_proto(constraints.providers));
  *wire.mutable_wireguard_constraints() =
      wireguard_to_proto(std::move(constraints.wireguard_constraints));
  wire.set_ownership(ownership_number(constraints.ownership));
  return wire;
}

// Keys are written as their raw bytes, addresses and networks as text, and the peer endpoint as
// socket text such as "[2001:db8::1]:51820".
proto::CustomRelaySettings custom_to_proto(types::CustomTunnelEndpoint endpoint) {
  proto::CustomRelaySettings wire;
  wire.set_host(std::move(endpoint.host));
  proto::WireguardConfig& config = *wire.mutable_config();
  const types::ConnectionConfig& domain = endpoint.config;

  proto::TunnelConfig& tunnel = *config.mutable_tunnel();
  // The key bytes are copied into a std::string, since the wire field holds bytes.
  const auto& private_key = domain.tunnel.private_key.bytes();
  tunnel.set_private_key(std::string(private_key.begin(), private_key.end()));
  for (const net::IpAddr& address : domain.tunnel.addresses)
    tunnel.add_addresses(address.to_string());

  proto::PeerConfig& peer = *config.mutable_peer();
  const auto& public_key = domain.peer.public_key.bytes();
  peer.set_public_key(std::string(public_key.begin(), public_key.end()));
  for (const net::IpNetwork& network : domain.peer.allowed_ips)
    peer.add_allowed_ips(network.to_string());
  peer.set_endpoint(domain.peer.endpoint.to_string());

  config.set_ipv4_gateway(domain.ipv4_gateway.to_string());
  // With no IPv6 gateway, field 4 is left out entirely.
  if (domain.ipv6_gateway) config.set_ipv6_gateway(domain.ipv6_gateway->to_string());
  return wire;
}

}  // namespace

proto::RelaySettings to_proto(types::RelaySettings settings) {
  proto::RelaySettings wire;
  // The visitors take the alternative by non-const reference so it can be moved from. This is fine
  // because settings is a by-value copy.
  std::visit(types::Overloaded{
                 [&](types::RelayConstraints& normal) {
                   *wire.mutable_normal() = normal_to_proto(std::move(normal));
                 },
                 [&](types::CustomTunnelEndpoint& custom) {
                   *wire.mutable_custom() = custom_to_proto(std::move(custom));
                 },
             },
             settings.value);
  return wire;
}

// A custom list is sent as its id's text. Geographic constraints set the country, then the city
// and hostname as deep as the constraint goes.
proto::LocationConstraint to_proto(types::LocationConstraint location) {
  proto::LocationConstraint wire;
  std::visit(types::Overloaded{
                 [&](const types::LocationConstraint::CustomList& list) {
                   wire.set_custom_list(list.list_id.to_string());
                 },
                 [&](types::GeographicLocationConstraint& geographic) {
                   proto::GeographicLocationConstraint& out = *wire.mutable_location();
                   std::visit(types::Overloaded{
                                  [&](types::GeographicLocationConstraint::Country& country) {
                                    out.set_country(std::move(country.country));
                                  },
                                  [&](types::GeographicLocationConstraint::City& city) {
                                    out.set_country(std::move(city.country));
                                    out.set_city(std::move(city.city));
                                  },
                                  [&](types::GeographicLocationConstraint::Hostname& host) {
                                    out.set_country(std::move(host.country));
                                    out.set_city(std::move(host.city));
                                    out.set_hostname(std::move(host.hostname));
                                  },
                              },
                              geographic.value);
                 },
             },
             location.value);
  return wire;
}

std::vector<std::string> providers_to_proto(const types::Constraint<types::Providers>& providers) {
  // Any gives no names at all. Only gives every name in the set's iteration order, which the tests
  // show as "a", "b" for the input "b", "a".
  if (!providers.is_only()) return {};
  const types::Providers::Names& names = providers.value().names();
  return {names.begin(), names.end()};
}

}  // namespace orbelin::management
