// Where the tunnel's traffic leaves (or, disconnected, where this machine appears).
#pragma once

#include <optional>  // std::optional
#include <string>    // std::string

#include "platform/net/ip_addr.hpp"

namespace orbelin::tunnel {

struct GeoIpLocation {
  double latitude = 0.0;  // may be NaN or infinite as received: check before use
  double longitude = 0.0;
  std::optional<net::Ipv4Addr> ipv4;
  std::optional<net::Ipv6Addr> ipv6;
  bool orbelin_exit_ip = false;
  std::optional<std::string> hostname;
  std::optional<std::string> city;
  std::string country;
  std::optional<std::string> entry_hostname;
  std::optional<std::string> entry_city;
  std::optional<std::string> entry_country;

  friend bool operator==(const GeoIpLocation&, const GeoIpLocation&) = default;
};

/// GeoIpLocation { latitude: .., longitude: .., ipv4: Some(10.0.0.1), .. } in field order.
[[nodiscard]] std::string debug(const GeoIpLocation& location);

}  // namespace orbelin::tunnel
