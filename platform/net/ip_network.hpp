// IP networks (an address and a prefix length) in CIDR text form.
//
// Accepted text: an IPv4 or IPv6 address (as ip_addr.hpp accepts), "/", and
// the prefix length in decimal: 1 to 3 digits without leading zeros, at most
// 32 for IPv4 and 128 for IPv6. The prefix is required ("10.0.0.1" alone is
// not a network), and no netmask form. Host bits may be set; callers that
// refuse them check `has_host_bits`.
// Output: the address as held (host bits kept), "/", the prefix length.
#pragma once

#include <compare>      // operator<=>
#include <cstdint>      // std::uint8_t
#include <expected>     // std::expected
#include <string>       // std::string
#include <string_view>  // std::string_view

#include "platform/net/ip_addr.hpp"

namespace orbelin::net {

enum class NetworkParseError {
  MissingPrefix,   ///< no "/"
  InvalidAddress,  ///< the part before "/" is no IP address
  InvalidPrefix,   ///< the prefix length is no number or too large for the family
};

/// Display text, e.g. "invalid prefix length".
[[nodiscard]] std::string_view describe(NetworkParseError error) noexcept;

class IpNetwork {
 public:
  constexpr IpNetwork() noexcept = default;  ///< 0.0.0.0/0

  /// Fails with InvalidPrefix when `prefix` exceeds the family's bit count.
  [[nodiscard]] static std::expected<IpNetwork, NetworkParseError> create(IpAddr address,
                                                                         std::uint8_t prefix) noexcept;

  /// Parses the whole text (see the file comment).
  [[nodiscard]] static std::expected<IpNetwork, NetworkParseError> parse(std::string_view text) noexcept;

  /// The address as given, host bits included.
  [[nodiscard]] constexpr const IpAddr& address() const noexcept { return address_; }
  [[nodiscard]] constexpr std::uint8_t prefix() const noexcept { return prefix_; }

  /// The address with every bit after the prefix cleared.
  [[nodiscard]] IpAddr network_address() const noexcept;

  /// Whether the address has bits set after the prefix (10.0.0.1/8 does).
  [[nodiscard]] bool has_host_bits() const noexcept { return network_address() != address_; }

  /// "address/prefix", e.g. "fd00::/8".
  [[nodiscard]] std::string to_string() const;

  friend constexpr auto operator<=>(const IpNetwork&, const IpNetwork&) = default;

 private:
  constexpr IpNetwork(IpAddr address, std::uint8_t prefix) noexcept : address_(address), prefix_(prefix) {}

  IpAddr address_;
  std::uint8_t prefix_ = 0;
};

}  // namespace orbelin::net
