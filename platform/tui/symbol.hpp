// Splitting text into symbols, the contents of one cell: a printable code point with the
// combining marks that follow it.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string_view>

#include "platform/unicode/properties.hpp"

namespace orbelin::toolkit {

// The UTF-8 bytes of one cell's symbol, at most 7 bytes (marks beyond that are dropped);
// the bytes after `length` are zero.
struct SymbolText {
  static constexpr std::size_t capacity = 7;
  std::array<char, capacity> bytes{};
  std::uint8_t length = 0;

  [[nodiscard]] constexpr std::string_view view() const noexcept { return {bytes.data(), length}; }
  friend constexpr bool operator==(const SymbolText&, const SymbolText&) = default;
};
static_assert(sizeof(SymbolText) == 8);

inline constexpr SymbolText blank_symbol{{' '}, 1};
inline constexpr SymbolText no_symbol{};

struct Symbol {
  SymbolText text;
  std::uint8_t width = 1;  // 1 or 2 columns
  bool white_space = false;
};

namespace detail {
bool next_symbol_slow(std::string_view text, std::size_t& pos, Symbol& symbol) noexcept;

// The common non-ASCII case of next_symbol: a valid code point of two or three bytes, of
// width 1 or 2, followed by ASCII (which no mark can join) or the end, so that its bytes are
// the symbol as they are. Reads it into `text` and `width`, returns its code point and moves
// `pos` past it; returns 0 and changes nothing when the bytes at `pos` are not such a symbol.
// Inline, and decoded here rather than by decode_next (the same well-formed ranges without
// the general case's table walk): the cell buffer meets it for every such symbol it writes.
inline char32_t next_short_symbol(std::string_view text, std::size_t& pos, SymbolText& symbol,
                                  std::uint8_t& width) noexcept {
  const std::size_t left = text.size() - pos;
  if (left < 2) return 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data() + pos);
  const unsigned lead = bytes[0];
  const unsigned second = bytes[1];
  if ((second & 0xC0) != 0x80) return 0;
  char32_t cp = 0;
  std::size_t length = 0;
  std::uint64_t raw = 0;  // the bytes as SymbolText holds them, little-endian
  if (lead - 0xC2 <= 0xDF - 0xC2) {
    cp = (char32_t{lead} & 0x1F) << 6 | (second & 0x3F);
    length = 2;
    raw = lead | second << 8;
  } else if (lead - 0xE0 <= 0xEF - 0xE0 && left >= 3) {
    const unsigned third = bytes[2];
    if ((third & 0xC0) != 0x80) return 0;
    cp = (char32_t{lead} & 0x0F) << 12 | (second & 0x3F) << 6 | (third & 0x3F);
    // Overlong forms and surrogates.
    if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    length = 3;
    raw = lead | second << 8 | third << 16;
  } else {
    return 0;
  }
  if (left > length && bytes[length] >= 0x80) return 0;
  const unicode::WidthClass width_of = unicode::width_class(cp);
  if (width_of != unicode::WidthClass::narrow && width_of != unicode::WidthClass::wide) return 0;
  raw |= std::uint64_t{length} << 56;
  if constexpr (std::endian::native == std::endian::big) raw = std::byteswap(raw);
  symbol = std::bit_cast<SymbolText>(raw);
  width = width_of == unicode::WidthClass::wide ? 2 : 1;
  pos += length;
  return cp;
}

// The symbols of printable ASCII, 0x20 to 0x7E, ready to be copied whole.
inline constexpr std::array<Symbol, 0x7F - 0x20> ascii_symbols = [] {
  std::array<Symbol, 0x7F - 0x20> symbols{};
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    symbols[i].text.bytes[0] = static_cast<char>(0x20 + i);
    symbols[i].text.length = 1;
    symbols[i].white_space = i == 0;
  }
  return symbols;
}();
}  // namespace detail

// Reads the symbol at byte `pos` of `text` into `symbol` and moves `pos` past it; false at
// the end of the text. The rules, shared by the cell buffer and the paragraph wrapper:
// - invalid UTF-8 becomes U+FFFD;
// - a control character (C0, DEL, C1) becomes U+FFFD, except TAB, which becomes one space;
//   so no control byte ever reaches a cell;
// - a zero-width code point joins the symbol before it; one that is default-ignorable
//   (joiners, variation selectors, bidirectional controls, ...) is dropped, and so is one
//   with no symbol before it in `text`;
// - white space is the Unicode White_Space property of the symbol's first code point.
inline bool next_symbol(std::string_view text, std::size_t& pos, Symbol& symbol) noexcept {
  if (pos < text.size()) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    // Printable ASCII not followed by a possible combining mark: the common case.
    if (byte >= 0x20 && byte < 0x7F &&
        (pos + 1 == text.size() || static_cast<unsigned char>(text[pos + 1]) < 0x80)) {
      // Copied whole from the table: a symbol put together field by field here would be
      // read back, in larger pieces than were written, before the stores complete.
      symbol = detail::ascii_symbols[byte - 0x20];
      ++pos;
      return true;
    }
  }
  return detail::next_symbol_slow(text, pos, symbol);
}

// Calls `visit(const Symbol&)` for each symbol of `text` (see next_symbol), in order.
template <typename Visit>
void for_each_symbol(std::string_view text, Visit&& visit) {
  std::size_t pos = 0;
  Symbol symbol;
  while (next_symbol(text, pos, symbol)) visit(symbol);
}

}  // namespace orbelin::toolkit
