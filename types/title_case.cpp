/*
 * Title-cases text by decoding it one code point at a time, dropping white space and upper-casing
 * the first character of each word.
 */
#include "types/title_case.hpp"

#include "platform/unicode/case_mapping.hpp"
#include "platform/unicode/properties.hpp"
#include "platform/unicode/utf8.hpp"

namespace orbelin::types {

std::string title_case(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool in_word = false;
  while (!text.empty()) {
    const unicode::Decoded decoded = unicode::decode_next(text);
    // An undecodable sequence never counts as white space, so it stays inside a word or starts
    // one.
    const bool white_space = decoded.valid && unicode::is_white_space(decoded.code_point);
    if (white_space) {
      in_word = false;
    } else if (!in_word) {
      // The space goes in only between words, so none leads or trails.
      if (!out.empty()) out.push_back(' ');
      in_word = true;
      if (decoded.valid) {
        unicode::append_upper(out, decoded.code_point);
      } else {
        out.append(text.substr(0, decoded.length));
      }
    } else {
      out.append(text.substr(0, decoded.length));
    }
    text.remove_prefix(decoded.length);
  }
  return out;
}

}  // namespace orbelin::types
