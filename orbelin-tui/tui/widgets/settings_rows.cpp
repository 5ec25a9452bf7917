/*
 * Lays out the one-line settings rows by cutting each row's rectangle into column ranges. It draws
 * into those ranges with render_button, label_button_row or detail::draw_text. Column arithmetic
 * goes through columns_at, which clamps offset and width to the row and the height to one line, so
 * a zero-height area yields zero-height pieces. render_value_row, render_on_off_row,
 * render_toggle_row and render_radio_row register their items and then call begin_row.
 * render_label_row and render_note_row register nothing.
 */
#include "orbelin-tui/tui/widgets/settings_rows.hpp"

#include <algorithm>
#include <cstdint>

#include <fmt/format.h>

#include "orbelin-tui/tui/widgets/button.hpp"
#include "orbelin-tui/tui/widgets/draw_text.hpp"
#include "platform/unicode/properties.hpp"

namespace orbelin::tui::settings {
namespace {

using toolkit::Rect;
using toolkit::saturating_add;
using toolkit::saturating_sub;

std::uint16_t columns_of(std::string_view text) {
  // Uses display width, not code point count, capped at 0xFFFF to fit 16 bits.
  return static_cast<std::uint16_t>(std::min<std::size_t>(unicode::display_width(text), 0xFFFF));
}

// The row's one line; none when the layout gave it no height.
std::uint16_t line_height(Rect area) { return std::min<std::uint16_t>(area.height, 1); }

// `width` columns of the row's line from `offset` on, cut at the row's right edge.
Rect columns_at(Rect area, std::uint16_t offset, std::uint16_t width) {
  // Clamping the start to the row width keeps area.width − start from wrapping. An offset of 7 in
  // a 5-column row gives a 0-wide rectangle at the right edge.
  const std::uint16_t start = std::min(offset, area.width);
  return Rect{saturating_add(area.x, start), area.y,
              std::min(width, static_cast<std::uint16_t>(area.width - start)), line_height(area)};
}

// The first `width` columns of the row.
Rect left_part(Rect area, std::uint16_t width) { return columns_at(area, 0, width); }

// The `width` columns that end at the row's right edge (fewer in a narrower row).
Rect right_end(Rect area, std::uint16_t width) {
  // saturating_sub turns an oversized width into offset 0, so asking for 3 columns in a 2-column
  // row yields columns 0–1.
  return columns_at(area, saturating_sub(area.width, width), width);
}

}  // namespace

void render_value_row(toolkit::Buffer& buffer, Rect area, std::string_view label,
                      std::optional<std::string_view> value, app::ActionId id, Focus focus,
                      app::FocusGrid& grid) {
  const std::uint16_t label_columns = columns_of(label);
  // Two extra columns hold the brackets: "ZEMRA" gets a 7-column button.
  render_button(buffer, left_part(area, saturating_add(label_columns, 2)), label,
                is_focused(focus, id), grid, id);
  if (value) {
    const std::uint16_t value_columns = columns_of(*value);
    // Requires width ≥ label + value + 4, i.e. the two brackets plus two blank columns. "ZEMRA"
    // with "Off" needs 12. The sum is widened to size_t so three 16-bit widths cannot wrap. A
    // value that does not fit is dropped, not cut.
    if (std::size_t{label_columns} + value_columns + 3 < area.width) {
      detail::draw_text(buffer, right_end(area, value_columns), *value, {});
    }
  }
  // Ends the focus row whether or not the value was drawn.
  grid.begin_row();
}

void render_owned_value_row(toolkit::Buffer& buffer, Rect area, std::string_view label,
                            std::string_view value, app::ActionId id, Focus focus,
                            app::FocusGrid& grid) {
  label_button_row(buffer, area, label, value, id, focus, grid);
}

void render_on_off_row(toolkit::Buffer& buffer, Rect area, bool on, std::string_view button_label,
                       app::ActionId id, Focus focus, app::FocusGrid& grid) {
  // The guard keeps the subtraction from wrapping. From 4 columns up, the status text leaves one
  // blank column plus the 3-column button, so a 9-column row shows "Statu" in columns 0–4 and the
  // button in columns 6–8.
  const std::uint16_t text_width =
      area.width < 4 ? area.width : static_cast<std::uint16_t>(area.width - 4);
  detail::draw_text(buffer, left_part(area, text_width), fmt::format("Status: {}", on_off_text(on)),
                    {});
  // right_end(area, 3) holds exactly "[c]", so the button label is expected to be one column wide.
  render_button(buffer, right_end(area, 3), button_label, is_focused(focus, id), grid, id);
  grid.begin_row();
}

void render_label_row(toolkit::Buffer& buffer, Rect area, std::string_view label,
                      std::string_view value) {
  const std::uint16_t label_columns = columns_of(label);
  // The label gets its own display width, cut at the row edge by columns_at.
  detail::draw_text(buffer, left_part(area, label_columns), label, {});
  const std::uint16_t value_columns = columns_of(value);
  // Requires width ≥ label + value + 2. A 15-column label and 6-column value need 23, leaving
  // columns 15 and 16 blank.
  if (std::size_t{label_columns} + value_columns + 1 < area.width) {
    detail::draw_text(buffer, right_end(area, value_columns), value, {});
  }
}

void render_toggle_row(toolkit::Buffer& buffer, Rect area, std::string_view label, bool ticked,
                       app::ActionId id, std::optional<app::ActionId> info_id, Focus focus,
                       app::FocusGrid& grid) {
  // Three columns for the check box. With an info button, 10: six for "[Info]", one blank and
  // three for the box.
  const std::uint16_t reserved = info_id ? 10 : 3;
  detail::draw_text(buffer, left_part(area, saturating_sub(area.width, reserved)), label, {});
  const Rect check_box = right_end(area, 3);
  detail::draw_text(buffer, check_box, ticked ? "[x]" : "[ ]", focus_style(is_focused(focus, id)));
  // Pushed before the info button, so in the focus row the check box comes first.
  grid.push_item({id, check_box, app::FocusKind::SettingsRow});
  if (info_id) {
    // Six columns for "[Info]", then one empty column before the check box.
    const Rect info = columns_at(area, saturating_sub(area.width, 10),
                                 std::min<std::uint16_t>(6, saturating_sub(area.width, 4)));
    render_button(buffer, info, "Info", is_focused(focus, *info_id), grid, *info_id);
  }
  grid.begin_row();
}

void render_radio_row(toolkit::Buffer& buffer, Rect area, std::string_view label, bool selected,
                      app::ActionId id, Focus focus, app::FocusGrid& grid) {
  // The whole row, clipped to a single line, so a zero-height area yields a zero-height rectangle
  // and item.
  const Rect row = left_part(area, area.width);
  // Two leading spaces, the marker, a space and the label. draw_text cuts the result at the row
  // edge.
  detail::draw_text(buffer, row, fmt::format("  {} {}", selected ? "(•)" : "( )", label),
                    focus_style(is_focused(focus, id)));
  grid.push_item({id, row, app::FocusKind::TreeRow});
  grid.begin_row();
}

void render_note_row(toolkit::Buffer& buffer, Rect area, std::string_view text) {
  // Drawn in dimmed_color over the whole row's width, clipped to one line.
  detail::draw_text(buffer, left_part(area, area.width), text, toolkit::fg(dimmed_color));
}

}  // namespace orbelin::tui::settings
