// The bytes every frame written ends with.
#pragma once

#include <string_view>

namespace orbelin::toolkit {

// The style reset ends every frame, whatever it holds. A reader of the output can tell a
// whole frame by it, as no frame holds it before its end.
inline constexpr std::string_view kFrameEnd = "\x1b[0m";

}  // namespace orbelin::toolkit
