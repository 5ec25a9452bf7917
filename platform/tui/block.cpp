/*
 * Draws a bordered block. The style goes over the whole area first, then the edges are filled with
 * line symbols. The corners are set last, over the cells where the edges meet, and the title is
 * written along the top between the corners.
 */
#include "platform/tui/block.hpp"

namespace orbelin::toolkit {
namespace {

// Each border character is three UTF-8 bytes; the array's fourth slot holds the terminating zero
// and is not copied.
constexpr Symbol border_symbol(const char (&utf8)[4]) {
  Symbol s;
  for (std::size_t i = 0; i < 3; ++i) s.text.bytes[i] = utf8[i];
  s.text.length = 3;
  return s;
}

constexpr Symbol horizontal = border_symbol("─");
constexpr Symbol vertical = border_symbol("│");
constexpr Symbol top_left = border_symbol("┌");
constexpr Symbol top_right = border_symbol("┐");
constexpr Symbol bottom_left = border_symbol("└");
constexpr Symbol bottom_right = border_symbol("┘");

}  // namespace

void Block::render(Rect area, Buffer& buffer) const {
  area = Rect{area.x, area.y, static_cast<std::uint16_t>(area.right() - area.x),
              static_cast<std::uint16_t>(area.bottom() - area.y)};
  if (area.intersection(buffer.area()).is_empty()) return;
  buffer.set_style(area, style);
  const std::uint16_t left = area.x;
  const std::uint16_t top = area.y;
  const auto right = static_cast<std::uint16_t>(area.right() - 1);
  const auto bottom = static_cast<std::uint16_t>(area.bottom() - 1);
  const CellPaint border_paint(border_style);
  buffer.fill_symbol(Rect{left, top, area.width, 1}, horizontal, border_paint);
  buffer.fill_symbol(Rect{left, bottom, area.width, 1}, horizontal, border_paint);
  buffer.fill_symbol(Rect{left, top, 1, area.height}, vertical, border_paint);
  buffer.fill_symbol(Rect{right, top, 1, area.height}, vertical, border_paint);
  // These are set after the edges, so each corner replaces the line symbol already drawn there.
  buffer.set_symbol(left, top, top_left, border_paint);
  buffer.set_symbol(right, top, top_right, border_paint);
  buffer.set_symbol(left, bottom, bottom_left, border_paint);
  buffer.set_symbol(right, bottom, bottom_right, border_paint);
  // A width of 2 leaves no cell between the corners, so no title is drawn.
  if (area.width > 2) {
    buffer.set_line(static_cast<std::uint16_t>(left + 1), top, title,
                    static_cast<std::uint16_t>(area.width - 2));
  }
}

}  // namespace orbelin::toolkit
