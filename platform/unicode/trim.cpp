/*
 * Trims in one decoding pass, recording where the first sequence that is not white space starts
 * and where the last one ends.
 */
#include "platform/unicode/trim.hpp"

#include <cstddef>

#include "platform/unicode/properties.hpp"
#include "platform/unicode/utf8.hpp"

namespace orbelin::unicode {

std::string_view trim_white_space(std::string_view text) noexcept {
  std::size_t first = text.size();
  std::size_t end = 0;
  for (std::size_t at = 0; at < text.size();) {
    const Decoded decoded = decode_next(text.substr(at));
    if (!decoded.valid || !is_white_space(decoded.code_point)) {
      if (first == text.size()) first = at;
      end = at + decoded.length;
    }
    at += decoded.length;
  }
  // If every sequence was white space, first stays at the size and end stays at 0, so the result
  // is the empty view.
  return first < end ? text.substr(first, end - first) : std::string_view{};
}

}  // namespace orbelin::unicode
