#include "platform/net/ip_addr.hpp"

#include <algorithm>  // std::copy_n

#include "platform/net/decimal.hpp"

namespace orbelin::net {
namespace {

// Reads an IPv4 address starting at `pos`; on success moves `pos` past it.
// Stops at the first character that cannot continue the address, so the
// caller decides what may follow.
std::optional<Ipv4Addr> read_ipv4(std::string_view text, std::size_t& pos) {
  std::array<std::uint8_t, 4> octets{};
  std::size_t at = pos;
  for (std::size_t i = 0; i < 4; ++i) {
    if (i > 0) {
      if (at >= text.size() || text[at] != '.') return std::nullopt;
      ++at;
    }
    const std::size_t start = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 4) ++at;
    const auto octet = detail::parse_decimal(text.substr(start, at - start), 3, 255, false);
    if (!octet) return std::nullopt;
    octets[i] = static_cast<std::uint8_t>(*octet);
  }
  pos = at;
  return Ipv4Addr(octets);
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct Groups {
  std::size_t count = 0;
  bool ended_with_ipv4 = false;
};

// Reads up to `limit` colon-separated groups into `out`, the last two of
// which may be an IPv4 address. Stops before a separator that is not followed
// by a group, so "::" stays for the caller.
Groups read_groups(std::string_view text, std::size_t& pos, std::uint16_t* out, std::size_t limit) {
  for (std::size_t i = 0; i < limit; ++i) {
    std::size_t at = pos;
    if (i > 0) {
      if (at >= text.size() || text[at] != ':') return {i, false};
      ++at;
    }
    if (i + 1 < limit) {
      std::size_t v4_at = at;
      if (const auto v4 = read_ipv4(text, v4_at)) {
        const auto& o = v4->octets();
        out[i] = static_cast<std::uint16_t>((o[0] << 8) | o[1]);
        out[i + 1] = static_cast<std::uint16_t>((o[2] << 8) | o[3]);
        pos = v4_at;
        return {i + 2, true};
      }
    }
    std::uint32_t group = 0;
    std::size_t digits = 0;
    while (at < text.size() && hex_value(text[at]) >= 0) {
      if (++digits > 4) return {i, false};  // the caller fails on what is left
      group = group * 16 + static_cast<std::uint32_t>(hex_value(text[at]));
      ++at;
    }
    if (digits == 0) return {i, false};
    out[i] = static_cast<std::uint16_t>(group);
    pos = at;
  }
  return {limit, false};
}

std::optional<Ipv6Addr> read_ipv6(std::string_view text) {
  std::array<std::uint16_t, 8> head{};
  std::size_t pos = 0;
  const Groups front = read_groups(text, pos, head.data(), 8);
  if (front.count == 8) {
    if (pos != text.size()) return std::nullopt;
    return Ipv6Addr(head);
  }
  // An embedded IPv4 address ends the address; it cannot come before "::".
  if (front.ended_with_ipv4) return std::nullopt;
  if (text.substr(pos, 2) != "::") return std::nullopt;
  pos += 2;
  // "::" stands for at least one zero group, so the tail has room for the
  // rest minus one.
  std::array<std::uint16_t, 7> tail{};
  const Groups back = read_groups(text, pos, tail.data(), 7 - front.count);
  if (pos != text.size()) return std::nullopt;
  std::copy_n(tail.begin(), back.count, head.begin() + static_cast<std::ptrdiff_t>(8 - back.count));
  return Ipv6Addr(head);
}

void append_hex(std::string& out, std::uint16_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  bool started = false;
  for (int shift = 12; shift >= 0; shift -= 4) {
    const auto digit = (value >> shift) & 0xf;
    if (digit != 0 || started || shift == 0) {
      out.push_back(kDigits[digit]);
      started = true;
    }
  }
}

}  // namespace

std::string_view describe(AddrParseError error) noexcept {
  switch (error) {
    case AddrParseError::Ip: return "invalid IP address syntax";
    case AddrParseError::Ipv4: return "invalid IPv4 address syntax";
    case AddrParseError::Ipv6: return "invalid IPv6 address syntax";
    case AddrParseError::Socket: return "invalid socket address syntax";
  }
  return "invalid address syntax";
}

std::expected<Ipv4Addr, AddrParseError> Ipv4Addr::parse(std::string_view text) noexcept {
  std::size_t pos = 0;
  const auto addr = read_ipv4(text, pos);
  if (!addr || pos != text.size()) return std::unexpected(AddrParseError::Ipv4);
  return *addr;
}

std::string Ipv4Addr::to_string() const {
  std::string out;
  out.reserve(15);
  for (std::size_t i = 0; i < 4; ++i) {
    if (i > 0) out.push_back('.');
    out += std::to_string(octets_[i]);
  }
  return out;
}

std::expected<Ipv6Addr, AddrParseError> Ipv6Addr::parse(std::string_view text) noexcept {
  const auto addr = read_ipv6(text);
  if (!addr) return std::unexpected(AddrParseError::Ipv6);
  return *addr;
}

std::string Ipv6Addr::to_string() const {
  if (const auto v4 = to_ipv4_mapped()) return "::ffff:" + v4->to_string();

  const auto groups = segments();
  // The longest run of at least two zero groups; the first one on a tie.
  std::size_t run_start = 8;
  std::size_t run_length = 1;
  for (std::size_t i = 0; i < 8;) {
    if (groups[i] != 0) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < 8 && groups[end] == 0) ++end;
    if (end - i > run_length) {
      run_start = i;
      run_length = end - i;
    }
    i = end;
  }

  std::string out;
  out.reserve(39);
  for (std::size_t i = 0; i < 8; ++i) {
    if (i == run_start) {
      out += "::";
      i += run_length - 1;
      continue;
    }
    if (i > 0 && i != run_start + run_length) out.push_back(':');
    append_hex(out, groups[i]);
  }
  return out;
}

std::expected<IpAddr, AddrParseError> IpAddr::parse(std::string_view text) noexcept {
  if (const auto v4 = Ipv4Addr::parse(text)) return IpAddr(*v4);
  if (const auto v6 = Ipv6Addr::parse(text)) return IpAddr(*v6);
  return std::unexpected(AddrParseError::Ip);
}

std::string IpAddr::to_string() const {
  if (const auto v4 = this->v4()) return v4->to_string();
  return v6()->to_string();
}

}  // namespace orbelin::net

std::size_t std::hash<orbelin::net::Ipv6Addr>::operator()(const orbelin::net::Ipv6Addr& addr) const noexcept {
  // FNV-1a over the 16 bytes.
  std::uint64_t value = 0xcbf29ce484222325ULL;
  for (const auto byte : addr.octets()) {
    value = (value ^ byte) * 0x100000001b3ULL;
  }
  return static_cast<std::size_t>(value);
}
