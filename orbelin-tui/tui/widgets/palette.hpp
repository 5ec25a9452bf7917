// The colour roles every page and dialog follows, and how a widget tells that it is focused.
#pragma once

#include <optional>

#include "orbelin-tui/app/focus/action_ids.hpp"
#include "platform/tui/style.hpp"

namespace orbelin::tui {

// Foreground of the focused item.
inline constexpr toolkit::Color focus_color = toolkit::Color::yellow;
// Unfocused foreground of a button that destroys something.
inline constexpr toolkit::Color danger_color = toolkit::Color::red;
// Foreground of a popup's dimmed backdrop, of secondary lines and of placeholders.
inline constexpr toolkit::Color dimmed_color = toolkit::Color::dark_grey;
// Border of every popup.
inline constexpr toolkit::Color popup_border_color = toolkit::Color::light_green;
// Background of the item under the mouse pointer.
inline constexpr toolkit::Color hover_background = toolkit::Color::indexed(237);

// The current focus of the application: an action id, or none.
using Focus = std::optional<app::ActionId>;

// True when the focus is present and names `id`.
[[nodiscard]] constexpr bool is_focused(Focus focus, app::ActionId id) noexcept {
  return focus.has_value() && *focus == id;
}

// Yellow when focused; no colour change otherwise.
[[nodiscard]] constexpr toolkit::Style focus_style(bool focused) noexcept {
  return focused ? toolkit::fg(focus_color) : toolkit::Style{};
}

}  // namespace orbelin::tui
