// A one-column vertical scrollbar.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/tui/buffer.hpp"
#include "platform/tui/rect.hpp"

namespace orbelin::tui {

inline constexpr std::string_view scrollbar_thumb = "\u2588";  // full block
inline constexpr std::string_view scrollbar_track = "\u2551";  // double vertical line

// Draws the scrollbar of a list of `total_rows` showing `visible_rows` from `offset` in the
// rightmost column of `area`: the thumb's size and place follow the visible share, the
// last offset puts it on the last row. Only symbols change, not colours. Draws nothing when
// everything fits or the area is empty.
void render_scrollbar(toolkit::Buffer& buffer, toolkit::Rect area, std::size_t total_rows,
                      std::size_t offset, std::size_t visible_rows);

}  // namespace orbelin::tui
