// Private to orbelin_net: the strict decimal numbers of the address texts.
#pragma once

#include <cstddef>      // std::size_t
#include <cstdint>      // std::uint32_t
#include <optional>     // std::optional
#include <string_view>  // std::string_view

namespace orbelin::net::detail {

// The whole text as a decimal number of 1 to `max_digits` ASCII digits and a
// value of at most `max_value`; no sign, no space. Leading zeros are refused
// unless `allow_leading_zeros` (a lone "0" is always fine).
inline std::optional<std::uint32_t> parse_decimal(std::string_view text, std::size_t max_digits,
                                                  std::uint32_t max_value, bool allow_leading_zeros) {
  if (text.empty() || text.size() > max_digits) return std::nullopt;
  if (!allow_leading_zeros && text.size() > 1 && text.front() == '0') return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  if (value > max_value) return std::nullopt;
  return value;
}

}  // namespace orbelin::net::detail
