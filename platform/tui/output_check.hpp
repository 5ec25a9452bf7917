// Checks shared by the tests and the fuzzer: what the toolkit produces is well-formed.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/tui/buffer.hpp"
#include "platform/unicode/properties.hpp"
#include "platform/unicode/utf8.hpp"

namespace orbelin::toolkit {

// Position of the first byte of `out` that is neither part of an escape sequence the writer
// makes (ESC [ digits ; ? then m, H, J or l) nor valid UTF-8 free of control characters;
// npos when there is none.
[[nodiscard]] inline std::size_t first_foreign_byte(std::string_view out) noexcept {
  std::size_t i = 0;
  while (i < out.size()) {
    if (out[i] == '\x1b') {
      std::size_t j = i + 1;
      if (j >= out.size() || out[j] != '[') return i;
      ++j;
      while (j < out.size() && ((out[j] >= '0' && out[j] <= '9') || out[j] == ';' || out[j] == '?'))
        ++j;
      if (j >= out.size() || std::string_view("mHJl").find(out[j]) == std::string_view::npos)
        return i;
      i = j + 1;
      continue;
    }
    const unicode::Decoded d = unicode::decode_next(out.substr(i));
    if (!d.valid || unicode::is_control(d.code_point)) return i;
    i += d.length;
  }
  return std::string_view::npos;
}

// True when every cell holds a well-formed symbol without control characters, and every
// covered cell (width 0) follows a wide symbol.
[[nodiscard]] inline bool cells_are_sound(const Buffer& buffer) noexcept {
  const Rect area = buffer.area();
  for (std::uint16_t y = area.y; y < area.bottom(); ++y) {
    const auto row = buffer.row(y);
    for (std::size_t i = 0; i < row.size(); ++i) {
      const Cell& c = row[i];
      if (c.width() == 0) {
        if (i == 0 || row[i - 1].width() != 2 || !c.symbol().empty()) return false;
        continue;
      }
      if (c.width() > 2 || c.symbol().empty() ||
          first_foreign_byte(c.symbol()) != std::string_view::npos) {
        return false;
      }
      if (c.width() == 2 && (i + 1 >= row.size() || row[i + 1].width() != 0)) return false;
    }
  }
  return true;
}

}  // namespace orbelin::toolkit
