/*
 * Derives a code point's column width from width_class, with a shortcut for printable ASCII, and
 * sums those widths over decoded text. White_Space and Default_Ignorable are answered by binary
 * search in sorted range tables.
 */
#include "platform/unicode/properties.hpp"

#include <algorithm>
#include <span>

#include "platform/unicode/unicode_tables.hpp"
#include "platform/unicode/utf8.hpp"

namespace orbelin::unicode {

std::uint8_t column_width(char32_t cp) noexcept {
  // Printable ASCII takes one column with no table lookup.
  if (cp >= 0x20 && cp < 0x7F) return 1;
  switch (width_class(cp)) {
    case WidthClass::zero:
      return 0;
    case WidthClass::wide:
      return 2;
    case WidthClass::narrow:
    case WidthClass::control:
      return 1;
  }
  // Reached only by a WidthClass value outside the four enumerators.
  return 1;
}

std::size_t display_width(std::string_view text) noexcept {
  std::size_t width = 0;
  for_each_code_point(text, [&](char32_t cp) { width += column_width(cp); });
  return width;
}

namespace {

bool in_ranges(std::span<const tables::Range> ranges, char32_t cp) noexcept {
  // The candidate is the last range starting at or below cp, and cp is a member only if it is at
  // most that range's last. An empty table, or a cp below the first range, gives false.
  auto it = std::upper_bound(ranges.begin(), ranges.end(), cp,
                             [](char32_t c, const tables::Range& r) { return c < r.first; });
  return it != ranges.begin() && cp <= std::prev(it)->last;
}

}  // namespace

bool is_white_space(char32_t cp) noexcept {
  // In ASCII only space and the controls tab through carriage return (0x09..0x0D) are white space.
  if (cp < 0x80) return cp == ' ' || (cp >= 0x09 && cp <= 0x0D);
  return in_ranges(tables::white_space, cp);
}

bool is_default_ignorable(char32_t cp) noexcept {
  // Code points below 0xAD return false without searching the table.
  return cp >= 0xAD && in_ranges(tables::default_ignorable, cp);
}

std::string_view unicode_version() noexcept { return tables::unicode_version; }

}  // namespace orbelin::unicode
