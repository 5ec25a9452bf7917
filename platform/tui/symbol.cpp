/*
 * Implements the slow path of next_symbol. It first tries the short two- or three-byte case.
 * Otherwise it decodes one code point, turning controls into a space or U+FFFD and skipping
 * leading zero-width code points, then joins the zero-width code points that follow.
 */
#include "platform/tui/symbol.hpp"

#include "platform/unicode/properties.hpp"
#include "platform/unicode/utf8.hpp"

namespace orbelin::toolkit::detail {
namespace {

void append(SymbolText& text, char32_t cp) noexcept {
  char bytes[4];
  const std::size_t n = unicode::encode_utf8(cp, bytes);
  // A code point that would overflow the 7 bytes is dropped whole, so the text never holds a
  // partial UTF-8 sequence.
  if (text.length + n > SymbolText::capacity) return;
  for (std::size_t i = 0; i < n; ++i) text.bytes[text.length + i] = bytes[i];
  text.length = static_cast<std::uint8_t>(text.length + n);
}

}  // namespace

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
        // TAB becomes one space and counts as white space; any other control becomes U+FFFD with
        // the default width of 1.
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
    // Default-ignorable code points are consumed but not stored.
    if (!unicode::is_default_ignorable(d.code_point)) append(symbol.text, d.code_point);
  }
  return true;
}

}  // namespace orbelin::toolkit::detail
