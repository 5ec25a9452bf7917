// Full Unicode case mappings (UnicodeData plus the unconditional SpecialCasing entries),
// independent of locale and language.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace orbelin::unicode {

// The one to three code points a code point maps to.
struct CaseMapping {
  std::array<char32_t, 3> code_points{};
  std::size_t length = 0;

  [[nodiscard]] constexpr std::u32string_view view() const noexcept {
    return {code_points.data(), length};
  }
  friend constexpr bool operator==(const CaseMapping&, const CaseMapping&) = default;
};

// Upper-case mapping, e.g. U+00DF ß -> "SS"; a code point without one maps to itself.
[[nodiscard]] CaseMapping upper_mapping(char32_t code_point) noexcept;
// Lower-case mapping, e.g. U+0130 İ -> "i̇"; a code point without one maps to itself.
[[nodiscard]] CaseMapping lower_mapping(char32_t code_point) noexcept;

void append_upper(std::string& out, char32_t code_point);
void append_lower(std::string& out, char32_t code_point);

// Whole-text mappings; invalid UTF-8 becomes U+FFFD. Context-dependent rules (final sigma,
// Turkish and Lithuanian) are not applied.
[[nodiscard]] std::string to_upper(std::string_view text);
[[nodiscard]] std::string to_lower(std::string_view text);

}  // namespace orbelin::unicode
