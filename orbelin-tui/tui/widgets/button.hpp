// Buttons: a label in square brackets drawn into a rectangle and registered as one focus
// item (kind Button) covering that rectangle. Labels wider than the rectangle are cut at its
// right edge; the focus item still covers the whole rectangle.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "orbelin-tui/app/focus/focus_grid.hpp"
#include "orbelin-tui/tui/widgets/palette.hpp"
#include "platform/tui/buffer.hpp"
#include "platform/tui/rect.hpp"
#include "platform/tui/style.hpp"

namespace orbelin::tui {

// The label in square brackets, as every button shows it.
[[nodiscard]] std::string bracketed(std::string_view label);

// "[label]", yellow when focused, colours unchanged otherwise.
void render_button(toolkit::Buffer& buffer, toolkit::Rect area, std::string_view label,
                   bool focused, app::FocusGrid& grid, app::ActionId id);
// render_button with the id before the grid.
inline void render_button_alt(toolkit::Buffer& buffer, toolkit::Rect area, std::string_view label,
                              bool focused, app::ActionId id, app::FocusGrid& grid) {
  render_button(buffer, area, label, focused, grid, id);
}
// "[label]", yellow when focused, red otherwise.
void render_danger_button(toolkit::Buffer& buffer, toolkit::Rect area, std::string_view label,
                          bool focused, app::FocusGrid& grid, app::ActionId id);
// "[⠋ label]" with the spinner frame for `tick` while spinning, "[label]" otherwise; the
// whole rectangle takes `style`.
void render_spinner_button(toolkit::Buffer& buffer, toolkit::Rect area, std::string_view label,
                           const toolkit::Style& style, bool spinning, std::uint64_t tick,
                           app::FocusGrid& grid, app::ActionId id);

// The one-line rectangle a centred button takes on the first line of `area`: as wide as the
// ASCII label plus its brackets, at most the area's width; no line when `area` has none.
[[nodiscard]] toolkit::Rect centered_button_rect(toolkit::Rect area, std::string_view label);
// render_button in centered_button_rect; focused when `focus` is `id`.
void centered_button(toolkit::Buffer& buffer, toolkit::Rect area, std::string_view label,
                     app::ActionId id, Focus focus, app::FocusGrid& grid);
// centered_button, then a new focus row.
void centered_button_row(toolkit::Buffer& buffer, toolkit::Rect area, std::string_view label,
                         app::ActionId id, Focus focus, app::FocusGrid& grid);
// As centered_button_row with a danger button.
void centered_danger_button_row(toolkit::Buffer& buffer, toolkit::Rect area, std::string_view label,
                                app::ActionId id, Focus focus, app::FocusGrid& grid);

// `label` (one or more lines, unstyled) at the left of `area` and the button at the right end
// of its first line with one blank column between them; then a new focus row. Only the
// button is registered.
void label_button_row(toolkit::Buffer& buffer, toolkit::Rect area, std::string_view label,
                      std::string_view button_label, app::ActionId id, Focus focus,
                      app::FocusGrid& grid);

}  // namespace orbelin::tui
