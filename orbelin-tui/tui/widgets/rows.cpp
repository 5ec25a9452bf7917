/*
 * Draws two kinds of one-line row into a buffer and registers each one as a focus item in the
 * caller's FocusGrid. Both rows take their style from focus_style(is_focused(focus, id)), draw
 * through detail::draw_text and push an item covering the whole given rectangle. Only the
 * label/value row calls begin_row afterwards, so list rows keep adding to the current focus row.
 */
#include "orbelin-tui/tui/widgets/rows.hpp"

#include <algorithm>
#include <cstddef>

#include "orbelin-tui/tui/widgets/draw_text.hpp"
#include "platform/tui/layout.hpp"
#include "platform/unicode/utf8.hpp"

namespace orbelin::tui {

void render_list_row(toolkit::Buffer& buffer, toolkit::Rect area, std::string_view text,
                     app::ActionId id, bool selected, Focus focus, app::FocusGrid& grid) {
  toolkit::Style style = focus_style(is_focused(focus, id));
  if (selected) style = style.with_added(toolkit::Modifier::underlined);
  detail::draw_text(buffer, area, text, style);
  grid.push_item({id, area, app::FocusKind::Button});
}

void render_label_value_row(toolkit::Buffer& buffer, toolkit::Rect area, std::string_view label,
                            std::string_view value, app::ActionId id, Focus focus,
                            app::FocusGrid& grid, app::FocusKind kind) {
  // Counts code points rather than bytes, so "Malmö" gives a 5-column value cell, not 6. The count
  // is capped at 0xFFFF so it fits the 16-bit length constraint.
  std::size_t value_chars = 0;
  unicode::for_each_code_point(value, [&](char32_t) { ++value_chars; });
  // The label cell takes whatever the gap and value leave. In a 20-column row with "51820", the
  // label gets columns 0–13, the gap column 14 and the value columns 15–19.
  const auto cells = toolkit::split(area, toolkit::Direction::horizontal,
                                    {toolkit::Constraint::min(0), toolkit::Constraint::length(1),
                                     toolkit::Constraint::length(static_cast<std::uint16_t>(
                                         std::min<std::size_t>(value_chars, 0xFFFF)))});
  const toolkit::Style style = focus_style(is_focused(focus, id));
  detail::draw_text(buffer, cells[0], label, style);
  detail::draw_text(buffer, cells[2], value, style);
  // The item spans the gap column too. After begin_row, the next pushed item starts a new focus
  // row.
  grid.push_item({id, area, kind});
  grid.begin_row();
}

}  // namespace orbelin::tui
