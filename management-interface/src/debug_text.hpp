#pragma once

#include <string>
#include <string_view>

namespace orbelin::management::detail {

// `text` in double quotes for a debug form: a double quote, a backslash and
// control characters are escaped with a backslash; other bytes are kept.
[[nodiscard]] std::string quoted(std::string_view text);

}  // namespace orbelin::management::detail
