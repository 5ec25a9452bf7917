// The daemon's catalogue of relays: countries, their cities, the relays of
// each city, and the WireGuard data shared by all relays. Every list keeps the
// daemon's order; nothing is sorted, merged or dropped.
#pragma once

#include <cstdint>   // std::uint16_t, std::uint64_t
#include <optional>  // std::optional
#include <set>       // std::set
#include <string>    // std::string
#include <vector>    // std::vector

#include "platform/net/ip_addr.hpp"
#include "types/public_key.hpp"

namespace orbelin::types {

/// Ports `first` to `last`, both included; a `first` above `last` is an empty range.
struct PortRange {
  std::uint16_t first = 0;
  std::uint16_t last = 0;

  friend bool operator==(const PortRange&, const PortRange&) = default;
};

struct Quic {
  std::string domain;
  std::string token;
  std::set<net::IpAddr> addr_in;  // never empty

  friend bool operator==(const Quic&, const Quic&) = default;
};

/// The WireGuard data of one relay.
struct WireguardEndpoint {
  PublicKey public_key;
  bool zemra = false;
  std::optional<Quic> quic;
  std::set<net::IpAddr> shadowsocks_extra_addr_in;
  bool lwo = false;

  friend bool operator==(const WireguardEndpoint&, const WireguardEndpoint&) = default;
};

/// Where a relay stands.
struct Location {
  std::string country;
  std::string country_code;
  std::string city;
  std::string city_code;
  double latitude = 0.0;
  double longitude = 0.0;

  friend bool operator==(const Location&, const Location&) = default;
};

struct Relay {
  std::string hostname;
  net::Ipv4Addr ipv4_addr_in;
  std::optional<net::Ipv6Addr> ipv6_addr_in;
  bool include_in_country = false;
  bool active = false;
  bool owned = false;
  std::string provider;
  std::uint64_t weight = 0;
  WireguardEndpoint endpoint_data;
  Location location;

  friend bool operator==(const Relay&, const Relay&) = default;
};

struct RelayListCity {
  std::string name;
  std::string code;
  double latitude = 0.0;
  double longitude = 0.0;
  std::vector<Relay> relays;

  friend bool operator==(const RelayListCity&, const RelayListCity&) = default;
};

struct RelayListCountry {
  std::string name;
  std::string code;
  std::vector<RelayListCity> cities;

  friend bool operator==(const RelayListCountry&, const RelayListCountry&) = default;
};

/// The WireGuard data shared by all relays.
struct WireguardEndpointData {
  std::vector<PortRange> port_ranges;
  net::Ipv4Addr ipv4_gateway;
  net::Ipv6Addr ipv6_gateway;
  std::vector<PortRange> shadowsocks_port_ranges;
  std::vector<std::uint16_t> udp2tcp_ports;  // duplicates kept

  friend bool operator==(const WireguardEndpointData&, const WireguardEndpointData&) = default;
};

struct RelayList {
  std::vector<RelayListCountry> countries;
  WireguardEndpointData endpoint_data;

  friend bool operator==(const RelayList&, const RelayList&) = default;
};

}  // namespace orbelin::types
