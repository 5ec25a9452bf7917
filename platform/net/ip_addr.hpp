// IPv4 and IPv6 addresses: values, numeric text parsing and canonical text.
//
// Accepted text (never a name lookup, never locale-dependent):
// - IPv4: exactly four decimal numbers 0 to 255 joined by "."; each 1 to 3
//   digits, no leading zero (so "010" is refused rather than read as octal),
//   no sign, nothing around it.
// - IPv6: the forms of RFC 4291 section 2.2: up to eight groups of 1 to 4 hex
//   digits (either case) joined by ":", at most one "::" standing for one or
//   more zero groups, and optionally an IPv4 address (as above) in place of
//   the last two groups. No brackets, no zone index ("%eth0"), no prefix.
// Output: IPv4 in dotted decimal; IPv6 in the RFC 5952 form (lower case, no
// leading zeros, the longest run of two or more zero groups shortened to
// "::", the leftmost on a tie), IPv4-mapped addresses as "::ffff:a.b.c.d".
#pragma once

#include <array>        // std::array
#include <compare>      // operator<=>
#include <cstddef>      // std::size_t
#include <cstdint>      // std::uint8_t, std::uint16_t, std::uint32_t
#include <expected>     // std::expected
#include <functional>   // std::hash
#include <optional>     // std::optional
#include <string>       // std::string
#include <string_view>  // std::string_view
#include <variant>      // std::variant

namespace orbelin::net {

/// Which parser refused the text.
enum class AddrParseError {
  Ip,      ///< neither an IPv4 nor an IPv6 address
  Ipv4,    ///< not an IPv4 address
  Ipv6,    ///< not an IPv6 address
  Socket,  ///< not a socket address
};

/// Display text of a parse error, e.g. "invalid IPv4 address syntax".
[[nodiscard]] std::string_view describe(AddrParseError error) noexcept;

class Ipv6Addr;

/// An IPv4 address; ordered and compared by its numeric value.
class Ipv4Addr {
 public:
  constexpr Ipv4Addr() noexcept = default;  ///< 0.0.0.0
  constexpr Ipv4Addr(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) noexcept
      : octets_{a, b, c, d} {}
  constexpr explicit Ipv4Addr(const std::array<std::uint8_t, 4>& octets) noexcept : octets_(octets) {}

  /// The address whose value (network order read as a number) is `bits`.
  [[nodiscard]] static constexpr Ipv4Addr from_bits(std::uint32_t bits) noexcept {
    return {static_cast<std::uint8_t>(bits >> 24), static_cast<std::uint8_t>(bits >> 16),
            static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits)};
  }

  [[nodiscard]] constexpr const std::array<std::uint8_t, 4>& octets() const noexcept { return octets_; }
  [[nodiscard]] constexpr std::uint32_t to_bits() const noexcept {
    return (std::uint32_t{octets_[0]} << 24) | (std::uint32_t{octets_[1]} << 16) |
           (std::uint32_t{octets_[2]} << 8) | std::uint32_t{octets_[3]};
  }

  /// The IPv4-mapped IPv6 address ::ffff:a.b.c.d.
  [[nodiscard]] constexpr Ipv6Addr to_ipv6_mapped() const noexcept;

  /// Parses the whole text (see the file comment); fails with Ipv4.
  [[nodiscard]] static std::expected<Ipv4Addr, AddrParseError> parse(std::string_view text) noexcept;

  /// Dotted decimal, e.g. "10.0.0.1".
  [[nodiscard]] std::string to_string() const;

  friend constexpr auto operator<=>(const Ipv4Addr&, const Ipv4Addr&) = default;

 private:
  std::array<std::uint8_t, 4> octets_{};
};

/// An IPv6 address; ordered and compared by its numeric value.
class Ipv6Addr {
 public:
  constexpr Ipv6Addr() noexcept = default;  ///< ::
  constexpr explicit Ipv6Addr(const std::array<std::uint8_t, 16>& octets) noexcept : octets_(octets) {}
  /// From the eight 16-bit groups, most significant first.
  constexpr explicit Ipv6Addr(const std::array<std::uint16_t, 8>& segments) noexcept {
    for (std::size_t i = 0; i < 8; ++i) {
      octets_[2 * i] = static_cast<std::uint8_t>(segments[i] >> 8);
      octets_[2 * i + 1] = static_cast<std::uint8_t>(segments[i]);
    }
  }

