/*
 * Decodes and encodes UTF-8 by hand, without locale. decode_next looks up the lead byte's length,
 * its allowed second-byte range and its payload bits, then checks and shifts in each continuation
 * byte, stopping at the first byte that breaks the pattern. encode_utf8 writes bytes by value
 * range; append_utf8, the string overload and sanitize_utf8 build on it, so sanitizing means
 * decoding each code point and re-encoding it. pop_back_code_point works on the byte patterns
 * alone.
 */
#include "platform/unicode/utf8.hpp"

#include <cstdint>

namespace orbelin::unicode {
namespace {

// Only the second byte has a range of its own; every later byte must be 0x80 to 0xBF.
struct LeadInfo {
  std::size_t length;                     // total bytes of the sequence
  unsigned char second_low, second_high;  // allowed range of the second byte
  char32_t initial;                       // payload bits of the lead byte
};

// Well-formed sequences as the Unicode standard tabulates them; the narrowed second-byte
// ranges exclude overlong forms, surrogates and values above U+10FFFF.
constexpr bool lead_info(unsigned char b, LeadInfo& info) noexcept {
  // For E0, ED, F0 and F4 the initial bits are written out, but they equal the masked lead byte,
  // for example 0xF4 & 0x07 = 4.
  if (b >= 0xC2 && b <= 0xDF) {
    info = {2, 0x80, 0xBF, char32_t{b} & 0x1Fu};
  } else if (b == 0xE0) {
    info = {3, 0xA0, 0xBF, 0};
  } else if (b == 0xED) {
    info = {3, 0x80, 0x9F, 0x0D};
  } else if (b >= 0xE1 && b <= 0xEF) {
    info = {3, 0x80, 0xBF, char32_t{b} & 0x0Fu};
  } else if (b == 0xF0) {
    info = {4, 0x90, 0xBF, 0};
  } else if (b >= 0xF1 && b <= 0xF3) {
    info = {4, 0x80, 0xBF, char32_t{b} & 0x07u};
  } else if (b == 0xF4) {
    // Capping the second byte at 0x8F makes F4 8F BF BF, which is U+10FFFF, the largest accepted
    // sequence.
    info = {4, 0x80, 0x8F, 4};
  } else {
    // C0, C1, F5 to FF and all continuation bytes 0x80 to 0xBF start no sequence, so they are
    // consumed alone.
    return false;
  }
  return true;
}

}  // namespace

Decoded decode_next(std::string_view bytes) noexcept {
  if (bytes.empty()) return {replacement_character, 0, false};
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return {lead, 1, true};
  LeadInfo info{};
  if (!lead_info(lead, info)) return {replacement_character, 1, false};
  char32_t cp = info.initial;
  for (std::size_t i = 1; i < info.length; ++i) {
    // A truncation consumes the i bytes already accepted; for example, E2 82 at the end gives
    // length 2.
    if (i >= bytes.size()) return {replacement_character, i, false};
    const auto b = static_cast<unsigned char>(bytes[i]);
    const unsigned char low = i == 1 ? info.second_low : 0x80;
    const unsigned char high = i == 1 ? info.second_high : 0xBF;
    // The offending byte is not consumed, so it starts the next decode. For example, E1 80 C2
    // consumes E1 80, and decoding resumes at C2.
    if (b < low || b > high) return {replacement_character, i, false};
    // Each continuation byte adds six bits: E2 82 AC gives (2 << 6 | 0x02) = 0x82, then (0x82 <<
    // 6) | 0x2C = 0x20AC.
    cp = (cp << 6) | (b & 0x3Fu);
  }
  return {cp, info.length, true};
}

std::size_t encode_utf8(char32_t cp, char (&out)[4]) noexcept {
  // Surrogates and values above U+10FFFF become U+FFFD first, which then takes the three-byte
  // branch.
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = replacement_character;
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (cp >> 18));
  out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return 4;
}

void append_utf8(std::string& out, char32_t cp) {
  char bytes[4];
  out.append(bytes, encode_utf8(cp, bytes));
}

std::string encode_utf8(char32_t code_point) {
  std::string out;
  append_utf8(out, code_point);
  return out;
}

std::string sanitize_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for_each_code_point(text, [&](char32_t cp) { append_utf8(out, cp); });
  return out;
}

void pop_back_code_point(std::string& text) noexcept {
  while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0U) == 0x80U) text.pop_back();
  if (!text.empty()) text.pop_back();
}

}  // namespace orbelin::unicode
