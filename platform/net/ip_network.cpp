/*
 * Validates and builds IP networks and derives their network address. `parse` splits the text at
 * the first "/", parses the address, then bounds the prefix by the family limit from `max_prefix`.
 * `create` applies the same bound to given values. The private constructor checks nothing, so
 * these two paths are what keep the prefix within 32 or 128.
 */
#include "platform/net/ip_network.hpp"

#include "platform/net/decimal.hpp"

namespace orbelin::net {
namespace {

constexpr std::uint8_t max_prefix(const IpAddr& address) noexcept { return address.is_v4() ? 32 : 128; }

}  // namespace

std::string_view describe(NetworkParseError error) noexcept {
  switch (error) {
    case NetworkParseError::MissingPrefix: return "missing prefix length";
    case NetworkParseError::InvalidAddress: return "invalid IP address syntax";
    case NetworkParseError::InvalidPrefix: return "invalid prefix length";
  }
  // Reached only for a value outside the three enumerators, which an enum class can hold through a
  // cast.
  return "invalid IP network";
}

std::expected<IpNetwork, NetworkParseError> IpNetwork::create(IpAddr address, std::uint8_t prefix) noexcept {
  if (prefix > max_prefix(address)) return std::unexpected(NetworkParseError::InvalidPrefix);
  return IpNetwork(address, prefix);
}

std::expected<IpNetwork, NetworkParseError> IpNetwork::parse(std::string_view text) noexcept {
  const auto slash = text.find('/');
  if (slash == std::string_view::npos) return std::unexpected(NetworkParseError::MissingPrefix);
  const auto address = IpAddr::parse(text.substr(0, slash));
  if (!address) return std::unexpected(NetworkParseError::InvalidAddress);
  const auto prefix = detail::parse_decimal(text.substr(slash + 1), 3, max_prefix(*address), false);
  if (!prefix) return std::unexpected(NetworkParseError::InvalidPrefix);
  return IpNetwork(*address, static_cast<std::uint8_t>(*prefix));
}

IpAddr IpNetwork::network_address() const noexcept {
  if (const auto v4 = address_.v4()) {
    const std::uint32_t mask = prefix_ == 0 ? 0 : ~std::uint32_t{0} << (32 - prefix_);
    return Ipv4Addr::from_bits(v4->to_bits() & mask);
  }
  auto octets = address_.v6()->octets();
  for (std::size_t i = 0; i < octets.size(); ++i) {
    // Counts the prefix bits that fall in octet i. For /9, octet 0 keeps all 8 bits, octet 1 keeps
    // 1 bit (0xff becomes 0x80), and later octets are cleared, so ffff:ffff:: gives ff80::.
    const int kept_bits = static_cast<int>(prefix_) - static_cast<int>(8 * i);
    if (kept_bits >= 8) continue;
    octets[i] = kept_bits <= 0 ? 0 : static_cast<std::uint8_t>(octets[i] & (0xff << (8 - kept_bits)));
  }
  return Ipv6Addr(octets);
}

std::string IpNetwork::to_string() const { return address_.to_string() + "/" + std::to_string(prefix_); }

}  // namespace orbelin::net
