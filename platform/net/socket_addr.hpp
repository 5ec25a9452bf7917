// Socket addresses (an IP address and a port) and their text form.
//
// Accepted text: an IPv4 address, ":" and the port ("10.0.0.1:51820"), or an
// IPv6 address in brackets, ":" and the port ("[2001:db8::1]:443"). The
// addresses follow ip_addr.hpp; the port is 1 to 5 decimal digits with a value
// of at most 65535. No zone index, no spaces, no name.
// Output: the same forms, addresses in their canonical text, the port without
// leading zeros.
#pragma once

#include <compare>      // operator<=>
#include <cstdint>      // std::uint16_t
#include <expected>     // std::expected
#include <string>       // std::string
#include <string_view>  // std::string_view

#include "platform/net/ip_addr.hpp"

namespace orbelin::net {

struct SocketAddr {
  IpAddr ip;
  std::uint16_t port = 0;

  /// Parses the whole text (see the file comment); fails with Socket.
  [[nodiscard]] static std::expected<SocketAddr, AddrParseError> parse(std::string_view text) noexcept;

  /// "a.b.c.d:port" or "[ipv6]:port".
  [[nodiscard]] std::string to_string() const;

  friend constexpr auto operator<=>(const SocketAddr&, const SocketAddr&) = default;
};

}  // namespace orbelin::net
