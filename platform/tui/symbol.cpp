#include "platform/tui/symbol.hpp"

#include <bit>

#include "platform/unicode/properties.hpp"
#include "platform/unicode/utf8.hpp"

namespace orbelin::toolkit::detail {
namespace {

void append(SymbolText& text, char32_t cp) noexcept {
  char bytes[4];
  const std::size_t n = unicode::encode_utf8(cp, bytes);
  if (text.length + n > SymbolText::capacity) return;
  for (std::size_t i = 0; i < n; ++i) text.bytes[text.length + i] = bytes[i];
  text.length = static_cast<std::uint8_t>(text.length + n);
}

// Where byte `index` of an 8-byte value lies in its integer.
constexpr unsigned byte_shift(std::size_t index) noexcept {
  return static_cast<unsigned>(std::endian::native == std::endian::little ? 8 * index
                                                                          : 56 - 8 * index);
}

}  // namespace

char32_t next_short_symbol(std::string_view text, std::size_t& pos, SymbolText& symbol,
                           std::uint8_t& width) noexcept {
  const std::size_t left = text.size() - pos;
  if (left < 2) return 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data() + pos);
  const unsigned lead = bytes[0];
  char32_t cp = 0;
  std::size_t length = 0;
  // Decoded here rather than by decode_next: the same well-formed ranges, without the
  // general case's table walk.
  if (lead >= 0xC2 && lead <= 0xDF) {
    if ((bytes[1] & 0xC0) != 0x80) return 0;
    cp = (char32_t{lead} & 0x1F) << 6 | (bytes[1] & 0x3Fu);
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    if (left < 3 || (bytes[1] & 0xC0) != 0x80 || (bytes[2] & 0xC0) != 0x80) return 0;
    cp = (char32_t{lead} & 0x0F) << 12 | (bytes[1] & 0x3Fu) << 6 | (bytes[2] & 0x3Fu);
    // Overlong forms and surrogates.
    if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    length = 3;
  } else {
    return 0;
  }
  if (left > length && bytes[length] >= 0x80) return 0;
  const unicode::WidthClass width_of = unicode::width_class(cp);
  if (width_of != unicode::WidthClass::narrow && width_of != unicode::WidthClass::wide) return 0;
  // Put together in a register and stored whole: a text stored byte by byte would be read
  // back in one piece before those stores complete.
  std::uint64_t raw = std::uint64_t{length} << byte_shift(7);
  for (std::size_t i = 0; i < length; ++i) raw |= std::uint64_t{bytes[i]} << byte_shift(i);
  symbol = std::bit_cast<SymbolText>(raw);
  width = width_of == unicode::WidthClass::wide ? 2 : 1;
  pos += length;
  return cp;
}

bool next_symbol_slow(std::string_view text, std::size_t& pos, Symbol& symbol) noexcept {
  if (pos < text.size()) {
    const char32_t cp = next_short_symbol(text, pos, symbol.text, symbol.width);
    if (cp != 0) {
      symbol.white_space = unicode::is_white_space(cp);
      return true;
    }
  }
  // The base: skip zero-width code points with nothing before them.
  for (;;) {
    if (pos >= text.size()) return false;
    const unicode::Decoded d = unicode::decode_next(text.substr(pos));
    pos += d.length;
    const char32_t cp = d.code_point;
    symbol = Symbol{};
    switch (unicode::width_class(cp)) {
      case unicode::WidthClass::zero:
        continue;
      case unicode::WidthClass::control:
        symbol.white_space = cp == U'\t';
        append(symbol.text, cp == U'\t' ? U' ' : unicode::replacement_character);
        break;
      case unicode::WidthClass::narrow:
      case unicode::WidthClass::wide:
        append(symbol.text, cp);
        symbol.width = unicode::width_class(cp) == unicode::WidthClass::wide ? 2 : 1;
        symbol.white_space = unicode::is_white_space(cp);
        break;
    }
    break;
  }
  // The zero-width code points that follow join it.
  while (pos < text.size() && static_cast<unsigned char>(text[pos]) >= 0x80) {
    const unicode::Decoded d = unicode::decode_next(text.substr(pos));
    if (unicode::width_class(d.code_point) != unicode::WidthClass::zero) break;
    pos += d.length;
    if (!unicode::is_default_ignorable(d.code_point)) append(symbol.text, d.code_point);
  }
  return true;
}

}  // namespace orbelin::toolkit::detail
