// One terminal cell: a symbol and its style.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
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
  constexpr void apply(const Style& style) noexcept;
  // The cell's full style (every colour set).
  [[nodiscard]] constexpr Style style() const noexcept {
    return Style{fg, bg, underline_color, modifiers, ~modifiers};
  }

  // The first half of a cell holding `text`: the symbol's bytes, then its length and width
  // in the last byte. Built in a register, so that the cell is written in one store.
  static std::uint64_t symbol_bits(const SymbolText& text, std::uint8_t columns) noexcept {
    const std::uint64_t last = static_cast<std::uint8_t>(text.length | (columns << 3));
    if constexpr (std::endian::native == std::endian::little) {
      return (std::bit_cast<std::uint64_t>(text) & ~(std::uint64_t{0xFF} << 56)) | last << 56;
    } else {
      auto bytes = std::bit_cast<std::array<char, 8>>(text);
      bytes[7] = static_cast<char>(last);
      return std::bit_cast<std::uint64_t>(bytes);
    }
  }

  // Cells have no padding and zeroed unused symbol bytes: equal values have equal bytes.
  friend bool operator==(const Cell& a, const Cell& b) noexcept {
    return std::memcmp(&a, &b, sizeof(Cell)) == 0;
  }

 private:
  friend class Buffer;
  // `text` must be one symbol (see next_symbol); width 0 only with an empty text.
  void set_symbol(const SymbolText& text, std::uint8_t columns) noexcept {
    raw_ = std::bit_cast<std::array<char, 8>>(symbol_bits(text, columns));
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
// CellPaint reads a style's colours and added attributes as one word.
static_assert(offsetof(Style, fg) == 0 && offsetof(Style, bg) == 2 &&
              offsetof(Style, underline_color) == 4 && offsetof(Style, add) == 6 &&
              std::is_trivially_copyable_v<Style>);
static_assert(std::bit_cast<std::uint16_t>(Color::indexed(0xAB)) == 0xAB01 &&
              std::bit_cast<std::uint16_t>(Color{}) == 0 &&
              std::bit_cast<std::uint16_t>(OptionalColor{}) == 0x0002);

// A style made ready to lay over many cells: the second half of a cell (foreground,
// background, underline colour, attributes: 16 bits each) keeps the bits of `keep` and gets
// those of `set`, two mask operations instead of a test per colour. Drawing loops make one
// per style and apply it to each cell.
class CellPaint {
 public:
  // Changes nothing.
  constexpr CellPaint() = default;
  constexpr explicit CellPaint(const Style& style) noexcept {
    if consteval {
      keep_ = keep_bits(style.fg) | keep_bits(style.bg) << 16 |
              keep_bits(style.underline_color) << 32 | remove_keep_bits(style.remove);
      set_ = set_bits(style.fg) | set_bits(style.bg) << 16 | set_bits(style.underline_color) << 32 |
             std::uint64_t{static_cast<std::uint16_t>(style.add)} << 48;
    } else {
      // The three colours and the added attributes are the style's first eight bytes, laid
      // out as the cell's second half: one load, and a mask from the no-colour tags (bit 1
      // of each colour's first byte).
      std::uint64_t word;
      std::memcpy(&word, &style, sizeof word);
      const std::uint64_t none = (word >> 1) & 0x0000'0001'0001'0001;
      const std::uint64_t keep_colours = none * 0xFFFF;
      keep_ = keep_colours | remove_keep_bits(style.remove);
      set_ = word & ~keep_colours;
    }
  }

  // This paint and then `over`: the paint of Style::patch(over).
  [[nodiscard]] constexpr CellPaint then(const CellPaint& over) const noexcept {
    CellPaint both;
    both.keep_ = keep_ & over.keep_;
    both.set_ = (set_ & over.keep_) | over.set_;
    return both;
  }

  constexpr void apply(Cell& cell) const noexcept {
    auto halves = std::bit_cast<std::array<std::uint64_t, 2>>(cell);
    halves[1] = (halves[1] & keep_) | set_;
    cell = std::bit_cast<Cell>(halves);
  }
  // Replaces the cell's symbol by `raw` (a symbol's 8 bytes as Cell keeps them) and applies
  // the paint, in one pass over the cell.
  void apply_with_symbol(Cell& cell, std::uint64_t raw) const noexcept {
    auto halves = std::bit_cast<std::array<std::uint64_t, 2>>(cell);
    halves[0] = raw;
    halves[1] = (halves[1] & keep_) | set_;
    cell = std::bit_cast<Cell>(halves);
  }

  friend constexpr bool operator==(const CellPaint&, const CellPaint&) = default;

 private:
  static constexpr std::uint64_t remove_keep_bits(Modifier remove) noexcept {
    return std::uint64_t{static_cast<std::uint16_t>(~remove)} << 48;
  }
  // For the compile-time paint: all ones for no colour, else zero.
  static constexpr std::uint64_t keep_bits(const OptionalColor& color) noexcept {
    return std::uint64_t{0xFFFF} * !color.has_value();
  }
  static constexpr std::uint64_t set_bits(const OptionalColor& color) noexcept {
    return std::bit_cast<std::uint16_t>(color.color_) & ~keep_bits(color);
  }

  std::uint64_t keep_ = ~std::uint64_t{0};
  std::uint64_t set_ = 0;
};

constexpr void Cell::apply(const Style& style) noexcept { CellPaint(style).apply(*this); }

// The paint relies on the order of a cell's second half; the compiler checks it.
static_assert([] {
  Cell cell;
  cell.apply(Style{Color::indexed(1), Color::indexed(2), Color::indexed(3),
                   Modifier::bold | Modifier::crossed_out, Modifier::none});
  return cell.fg == Color::indexed(1) && cell.bg == Color::indexed(2) &&
         cell.underline_color == Color::indexed(3) &&
         cell.modifiers == (Modifier::bold | Modifier::crossed_out) && cell.symbol() == " ";
}());

}  // namespace orbelin::toolkit
