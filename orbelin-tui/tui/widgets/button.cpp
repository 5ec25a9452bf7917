/*
 * Draws buttons as bracketed labels and registers each drawn rectangle with the focus grid right
 * after drawing it. Every public form goes through draw_button, so the text, its style and the
 * focus item share one rectangle. The variants differ only in the text (plain, or prefixed with a
 * spinner frame) and in the style (focus yellow, danger red, or the caller's). The centred forms
 * first compute a one-line rectangle. The row forms call begin_row after registering, so buttons
 * drawn earlier without a row form end up in the row that the row form closes.
 */
#include "orbelin-tui/tui/widgets/button.hpp"

#include <algorithm>
#include <string>

#include "orbelin-tui/tui/widgets/draw_text.hpp"
#include "orbelin-tui/tui/widgets/spinner.hpp"
#include "platform/tui/layout.hpp"
#include "platform/tui/paragraph.hpp"

namespace orbelin::tui {
namespace {

using toolkit::Rect;

// Draws first, then registers the whole `area`, so the focus item covers the rectangle even where
// the text is cut short or leaves cells blank.
void draw_button(toolkit::Buffer& buffer, Rect area, std::string_view text,
                 const toolkit::Style& style, app::FocusGrid& grid, app::ActionId id) {
  detail::draw_text(buffer, area, text, style);
  grid.push_item({id, area, app::FocusKind::Button});
}

}  // namespace

std::string bracketed(std::string_view label) {
  std::string text;
  text.reserve(label.size() + 2);
  text += '[';
  text += label;
  text += ']';
  return text;
}

void render_button(toolkit::Buffer& buffer, Rect area, std::string_view label, bool focused,
                   app::FocusGrid& grid, app::ActionId id) {
  // When unfocused, focus_style is an empty Style, so the cells keep whatever colours they already
  // had.
  draw_button(buffer, area, bracketed(label), focus_style(focused), grid, id);
}

void render_danger_button(toolkit::Buffer& buffer, Rect area, std::string_view label, bool focused,
                          app::FocusGrid& grid, app::ActionId id) {
  // A danger button always sets a foreground colour; focus takes precedence, so a focused danger
  // button is yellow, not red.
  draw_button(buffer, area, bracketed(label), toolkit::fg(focused ? focus_color : danger_color),
              grid, id);
}

void render_spinner_button(toolkit::Buffer& buffer, Rect area, std::string_view label,
                           const toolkit::Style& style, bool spinning, std::uint64_t tick,
                           app::FocusGrid& grid, app::ActionId id) {
  if (!spinning) {
    draw_button(buffer, area, bracketed(label), style, grid, id);
    return;
  }
  // The frame comes from spinner_frame(tick) and is joined to the label by one space, e.g. "[⠋
  // Go]" for tick 0.
  std::string text(spinner_frame(tick));
  text += ' ';
  text += label;
  draw_button(buffer, area, bracketed(text), style, grid, id);
}

Rect centered_button_rect(Rect area, std::string_view label) {
  // The width is the label's size in bytes plus the two brackets, capped at the area width. For
  // example, "OK" in 11 columns gives 4; "Cancel" in 3 columns gives 3.
  const auto width =
      static_cast<std::uint16_t>(std::min<std::size_t>(label.size() + 2, area.width));
  // Because width never exceeds area.width, the subtraction cannot go negative. For "OK" in 11
  // columns the offset is (11 - 4) / 2 = 3. A zero-height area yields a zero-height rectangle.
  return Rect{toolkit::saturating_add(area.x, static_cast<std::uint16_t>((area.width - width) / 2)),
              area.y, width, std::min<std::uint16_t>(area.height, 1)};
}

void centered_button(toolkit::Buffer& buffer, Rect area, std::string_view label, app::ActionId id,
                     Focus focus, app::FocusGrid& grid) {
  render_button(buffer, centered_button_rect(area, label), label, is_focused(focus, id), grid, id);
}

void centered_button_row(toolkit::Buffer& buffer, Rect area, std::string_view label,
                         app::ActionId id, Focus focus, app::FocusGrid& grid) {
  // The button is registered before begin_row, so it joins the currently open row and closes it.
  centered_button(buffer, area, label, id, focus, grid);
  grid.begin_row();
}

void centered_danger_button_row(toolkit::Buffer& buffer, Rect area, std::string_view label,
                                app::ActionId id, Focus focus, app::FocusGrid& grid) {
  render_danger_button(buffer, centered_button_rect(area, label), label, is_focused(focus, id),
                       grid, id);
  grid.begin_row();
}

void label_button_row(toolkit::Buffer& buffer, Rect area, std::string_view label,
                      std::string_view button_label, app::ActionId id, Focus focus,
                      app::FocusGrid& grid) {
  // The button is as wide as its label plus two brackets. The cap keeps the cast to uint16 from
  // wrapping.
  const auto button_width =
      static_cast<std::uint16_t>(std::min<std::size_t>(button_label.size() + 2, 0xFFFF));
  // The label takes whatever width is left, then comes one blank column, then the button. For
  // example, with 20 columns and "Edit", the button gets x 14–19, the gap is column 13 and the
  // label gets 0–12. Each cell spans the full height of the area.
  const auto cells = toolkit::split(area, toolkit::Direction::horizontal,
                                    {toolkit::Constraint::min(0), toolkit::Constraint::length(1),
                                     toolkit::Constraint::length(button_width)});
  // The label is drawn unstyled and is not registered in the grid.
  toolkit::Paragraph{.lines = toolkit::lines_from(label)}.render(cells[0], buffer);
  render_button(buffer, cells[2], button_label, is_focused(focus, id), grid, id);
  grid.begin_row();
}

}  // namespace orbelin::tui
