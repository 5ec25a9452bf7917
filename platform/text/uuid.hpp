// UUIDs: 16 bytes, read from their usual text forms and written in the
// 36-character lower-case hyphenated form.
#pragma once

#include <array>        // std::array
#include <compare>      // operator<=>
#include <cstddef>      // std::size_t
#include <cstdint>      // std::uint8_t
#include <functional>   // std::hash
#include <optional>     // std::optional
#include <string>       // std::string
#include <string_view>  // std::string_view

namespace orbelin::text {

struct Uuid {
  std::array<std::uint8_t, 16> bytes{};  ///< in text order; all zero is the nil UUID

  /// Accepts the four standard forms, hex digits in either case:
  /// hyphenated (8-4-4-4-12, 36 characters), simple (32 hex digits), braced
  /// ("{" hyphenated "}", 38) and URN ("urn:uuid:" in any case, then
  /// hyphenated, 45). None for anything else, spaces included.
  [[nodiscard]] static std::optional<Uuid> parse(std::string_view text) noexcept;

  /// 36 characters, lower case, hyphens after the 8th, 12th, 16th and 20th
  /// digit, e.g. "67e55044-10b1-426f-9247-bb680e5fe0c8".
  [[nodiscard]] std::string to_string() const;

  [[nodiscard]] constexpr bool is_nil() const noexcept { return *this == Uuid{}; }

  friend constexpr auto operator<=>(const Uuid&, const Uuid&) = default;
};

}  // namespace orbelin::text

template <>
struct std::hash<orbelin::text::Uuid> {
  std::size_t operator()(const orbelin::text::Uuid& uuid) const noexcept;
};
