// Drawing the open text-input modal over the whole terminal, above the page and below any
// dialog.
#pragma once

#include <string_view>  // std::string_view

#include "orbelin-tui/app/focus/focus_grid.hpp"
#include "orbelin-tui/tui/modals/modal.hpp"
#include "platform/tui/buffer.hpp"
#include "platform/tui/rect.hpp"

namespace orbelin::tui {

/// The one-field form: a popup of 60% of `area`'s width and 30% of its height, centred, the
/// rest dimmed; the prompt's first wrapped row, "> " and the input (cut at the right edge,
/// yellow while focused; item 246) and the "Cancel" (243) and submit (244) buttons centred
/// on the last row.
void render_input_dialog(toolkit::Buffer& buffer, toolkit::Rect area, std::string_view title, std::string_view prompt,
                         std::string_view input, std::string_view submit_label, DialogFocus focus,
                         app::FocusGrid& grid);

/// Draws the open modal over `area` (the whole terminal) after emptying `grid`, so that only
/// the modal's items can be focused or clicked. An empty slot draws nothing and keeps the
/// grid.
void draw_modal(toolkit::Buffer& buffer, toolkit::Rect area, const ModalSlot& slot, app::FocusGrid& grid);

}  // namespace orbelin::tui
