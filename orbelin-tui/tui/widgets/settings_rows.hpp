// The one-line rows the settings pages are made of: a button with a value, a link with a
// value button, a status with its check button, a label with a value, a toggle with its
// check box (and "Info" button), a radio choice and a note. Each row keeps to its rectangle;
// the focusable ones begin a new focus row after registering.
#pragma once

#include <optional>
#include <string_view>

#include "orbelin-tui/app/focus/focus_grid.hpp"
#include "orbelin-tui/tui/widgets/palette.hpp"
#include "platform/tui/buffer.hpp"
#include "platform/tui/rect.hpp"

namespace orbelin::tui::settings {

// "On" or "Off".
[[nodiscard]] constexpr std::string_view on_off_text(bool on) noexcept { return on ? "On" : "Off"; }
// "x" or a space: the label of a check button ("[x]" or "[ ]").
[[nodiscard]] constexpr std::string_view check_glyph(bool on) noexcept { return on ? "x" : " "; }

// The button "[label]" at the left of the row (label width + 2 columns) and, when it fits
// with at least three columns to spare, `value` ending at the row's right edge, unstyled.
void render_value_row(toolkit::Buffer& buffer, toolkit::Rect area, std::string_view label,
                      std::optional<std::string_view> value, app::ActionId id, Focus focus,
                      app::FocusGrid& grid);

// A link: `label` at the left and the button "[value]" at the right end (label_button_row).
void render_owned_value_row(toolkit::Buffer& buffer, toolkit::Rect area, std::string_view label,
                            std::string_view value, app::ActionId id, Focus focus,
                            app::FocusGrid& grid);

// "Status: On" or "Status: Off" in all but the last four columns and the three-column button
// "[c]" (c is one character) at the right end.
void render_on_off_row(toolkit::Buffer& buffer, toolkit::Rect area, bool on,
                       std::string_view button_label, app::ActionId id, Focus focus,
                       app::FocusGrid& grid);

// `label` at the left and, when both fit with a column between them, `value` ending at the
// right edge. Not focusable.
void render_label_row(toolkit::Buffer& buffer, toolkit::Rect area, std::string_view label,
                      std::string_view value);

// `label` at the left and the check box "[x]" or "[ ]" in the last three columns, registered
// with `id` (kind SettingsRow) and yellow when focused. With `info_id`, the button "[Info]"
// takes the six columns that end one column before the check box and is registered after it.
void render_toggle_row(toolkit::Buffer& buffer, toolkit::Rect area, std::string_view label,
                       bool ticked, app::ActionId id, std::optional<app::ActionId> info_id,
                       Focus focus, app::FocusGrid& grid);

// "  (•) label" or "  ( ) label" over the whole row, yellow when focused; the row is one
// item of kind TreeRow.
void render_radio_row(toolkit::Buffer& buffer, toolkit::Rect area, std::string_view label,
                      bool selected, app::ActionId id, Focus focus, app::FocusGrid& grid);

// `text` in dark grey, cut at the row's right edge. Not focusable.
void render_note_row(toolkit::Buffer& buffer, toolkit::Rect area, std::string_view text);

}  // namespace orbelin::tui::settings
