/*
 * Turns terminal key and wheel events into LogScroll moves and applies them to app.logs_view while
 * the Logs page is current. The two mappers only pick the move. The handlers check the page and
 * the open dialog or popup, and return whether they took the event, so an unused one reaches other
 * bindings.
 */
#include "orbelin-tui/app/logs_page/logs_input.hpp"

#include "orbelin-tui/app/state/page.hpp"

namespace orbelin::app {

std::optional<LogScroll> logs_key_scroll(const term::KeyEvent& key, bool dialog_open) noexcept {
  if (key.kind != term::KeyKind::Press) return std::nullopt;
  switch (key.code) {
    case term::KeyCode::Up: return LogScroll::LineUp;
    case term::KeyCode::Down: return LogScroll::LineDown;
    default: break;
  }
  // Up and Down are matched before this test, so they still scroll under a dialog. Home, End and
  // the page keys are left to the dialog.
  if (dialog_open) return std::nullopt;
  switch (key.code) {
    case term::KeyCode::Home: return LogScroll::Top;
    case term::KeyCode::End: return LogScroll::Follow;
    case term::KeyCode::PageUp: return LogScroll::PageUp;
    case term::KeyCode::PageDown: return LogScroll::PageDown;
    default: return std::nullopt;
  }
}

std::optional<LogScroll> logs_wheel_scroll(const term::MouseEvent& mouse) noexcept {
  switch (mouse.kind) {
    case term::MouseKind::WheelUp: return LogScroll::WheelUp;
    case term::MouseKind::WheelDown: return LogScroll::WheelDown;
    default: return std::nullopt;
  }
}

bool handle_logs_key(App& app, const term::KeyEvent& key, bool dialog_open) {
  if (app.current_page() != Page::Logs) return false;
  const std::optional<LogScroll> move = logs_key_scroll(key, dialog_open);
  if (!move) return false;
  scroll(app.logs_view, *move);
  return true;
}

bool handle_logs_wheel(App& app, const term::MouseEvent& mouse, bool popup_open) {
  if (popup_open || app.current_page() != Page::Logs) return false;
  const std::optional<LogScroll> move = logs_wheel_scroll(mouse);
  if (!move) return false;
  scroll(app.logs_view, *move);
  return true;
}

}  // namespace orbelin::app
