// What the navigation keys do to the focus, and the focus repair after each frame.
#pragma once

#include <cstdint>
#include <optional>

#include "orbelin-tui/app/focus/action_ids.hpp"
#include "orbelin-tui/app/focus/focus_grid.hpp"

namespace orbelin::app {

enum class NavigationKey : std::uint8_t {
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PageUp,
  PageDown,
  TabKey,      // named apart from app::Tab, which it would shadow
  BackTabKey,
};

// A tab header id (0..3) becomes the header of the tab holding the current page; any other
// id is returned unchanged.
[[nodiscard]] constexpr ActionId normalize_tab_focus(ActionId id, ActionId current_tab) noexcept {
  return is_tab_header(id) ? current_tab : id;
}

// The new focus after a navigation key over the last frame's grid, or none to leave the
// focus unchanged. `current_tab` is the tab (0..3) holding the current page. Only Home and
// End act without a focus. Up, Down, Tab and BackTab put a tab header they land on through
// normalize_tab_focus; Left and Right do not. Page-specific keys (the Logs page's
// scrolling, the location rows' expand and collapse) are the caller's to check first.
[[nodiscard]] std::optional<ActionId> navigate(const FocusGrid& grid, std::optional<ActionId> focus,
                                               NavigationKey key, ActionId current_tab) noexcept;

// The focus to keep after a frame built `grid`: the focus itself while the grid holds it;
// else the first focusable item; else the current tab's header when the grid has it; else
// the first item of the first non-empty row; none for a grid without items.
[[nodiscard]] std::optional<ActionId> repair_focus(const FocusGrid& grid,
                                                   std::optional<ActionId> focus,
                                                   ActionId current_tab) noexcept;

}  // namespace orbelin::app
