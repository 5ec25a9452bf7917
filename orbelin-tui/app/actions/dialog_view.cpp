/*
 * Draws the open dialog as a popup over the page and makes its buttons the only focusable items.
 * draw_frame sizes the popup to the text, draws the border, title and wrapped body, and returns
 * the bottom line for the buttons. draw_dialog clears the grid before adding any button. It then
 * splits that line for Cancel and Confirm, or centres a single Dismiss button.
 */
#include "orbelin-tui/app/actions/dialog_view.hpp"

#include <algorithm>    // std::min
#include <string_view>  // std::string_view
#include <variant>      // std::get_if

#include "orbelin-tui/app/focus/action_ranges.hpp"
#include "orbelin-tui/app/state/app.hpp"
#include "orbelin-tui/tui/widgets/button.hpp"
#include "orbelin-tui/tui/widgets/popup.hpp"
#include "platform/tui/layout.hpp"
#include "platform/tui/paragraph.hpp"
#include "platform/tui/text.hpp"

namespace orbelin::tui {
namespace {

using toolkit::Constraint;
using toolkit::Direction;
using toolkit::Rect;

// This is the width of "[Dismiss]" including its brackets. It is reduced when the buttons' line is
// narrower.
constexpr std::uint16_t kDismissWidth = 9;

// Title, text and the buttons' line of the popup; returns the buttons' line.
Rect draw_frame(toolkit::Buffer& buffer, Rect area, std::string_view title, std::string_view text) {
  const toolkit::Paragraph body{.lines = toolkit::lines_from(text), .wrap = toolkit::Wrap{.trim = true}};
  const Rect popup = popup_rect_for_text(area, text, body);
  const Rect inner = draw_popup(buffer, popup, title);
  // The body takes at least one row, one blank row separates it from the buttons, and the last row
  // holds the buttons.
  const auto rows =
      toolkit::split(inner, Direction::vertical, {Constraint::min(1), Constraint::length(1), Constraint::length(1)});
  body.render(rows[0], buffer);
  return rows[2];
}

}  // namespace

void draw_dialog(const app::Dialog& dialog, const app::App& app, toolkit::Buffer& buffer, Rect area,
                 app::FocusGrid& grid) {
  if (!dialog.is_open()) return;
  // The grid is cleared only when a dialog is open, dropping the page's items so keys and clicks
  // can reach only the dialog's buttons.
  grid.clear();
  if (const auto* confirm = std::get_if<app::Dialog::Confirm>(&dialog.value)) {
    const Rect buttons = draw_frame(buffer, area, confirm->title, confirm->body);
    const auto halves =
        toolkit::split(buttons, Direction::horizontal, {Constraint::percentage(50), Constraint::percentage(50)});
    // Any focus other than Confirm highlights Cancel, including no focus or a page item's id.
    const app::ActionId highlighted =
        app.focus == app::dialog_confirm_id ? app::dialog_confirm_id : app::dialog_cancel_id;
    centered_button(buffer, halves[0], "Cancel", app::dialog_cancel_id, highlighted, grid);
    centered_button(buffer, halves[1], "Confirm", app::dialog_confirm_id, highlighted, grid);
  } else if (const auto* notification = std::get_if<app::Dialog::Notification>(&dialog.value)) {
    const Rect line = draw_frame(buffer, area, "Notification", notification->text);
    const auto width = std::min(kDismissWidth, line.width);
    // Centring example: on a 35-column line starting at x 5, the offset is (35 - 9) / 2 = 13, so
    // Dismiss starts at x 18.
    const Rect button{static_cast<std::uint16_t>(line.x + (line.width - width) / 2), line.y, width, line.height};
    // Dismiss is always drawn highlighted, since it is the only button.
    render_button(buffer, button, "Dismiss", true, grid, app::dialog_dismiss_id);
  }
  grid.begin_row();
}

}  // namespace orbelin::tui
