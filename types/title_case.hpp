// Title case of device names.
#pragma once

#include <string>       // std::string
#include <string_view>  // std::string_view

namespace orbelin::types {

/// The words of `text` (split at runs of Unicode White_Space, none at either
/// end), each with its first character replaced by its full upper-case
/// mapping ("ß" becomes "SS") and the rest kept as it is, joined by single
/// spaces. Bytes that are not valid UTF-8 are copied unchanged. Never fails.
[[nodiscard]] std::string title_case(std::string_view text);

}  // namespace orbelin::types
