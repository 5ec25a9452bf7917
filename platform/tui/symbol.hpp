// Splitting text into symbols, the contents of one cell: a printable code point with the
// combining marks that follow it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace orbelin::toolkit {

// The UTF-8 bytes of one cell's symbol, at most 7 bytes; marks beyond that are dropped.
struct SymbolText {
  static constexpr std::size_t capacity = 7;
  std::array<char, capacity> bytes{};
  std::uint8_t length = 0;

  [[nodiscard]] constexpr std::string_view view() const noexcept { return {bytes.data(), length}; }
  friend constexpr bool operator==(const SymbolText&, const SymbolText&) = default;
};

struct Symbol {
  SymbolText text;
  std::uint8_t width = 1;  // 1 or 2 columns
  bool white_space = false;
};

namespace detail {
void split_symbols(std::string_view text, void (*emit)(void*, const Symbol&), void* context);
}

// Calls `visit(const Symbol&)` for each symbol of `text`, in order. The rules, shared by the
// cell buffer and the paragraph wrapper:
// - invalid UTF-8 becomes U+FFFD;
// - a control character (C0, DEL, C1) becomes U+FFFD, except TAB, which becomes one space;
//   so no control byte ever reaches a cell;
// - a zero-width code point joins the symbol before it; one that is default-ignorable
//   (joiners, variation selectors, bidirectional controls, ...) is dropped, and so is one
//   with no symbol before it in `text`;
// - white space is the Unicode White_Space property of the symbol's first code point.
template <typename Visit>
void for_each_symbol(std::string_view text, Visit&& visit) {
  detail::split_symbols(
      text, [](void* context, const Symbol& s) { (*static_cast<Visit*>(context))(s); },
      static_cast<void*>(&visit));
}

}  // namespace orbelin::toolkit