  [[nodiscard]] constexpr const std::array<std::uint8_t, 16>& octets() const noexcept { return octets_; }
  [[nodiscard]] constexpr std::array<std::uint16_t, 8> segments() const noexcept {
    std::array<std::uint16_t, 8> result{};
    for (std::size_t i = 0; i < 8; ++i) {
      result[i] = static_cast<std::uint16_t>((octets_[2 * i] << 8) | octets_[2 * i + 1]);
    }
    return result;
  }

  /// The IPv4 address of an IPv4-mapped address (::ffff:a.b.c.d), else none.
  [[nodiscard]] constexpr std::optional<Ipv4Addr> to_ipv4_mapped() const noexcept {
    for (std::size_t i = 0; i < 10; ++i) {
      if (octets_[i] != 0) return std::nullopt;
    }
    if (octets_[10] != 0xff || octets_[11] != 0xff) return std::nullopt;
    return Ipv4Addr(octets_[12], octets_[13], octets_[14], octets_[15]);
  }

  /// Parses the whole text (see the file comment); fails with Ipv6.
  [[nodiscard]] static std::expected<Ipv6Addr, AddrParseError> parse(std::string_view text) noexcept;

  /// The RFC 5952 text, e.g. "2001:db8::1" or "::ffff:10.0.0.1".
  [[nodiscard]] std::string to_string() const;

  friend constexpr auto operator<=>(const Ipv6Addr&, const Ipv6Addr&) = default;

 private:
  std::array<std::uint8_t, 16> octets_{};
};

constexpr Ipv6Addr Ipv4Addr::to_ipv6_mapped() const noexcept {
  return Ipv6Addr(std::array<std::uint8_t, 16>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, octets_[0],
                                               octets_[1], octets_[2], octets_[3]});
}

/// An address of either family. Orders every IPv4 address before every IPv6
/// address. An IPv4-mapped IPv6 address stays IPv6 (it is not equal to the
/// IPv4 address).
class IpAddr {
 public:
  constexpr IpAddr() noexcept = default;  ///< 0.0.0.0
  constexpr IpAddr(Ipv4Addr v4) noexcept : value_(v4) {}  // NOLINT(google-explicit-constructor)
  constexpr IpAddr(Ipv6Addr v6) noexcept : value_(v6) {}  // NOLINT(google-explicit-constructor)

  [[nodiscard]] constexpr bool is_v4() const noexcept { return value_.index() == 0; }
  [[nodiscard]] constexpr bool is_v6() const noexcept { return value_.index() == 1; }
  [[nodiscard]] constexpr std::optional<Ipv4Addr> v4() const noexcept {
    if (const auto* v4 = std::get_if<Ipv4Addr>(&value_)) return *v4;
    return std::nullopt;
  }
  [[nodiscard]] constexpr std::optional<Ipv6Addr> v6() const noexcept {
    if (const auto* v6 = std::get_if<Ipv6Addr>(&value_)) return *v6;
    return std::nullopt;
  }

  /// Parses an IPv4 or an IPv6 address text (the whole text); fails with Ip.
  [[nodiscard]] static std::expected<IpAddr, AddrParseError> parse(std::string_view text) noexcept;

  /// The family's canonical text.
  [[nodiscard]] std::string to_string() const;

  friend constexpr auto operator<=>(const IpAddr&, const IpAddr&) = default;

 private:
  std::variant<Ipv4Addr, Ipv6Addr> value_;
};

}  // namespace orbelin::net

template <>
struct std::hash<orbelin::net::Ipv4Addr> {
  std::size_t operator()(const orbelin::net::Ipv4Addr& addr) const noexcept {
    return std::hash<std::uint32_t>{}(addr.to_bits());
  }
};

template <>
struct std::hash<orbelin::net::Ipv6Addr> {
  std::size_t operator()(const orbelin::net::Ipv6Addr& addr) const noexcept;
};

template <>
struct std::hash<orbelin::net::IpAddr> {
  std::size_t operator()(const orbelin::net::IpAddr& addr) const noexcept {
    if (const auto v4 = addr.v4()) return std::hash<orbelin::net::Ipv4Addr>{}(*v4);
    return std::hash<orbelin::net::Ipv6Addr>{}(*addr.v6()) ^ 0x9e3779b97f4a7c15ULL;
  }
};
