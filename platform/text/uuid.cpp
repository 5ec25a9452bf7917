/*
 * Parses UUID text into 16 bytes and prints the canonical form. The text length picks the form: 32
 * plain digits, 36 hyphenated, 38 braced or 45 URN. Each digit then fills one nibble, high first.
 * Printing puts hyphens before bytes 4, 6, 8 and 10, and the hash folds the bytes with FNV-1a.
 */
#include "platform/text/uuid.hpp"

#include <cstdint>  // std::uint64_t

namespace orbelin::text {
namespace {

constexpr std::string_view kUrnPrefix = "urn:uuid:";

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// These are offsets within the 36-character hyphenated form; 8, 13, 18 and 23 split the digits
// 8-4-4-4-12.
bool is_hyphen_position(std::size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; }

bool equals_ignoring_ascii_case(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (c != lower[i]) return false;
  }
  return true;
}

// 32 hex digits, with hyphens at the hyphenated positions when `hyphenated`.
std::optional<Uuid> parse_digits(std::string_view text, bool hyphenated) {
  Uuid uuid;
  // parse() passes only texts of 32 digits, or 36 characters with four hyphens, so exactly 32
  // nibbles are read and the index never passes 31.
  std::size_t nibble = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (hyphenated && is_hyphen_position(i)) {
      if (text[i] != '-') return std::nullopt;
      continue;
    }
    const int value = hex_value(text[i]);
    if (value < 0) return std::nullopt;
    auto& byte = uuid.bytes[nibble / 2];
    // An even nibble sets the high half and drops the byte's old value, and the odd one ORs in the
    // low half. For example, "6" then "7" gives 0x67.
    byte = static_cast<std::uint8_t>(nibble % 2 == 0 ? value << 4 : byte | value);
    ++nibble;
  }
  return uuid;
}

}  // namespace

std::optional<Uuid> Uuid::parse(std::string_view text) noexcept {
  switch (text.size()) {
    case 32: return parse_digits(text, false);
    case 36: return parse_digits(text, true);
    case 38:
      if (text.front() != '{' || text.back() != '}') return std::nullopt;
      return parse_digits(text.substr(1, 36), true);
    case 45:
      // The 9-character prefix matches in any ASCII case; the remaining 36 characters must be
      // hyphenated digits.
      if (!equals_ignoring_ascii_case(text.substr(0, kUrnPrefix.size()), kUrnPrefix)) return std::nullopt;
      return parse_digits(text.substr(kUrnPrefix.size()), true);
    default: return std::nullopt;
  }
}

std::string Uuid::to_string() const {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(36);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(kDigits[bytes[i] >> 4]);
    out.push_back(kDigits[bytes[i] & 0xf]);
  }
  return out;
}

}  // namespace orbelin::text

std::size_t std::hash<orbelin::text::Uuid>::operator()(const orbelin::text::Uuid& uuid) const noexcept {
  // FNV-1a over the 16 bytes.
  std::uint64_t value = 0xcbf29ce484222325ULL;
  for (const auto byte : uuid.bytes) value = (value ^ byte) * 0x100000001b3ULL;
  return static_cast<std::size_t>(value);
}
