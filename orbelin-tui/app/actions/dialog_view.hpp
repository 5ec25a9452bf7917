// Drawing the open dialog as the frame's top layer.
#pragma once

#include "orbelin-tui/app/actions/dialog.hpp"
#include "orbelin-tui/app/focus/focus_grid.hpp"
#include "platform/tui/buffer.hpp"
#include "platform/tui/rect.hpp"

namespace orbelin::app {
class App;
}

namespace orbelin::tui {

/// Draws the open dialog centred in `area` over what is drawn already: the
/// popup fits its wrapped text (30 to 60 columns, at most the area), the rest
/// of the buffer is dimmed. The grid is emptied first so that only the
/// dialog's buttons can be focused or clicked: Cancel (240) and Confirm (241)
/// in one row, or Dismiss (242). Confirm is highlighted only while focused.
/// Draws nothing and keeps the grid when no dialog is open.
void draw_dialog(const app::Dialog& dialog, const app::App& app, toolkit::Buffer& buffer, toolkit::Rect area,
                 app::FocusGrid& grid);

}  // namespace orbelin::tui
