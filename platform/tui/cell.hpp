// One terminal cell: a symbol and its style.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "platform/tui/style.hpp"
#include "platform/tui/symbol.hpp"

namespace orbelin::toolkit {

class Buffer;

// A cell holds one symbol (a printable code point and its combining marks, at most 7 bytes,
// never a control character) of width 1 or 2, or nothing (width 0) when it is the column
// covered by a wide symbol in the cell to its left. Symbols are set through Buffer, which
// keeps wide symbols and their covered cells together.
struct Cell {
  constexpr Cell() noexcept : raw_{' ', 0, 0, 0, 0, 0, 0, 1 | (1 << 3)} {}

  [[nodiscard]] constexpr std::string_view symbol() const noexcept {
    return {raw_.data(), static_cast<std::size_t>(raw_[7] & 7)};
  }
  // Columns the symbol takes: 1 or 2; 0 for a cell covered by the wide symbol on its left.
  [[nodiscard]] constexpr std::uint8_t width() const noexcept {
    return static_cast<std::uint8_t>(static_cast<unsigned char>(raw_[7]) >> 3);
  }

  // Lays `style` over the cell's colours and attributes.
  constexpr void apply(const Style& style) noexcept {
    if (style.fg) fg = *style.fg;
    if (style.bg) bg = *style.bg;
    if (style.underline_color) underline_color = *style.underline_color;
    modifiers = (modifiers & ~style.remove) | style.add;
  }
  // The cell's full style (every colour set).
  [[nodiscard]] constexpr Style style() const noexcept {
    return Style{fg, bg, underline_color, modifiers, ~modifiers};
  }

  // Cells have no padding and zeroed unused symbol bytes: equal values have equal bytes.
  friend bool operator==(const Cell& a, const Cell& b) noexcept {
    return std::memcmp(&a, &b, sizeof(Cell)) == 0;
  }

 private:
  friend class Buffer;
  // `text` must be one symbol (see next_symbol); width 0 only with an empty text.
  void set_symbol(const SymbolText& text, std::uint8_t columns) noexcept {
    // One 8-byte copy: the symbol's bytes, then its length and width in the last byte.
    raw_ = std::bit_cast<std::array<char, 8>>(text);
    raw_[7] = static_cast<char>(text.length | (columns << 3));
  }

  // Bytes 0-6: the symbol, unused bytes zero (so equal cells have equal bytes); byte 7:
  // bits 0-2 the symbol's length, bits 3-4 its width.
  std::array<char, 8> raw_;

 public:
  Color fg;
  Color bg;
  Color underline_color;
  Modifier modifiers = Modifier::none;
};

static_assert(sizeof(Cell) == 16);
static_assert(std::has_unique_object_representations_v<Cell>);
static_assert(std::is_trivially_copyable_v<Cell>);

}  // namespace orbelin::toolkit
