/*
 * Parses and prints host:port text, choosing the family by a leading "[". Bracketed text must hold
 * an IPv6 address; other text must hold an IPv4 address. The text is split first, then the port is
 * read, then the address, and every failure gives the same Socket error.
 */
#include "platform/net/socket_addr.hpp"

#include "platform/net/decimal.hpp"

namespace orbelin::net {

std::expected<SocketAddr, AddrParseError> SocketAddr::parse(std::string_view text) noexcept {
  const auto fail = std::unexpected(AddrParseError::Socket);
  std::string_view host;
  std::string_view port_text;
  if (text.starts_with('[')) {
    // The first "]:" ends the address, so "[::1]]:80" leaves "::1]" as the host and fails.
    const auto close = text.find("]:");
    if (close == std::string_view::npos) return fail;
    host = text.substr(1, close - 1);
    port_text = text.substr(close + 2);
  } else {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) return fail;
    host = text.substr(0, colon);
    port_text = text.substr(colon + 1);
  }
  const auto port = detail::parse_decimal(port_text, 5, 65535, true);
  if (!port) return fail;
  if (text.starts_with('[')) {
    const auto v6 = Ipv6Addr::parse(host);
    if (!v6) return fail;
    return SocketAddr{*v6, static_cast<std::uint16_t>(*port)};
  }
  const auto v4 = Ipv4Addr::parse(host);
  if (!v4) return fail;
  return SocketAddr{*v4, static_cast<std::uint16_t>(*port)};
}

std::string SocketAddr::to_string() const {
  // Appended piecewise: g++ 12 at -O3 misreads chained string + as an
  // overlapping copy (-Wrestrict).
  std::string text;
  // Brackets go only around IPv6, whose own colons would otherwise run into the ":port".
  if (ip.is_v6()) text += '[';
  text += ip.to_string();
  if (ip.is_v6()) text += ']';
  text += ':';
  text += std::to_string(port);
  return text;
}

}  // namespace orbelin::net
