// The braille spinner shared by spinner buttons and the status headline.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace orbelin::tui {

inline constexpr std::array<std::string_view, 10> spinner_frames = {
    "\u280B", "\u2819", "\u2839", "\u2838", "\u283C",
    "\u2834", "\u2826", "\u2827", "\u2807", "\u280F",
};

// The frame for animation step `tick`; callers pass whole 100 ms periods since the epoch so
// that every spinner on screen turns in step.
[[nodiscard]] constexpr std::string_view spinner_frame(std::uint64_t tick) noexcept {
  return spinner_frames[tick % spinner_frames.size()];
}

}  // namespace orbelin::tui
