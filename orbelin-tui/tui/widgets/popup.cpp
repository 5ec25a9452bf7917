/*
 * Places and frames popups. centered_rect and popup_rect_for_text compute where a popup goes.
 * draw_popup dims the rest of the buffer through dim_outside, blanks the popup, draws its bordered
 * block and returns the inner rectangle for content. popup_rect_for_text sizes the popup from the
 * longest line of the text, counted in code points, and from the line count the paragraph itself
 * reports at the chosen inner width.
 */
#include "orbelin-tui/tui/widgets/popup.hpp"

#include <algorithm>
#include <cstddef>

#include "orbelin-tui/tui/widgets/palette.hpp"
#include "platform/tui/block.hpp"
#include "platform/tui/layout.hpp"
#include "platform/unicode/utf8.hpp"

namespace orbelin::tui {
namespace {

using toolkit::Constraint;
using toolkit::Direction;
using toolkit::Rect;

// Code points of the longest line of `text`, lines split at line feeds.
std::size_t longest_line_chars(std::string_view text) {
  // Empty text, or text made only of line feeds, gives 0. For "ab\n" followed by 40 'c', the
  // result is 40.
  std::size_t longest = 0;
  std::size_t current = 0;
  unicode::for_each_code_point(text, [&](char32_t c) {
    if (c == U'\n') {
      current = 0;
      return;
    }
    longest = std::max(longest, ++current);
  });
  return longest;
}

}  // namespace

Rect centered_rect(std::uint16_t percent, Rect area) {
  // Percent is clamped to 100 so that q cannot underflow. For example, p = 30 gives q = 35, and a
  // 100x100 area yields rows 35, 30, 35.
  const auto p = std::min<std::uint16_t>(percent, 100);
  const auto q = static_cast<std::uint16_t>((100 - p) / 2);
  const Rect middle_row = toolkit::split(
      area, Direction::vertical,
      {Constraint::percentage(q), Constraint::percentage(p), Constraint::percentage(q)})[1];
  return toolkit::split(
      middle_row, Direction::horizontal,
      {Constraint::percentage(20), Constraint::percentage(60), Constraint::percentage(20)})[1];
}

Rect popup_rect_for_text(Rect area, std::string_view text, const toolkit::Paragraph& paragraph) {
  // Both bounds are capped by the area width, so least never exceeds most, as std::clamp requires,
  // even in areas narrower than 30.
  const std::size_t least = std::min<std::size_t>(30, area.width);
  const std::size_t most = std::min<std::size_t>(60, area.width);
  const auto width =
      static_cast<std::uint16_t>(std::clamp(longest_line_chars(text) + 2, least, most));
  // Lines are counted at the width minus the two border columns. For a 100-character line at width
  // 60, the inner width is 58, giving 2 lines and a height of 2 + 4 = 6.
  const std::size_t lines = paragraph.line_count(toolkit::saturating_sub(width, 2));
  const auto height = static_cast<std::uint16_t>(
      std::min<std::size_t>(std::max<std::size_t>(lines, 1) + 4, area.height));
  // Width and height never exceed the area's, so the centring offsets cannot go negative.
  return Rect{
      toolkit::saturating_add(area.x, static_cast<std::uint16_t>((area.width - width) / 2)),
      toolkit::saturating_add(area.y, static_cast<std::uint16_t>((area.height - height) / 2)),
      width, height};
}

void dim_outside(toolkit::Buffer& buffer, Rect popup) {
  const Rect area = buffer.area();
  // The final Modifier::all leaves dimmed cells with no attributes, as the tests expect.
  const toolkit::Style dimmed{dimmed_color, toolkit::Color{}, toolkit::Color{},
                              toolkit::Modifier::none, toolkit::Modifier::all};
  // The loop walks the whole buffer and skips popup cells. A popup that covers the buffer
  // therefore changes nothing.
  for (std::uint16_t y = area.y; y < area.bottom(); ++y) {
    for (std::uint16_t x = area.x; x < area.right(); ++x) {
      if (!popup.contains(x, y)) buffer.at(x, y).apply(dimmed);
    }
  }
}

Rect draw_popup(toolkit::Buffer& buffer, Rect popup, std::string_view title) {
  // The popup is dimmed and then cleared: dimming skips the popup's cells, and Clear blanks its
  // content before the block draws the border.
  dim_outside(buffer, popup);
  toolkit::Clear{}.render(popup, buffer);
  const toolkit::Block block{
      .title = toolkit::Line(title, toolkit::fg(toolkit::Color{})),
      .border_style = toolkit::fg(popup_border_color),
  };
  block.render(popup, buffer);
  // The result is the area inside the border; for example, {2, 1, 8, 3} gives {3, 2, 6, 1}.
  return toolkit::Block::inner(popup);
}

}  // namespace orbelin::tui
