/*
 * A four-state machine over key presses: Esc, then [, then <, then parameters until M or m, or
 * until kMaxParameterKeys keys have been swallowed.
 */
#include "orbelin-tui/app/input/mouse_report_filter.hpp"

namespace orbelin::app {
namespace {

bool is_char(const term::KeyEvent& key, char32_t c) { return key.code == term::KeyCode::Char && key.character == c; }

}  // namespace

bool MouseReportFilter::swallow(const term::KeyEvent& key) noexcept {
  const bool esc = key.code == term::KeyCode::Esc;
  switch (state_) {
    case 1:
      if (is_char(key, U'[')) {
        state_ = 2;
        return true;
      }
      break;
    case 2:
      if (is_char(key, U'<')) {
        state_ = 3;
        count_ = 0;
        return true;
      }
      break;
    case 3:
      if (is_char(key, U'M') || is_char(key, U'm')) {
        state_ = 0;
      } else if (++count_ >= kMaxParameterKeys) {
        state_ = 0;
      }
      return true;
    default:
      break;
  }
  // Any key that breaks the sequence resets to idle, except Esc, which may start a new report; so
  // Esc Esc [ < still matches.
  state_ = esc ? 1 : 0;
  return false;
}

}  // namespace orbelin::app
