// UTF-8 decoding and encoding without locale.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orbelin::unicode {

inline constexpr char32_t replacement_character = U'\uFFFD';

// One step of decoding: the code point and how many bytes it took.
struct Decoded {
  char32_t code_point = replacement_character;
  std::size_t length = 0;  // bytes consumed; at least 1 for non-empty input
  bool valid = false;      // false: the bytes were invalid and code_point is U+FFFD

  friend constexpr bool operator==(const Decoded&, const Decoded&) = default;
};

// Decodes the code point at the start of `bytes`. An invalid sequence (stray continuation
// byte, overlong form, surrogate, value above U+10FFFF, truncated sequence) yields U+FFFD
// and consumes its maximal valid prefix, at least one byte, so every byte is consumed
// exactly once. Empty input yields length 0.
[[nodiscard]] Decoded decode_next(std::string_view bytes) noexcept;

// Appends the UTF-8 form of `code_point`; surrogates and values above U+10FFFF append
// U+FFFD.
void append_utf8(std::string& out, char32_t code_point);

[[nodiscard]] std::string encode_utf8(char32_t code_point);

// Writes the UTF-8 form of `code_point` (U+FFFD for what cannot be encoded) to `out` and
// returns its length, 1 to 4.
std::size_t encode_utf8(char32_t code_point, char (&out)[4]) noexcept;

// Number of bytes of the UTF-8 form of `code_point` (3 for what encodes as U+FFFD).
[[nodiscard]] constexpr std::size_t utf8_length(char32_t code_point) noexcept {
  if (code_point < 0x80) return 1;
  if (code_point < 0x800) return 2;
  if (code_point < 0x10000 || code_point > 0x10FFFF) return 3;
  return 4;
}

// Calls `visit(char32_t code_point)` for each code point of `text`, invalid sequences
// replaced as decode_next does.
template <typename Visit>
void for_each_code_point(std::string_view text, Visit&& visit) {
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text.front());
    if (byte < 0x80) {
      visit(static_cast<char32_t>(byte));
      text.remove_prefix(1);
      continue;
    }
    const Decoded d = decode_next(text);
    visit(d.code_point);
    text.remove_prefix(d.length);
  }
}

// Removes the last code point of UTF-8 `text` with all its bytes; nothing when empty.
void pop_back_code_point(std::string& text) noexcept;

// `text` with every invalid sequence replaced by U+FFFD.
[[nodiscard]] std::string sanitize_utf8(std::string_view text);

}  // namespace orbelin::unicode
