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

bool next_symbol_slow(std::string_view text, std::size_t& pos, Symbol& symbol) noexcept {
  // A valid code point of two or three bytes followed by ASCII (which no mark can join):
  // the common case of box drawing, bullets and arrows, whose bytes are the symbol as
  // they are.
  if (pos < text.size() && static_cast<unsigned char>(text[pos]) >= 0xC2 &&
      static_cast<unsigned char>(text[pos]) <= 0xEF) {
    const unicode::Decoded d = unicode::decode_next(text.substr(pos));
    const std::size_t end = pos + d.length;
    if (d.valid && (end == text.size() || static_cast<unsigned char>(text[end]) < 0x80)) {
      const unicode::WidthClass width = unicode::width_class(d.code_point);
      if (width == unicode::WidthClass::narrow || width == unicode::WidthClass::wide) {
        // Put together in a register and stored whole: a text stored byte by byte would be
        // read back in one piece before those stores complete.
        std::uint64_t raw = std::uint64_t{d.length} << byte_shift(7);
        for (std::size_t i = 0; i < d.length; ++i) {
          raw |= std::uint64_t{static_cast<unsigned char>(text[pos + i])} << byte_shift(i);
        }
        symbol.text = std::bit_cast<SymbolText>(raw);
        symbol.width = width == unicode::WidthClass::wide ? 2 : 1;
        symbol.white_space = unicode::is_white_space(d.code_point);
        pos = end;
        return true;
      }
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
