// Character properties from the generated Unicode tables: display width and White_Space.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/unicode/unicode_tables.hpp"

namespace orbelin::unicode {

enum class WidthClass : std::uint8_t {
  zero = 0,     // combining marks, format characters, conjoining Hangul vowels and finals
  narrow = 1,   // one terminal column
  wide = 2,     // East Asian Wide and Fullwidth, emoji presentation: two columns
  control = 3,  // C0 (U+0000..U+001F), DEL and C1 (U+0080..U+009F)
};

// Width class of a code point; values above U+10FFFF count as narrow (they decode as U+FFFD).
// Inline: the cell buffer asks it for every non-ASCII symbol.
[[nodiscard]] inline WidthClass width_class(char32_t code_point) noexcept {
  if (code_point > 0x10FFFF) return WidthClass::narrow;
  const unsigned block = tables::width_stage1[code_point >> tables::width_block_shift];
  const unsigned index = (block << tables::width_block_shift) |
                         (code_point & ((1u << tables::width_block_shift) - 1));
  return static_cast<WidthClass>((tables::width_stage2[index >> 2] >> ((index & 3) * 2)) & 3);
}

[[nodiscard]] constexpr bool is_control(char32_t code_point) noexcept {
  return code_point < 0x20 || (code_point >= 0x7F && code_point < 0xA0);
}

// Columns a code point takes in the cell buffer: 0, 1 or 2. A control character counts as
// 1: the cell buffer shows it as one replacement cell.
[[nodiscard]] std::uint8_t column_width(char32_t code_point) noexcept;

// Sum of column_width over the code points of `text` (invalid UTF-8 counts as U+FFFD).
[[nodiscard]] std::size_t display_width(std::string_view text) noexcept;

// The Unicode White_Space property.
[[nodiscard]] bool is_white_space(char32_t code_point) noexcept;

// The Default_Ignorable_Code_Point property: invisible characters (joiners, variation
// selectors, bidirectional controls, tags, ...) that a renderer may drop.
[[nodiscard]] bool is_default_ignorable(char32_t code_point) noexcept;

// Version of the Unicode Character Database the tables were generated from.
[[nodiscard]] std::string_view unicode_version() noexcept;

}  // namespace orbelin::unicode
