// Trimming Unicode white space off the ends of a text.
#pragma once

#include <string_view>

namespace orbelin::unicode {

// `text` without the Unicode White_Space at its start and end; a view into `text`. Bytes
// that are not valid UTF-8 count as text, never as white space. Empty when nothing else
// is left.
[[nodiscard]] std::string_view trim_white_space(std::string_view text) noexcept;

}  // namespace orbelin::unicode
