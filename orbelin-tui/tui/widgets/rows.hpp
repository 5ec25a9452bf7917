// List rows and label/value rows, each one focus item over its whole rectangle.
#pragma once

#include <string_view>

#include "orbelin-tui/app/focus/focus_grid.hpp"
#include "orbelin-tui/tui/widgets/palette.hpp"
#include "platform/tui/buffer.hpp"
#include "platform/tui/rect.hpp"

namespace orbelin::tui {

// `text` in `area`, underlined when `selected`, yellow when focused; registered as a
// Button item.
void render_list_row(toolkit::Buffer& buffer, toolkit::Rect area, std::string_view text,
                     app::ActionId id, bool selected, Focus focus, app::FocusGrid& grid);

// `label` at the left of `area` and `value` at its right end, one blank column at least
// between them, both yellow when focused; registered with `kind` over the whole area, then
// a new focus row.
void render_label_value_row(toolkit::Buffer& buffer, toolkit::Rect area, std::string_view label,
                            std::string_view value, app::ActionId id, Focus focus,
                            app::FocusGrid& grid, app::FocusKind kind);

}  // namespace orbelin::tui
