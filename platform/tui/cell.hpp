// One terminal cell: a symbol and its style.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "platform/tui/style.hpp"

namespace orbelin::toolkit {

class Buffer;

// A cell holds one symbol (a printable code point and its combining marks, at most 7 bytes,
// never a control character) of width 1 or 2, or nothing (width 0) when it is the column
// covered by a wide symbol in the cell to its left. Symbols are set through Buffer, which
// keeps wide symbols and their covered cells together.
struct Cell {
  constexpr Cell() noexcept : bytes_{' '}, meta_(1 | (1 << 3)) {}

  [[nodiscard]] constexpr std::string_view symbol() const noexcept {
    return {bytes_.data(), static_cast<std::size_t>(meta_ & 7)};
  }
  // Columns the symbol takes: 1 or 2; 0 for a cell covered by the wide symbol on its left.
  [[nodiscard]] constexpr std::uint8_t width() const noexcept { return meta_ >> 3; }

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

  friend constexpr bool operator==(const Cell&, const Cell&) = default;

 private:
  friend class Buffer;
  // `text` must be one symbol of at most 7 bytes; width 0 only with an empty text.
  constexpr void set_symbol(std::string_view text, std::uint8_t columns) noexcept {
    bytes_ = {};
    for (std::size_t i = 0; i < text.size() && i < bytes_.size(); ++i) bytes_[i] = text[i];
    meta_ = static_cast<std::uint8_t>((text.size() & 7) | (columns << 3));
  }

  std::array<char, 7> bytes_;  // unused bytes are zero, so equal cells have equal bytes
  std::uint8_t meta_;          // bits 0-2: symbol length; bits 3-4: width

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
