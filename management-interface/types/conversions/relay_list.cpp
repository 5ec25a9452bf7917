/*
 * Turns a decoded relay-list message into domain values, walking from the list to its countries,
 * cities and relays, then each relay's WireGuard endpoint, and last the WireGuard data shared by
 * all relays. Each step returns Converted<T>, and callers pass the first failure up unchanged with
 * std::unexpected, so a failure never comes with a partial list. Strings are moved out of the wire
 * message rather than copied, so the message passed in is consumed. The checks run in a fixed
 * order that decides which text a message with several faults reports, and the tests pin that
 * order down.
 */
#include "management-interface/types/conversions/relay_list.hpp"

#include <cstdint>
#include <limits>
#include <set>
#include <utility>

#include "management-interface/types/conversions/each.hpp"

namespace orbelin::management {
namespace {

// 65535 held as a 32-bit value, so it can be compared with the wider port values of the wire
// message before narrowing. For example, 65535 passes and 65536 fails.
constexpr std::uint32_t kMaxPort = std::numeric_limits<std::uint16_t>::max();

// Parses every text, and any text that is not a bare IP address fails the whole set. Duplicates
// collapse: "fe80::1" and "fe80::0:1" are one address, so they leave one entry. Input with no
// texts gives an empty set, not a failure.
Converted<std::set<net::IpAddr>> addresses_from_proto(
    const google::protobuf::RepeatedPtrField<std::string>& texts) {
  std::set<net::IpAddr> addresses;
  for (const auto& text : texts) {
    auto address = net::IpAddr::parse(text);
    if (!address) return conversion_failure("Invalid IP address");
    addresses.insert(*address);
  }
  return addresses;
}

// The key is checked before anything else, so a bad key wins over bad addresses. QUIC is optional,
// but when it is present it must hold at least one valid address. QUIC is checked before the
// Shadowsocks extra addresses, which may be empty.
Converted<types::WireguardEndpoint> wireguard_endpoint_from_proto(proto::WireguardEndpoint&& wire) {
  auto key = public_key_try_from_bytes(wire.public_key());
  if (!key) return std::unexpected(std::move(key.error()));
  types::WireguardEndpoint endpoint;
  endpoint.public_key = *key;
  if (wire.has_quic()) {
    auto& quic = *wire.mutable_quic();
    auto addresses = addresses_from_proto(quic.addr_in());
    if (!addresses) return std::unexpected(std::move(addresses.error()));
    // The set can only be empty here when no address text was sent, since every sent text either
    // parsed or already failed.
    if (addresses->empty()) return conversion_failure("Invalid QUIC object");
    endpoint.quic = types::Quic{std::move(*quic.mutable_domain()), std::move(*quic.mutable_token()),
                                std::move(*addresses)};
  }
  auto extra = addresses_from_proto(wire.shadowsocks_extra_addr_in());
  if (!extra) return std::unexpected(std::move(extra.error()));
  endpoint.shadowsocks_extra_addr_in = std::move(*extra);
  endpoint.zemra = wire.zemra();
  endpoint.lwo = wire.lwo();
  return endpoint;
}

// Checks run in this order: endpoint present, endpoint contents, IPv4, IPv6 (only when sent), and
// location present. The relay is filled only after all checks pass.
Converted<types::Relay> relay_from_proto(proto::Relay&& wire) {
  if (!wire.has_endpoint_data()) return conversion_failure("invalid relay endpoint type");
  auto endpoint = wireguard_endpoint_from_proto(std::move(*wire.mutable_endpoint_data()));
  if (!endpoint) return std::unexpected(std::move(endpoint.error()));
  auto ipv4 = net::Ipv4Addr::parse(wire.ipv4_addr_in());
  if (!ipv4) return conversion_failure("invalid relay IPv4 address");
  std::optional<net::Ipv6Addr> ipv6;
  // has_ipv6_addr_in separates an unset field from an empty one. An IPv6 text that is present but
  // empty still goes through parsing and fails.
  if (wire.has_ipv6_addr_in()) {
    auto parsed = net::Ipv6Addr::parse(wire.ipv6_addr_in());
    if (!parsed) return conversion_failure("invalid relay IPv6 address");
    ipv6 = *parsed;
  }
  if (!wire.has_location()) return conversion_failure("missing relay location");
  // The location's strings are moved out below, and its latitude and longitude are copied as they
  // are.
  auto& location = *wire.mutable_location();

  types::Relay relay;
  relay.hostname = std::move(*wire.mutable_hostname());
  relay.ipv4_addr_in = *ipv4;
  relay.ipv6_addr_in = ipv6;
  relay.include_in_country = wire.include_in_country();
  relay.active = wire.active();
  relay.owned = wire.owned();
  relay.provider = std::move(*wire.mutable_provider());
  relay.weight = wire.weight();
  relay.endpoint_data = std::move(*endpoint);
  relay.location = types::Location{std::move(*location.mutable_country()),
                                   std::move(*location.mutable_country_code()),
                                   std::move(*location.mutable_city()),
                                   std::move(*location.mutable_city_code()),
                                   location.latitude(),
                                   location.longitude()};
  return relay;
}

Converted<types::RelayListCity> city_from_proto(proto::RelayListCity&& wire) {
  // The relays are converted in the order they were sent, and the first failure becomes the city's
  // failure.
  auto relays = convert_each(*wire.mutable_relays(), [](proto::Relay& relay) {
    return relay_from_proto(std::move(relay));
  });
  if (!relays) return std::unexpected(std::move(relays.error()));
  return types::RelayListCity{std::move(*wire.mutable_name()), std::move(*wire.mutable_code()),
                              wire.latitude(), wire.longitude(), std::move(*relays)};
}

Converted<types::RelayListCountry> country_from_proto(proto::RelayListCountry&& wire) {
  auto cities = convert_each(*wire.mutable_cities(), [](proto::RelayListCity& city) {
    return city_from_proto(std::move(city));
  });
  if (!cities) return std::unexpected(std::move(cities.error()));
  return types::RelayListCountry{std::move(*wire.mutable_name()), std::move(*wire.mutable_code()),
                                 std::move(*cities)};
}

// Each bound is checked on its own against 65535. First greater than last is not rejected, so
// {65535, 4000} is kept as an empty range.
Converted<std::vector<types::PortRange>> port_ranges_from_proto(
    const google::protobuf::RepeatedPtrField<proto::PortRange>& ranges) {
  return convert_each(ranges, [](const proto::PortRange& range) -> Converted<types::PortRange> {
    if (range.first() > kMaxPort || range.last() > kMaxPort)
      return conversion_failure("invalid port");
    return types::PortRange{static_cast<std::uint16_t>(range.first()),
                            static_cast<std::uint16_t>(range.last())};
  });
}

// Order of checks: port ranges, IPv4 gateway, IPv6 gateway, Shadowsocks ranges, then udp2tcp
// ports. Both gateways are required, and an empty text fails at parsing.
Converted<types::WireguardEndpointData> endpoint_data_from_proto(
    proto::WireguardEndpointData&& wire) {
  types::WireguardEndpointData data;
  auto ranges = port_ranges_from_proto(wire.port_ranges());
  if (!ranges) return std::unexpected(std::move(ranges.error()));
  data.port_ranges = std::move(*ranges);
  auto ipv4 = net::Ipv4Addr::parse(wire.ipv4_gateway());
  if (!ipv4) return conversion_failure("Invalid IPv4 gateway");
  data.ipv4_gateway = *ipv4;
  auto ipv6 = net::Ipv6Addr::parse(wire.ipv6_gateway());
  if (!ipv6) return conversion_failure("Invalid IPv6 gateway");
  data.ipv6_gateway = *ipv6;
  auto shadowsocks = port_ranges_from_proto(wire.shadowsocks_port_ranges());
  if (!shadowsocks) return std::unexpected(std::move(shadowsocks.error()));
  data.shadowsocks_port_ranges = std::move(*shadowsocks);
  // Reserving first means the loop never has to regrow the vector. Ports keep their order and
  // their duplicates, so 443, 80, 443 stays as three entries.
  data.udp2tcp_ports.reserve(static_cast<std::size_t>(wire.udp2tcp_ports_size()));
  for (const std::uint32_t port : wire.udp2tcp_ports()) {
    if (port > kMaxPort) return conversion_failure("invalid udp2tcp port");
    data.udp2tcp_ports.push_back(static_cast<std::uint16_t>(port));
  }
  return data;
}

}  // namespace

// Endpoint data is checked for presence before any country is converted, so even an empty message
// fails with "missing wireguard data". All relays are converted before the shared data, so a bad
// relay wins over a bad gateway.
Converted<types::RelayList> try_from_proto(proto::RelayList&& list) {
  if (!list.has_endpoint_data()) return conversion_failure("missing wireguard data");
  auto countries = convert_each(*list.mutable_countries(), [](proto::RelayListCountry& country) {
    return country_from_proto(std::move(country));
  });
  if (!countries) return std::unexpected(std::move(countries.error()));
  auto data = endpoint_data_from_proto(std::move(*list.mutable_endpoint_data()));
  if (!data) return std::unexpected(std::move(data.error()));
  return types::RelayList{std::move(*countries), std::move(*data)};
}

Converted<types::PublicKey> public_key_try_from_bytes(std::string_view bytes) {
  auto key = types::PublicKey::from_bytes(bytes);
  // Any rejection by from_bytes is reported with this one text, whatever its cause.
  if (!key) return conversion_failure("invalid public key");
  return *key;
}

}  // namespace orbelin::management
