// The keys and the mouse wheel that scroll the Logs page.
#pragma once

#include <optional>  // std::optional

#include "orbelin-tui/app/logs_page/logs_view.hpp"
#include "orbelin-tui/app/state/app.hpp"
#include "platform/term/event.hpp"

namespace orbelin::app {

/// The move a key press makes on the Logs page, modifiers aside: Up and Down
/// always, Home, End, PageUp and PageDown only while no dialog is open (the
/// dialog's focus takes those). Nothing for other keys and for key releases.
[[nodiscard]] std::optional<LogScroll> logs_key_scroll(const term::KeyEvent& key, bool dialog_open) noexcept;

/// The move of a vertical wheel turn; nothing for other mouse events.
[[nodiscard]] std::optional<LogScroll> logs_wheel_scroll(const term::MouseEvent& mouse) noexcept;

/// On the Logs page, applies the key's move to `app.logs_view`. True when the
/// key was taken; false elsewhere or for a key the page does not use, which
/// then goes on to the other bindings.
bool handle_logs_key(App& app, const term::KeyEvent& key, bool dialog_open);

/// On the Logs page with neither a text-input modal nor a dialog open,
/// applies the wheel's move to `app.logs_view`. True when the view was moved.
bool handle_logs_wheel(App& app, const term::MouseEvent& mouse, bool popup_open);

}  // namespace orbelin::app
