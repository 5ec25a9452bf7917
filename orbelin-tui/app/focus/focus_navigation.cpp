/*
 * Turns a navigation key into a new focus over the last frame's FocusGrid, and picks the focus to
 * keep after a frame is built. navigate answers Home and End before it checks for a focus, then
 * hands arrows, paging and section cycling to the grid. Results of Up, Down and both cycling keys
 * go through normalized, so landing on any tab header gives the current tab's header. repair_focus
 * falls back step by step until it finds an id the new grid holds.
 */
#include "orbelin-tui/app/focus/focus_navigation.hpp"

namespace orbelin::app {

namespace {

// An empty result stays empty, so "no move" still reaches navigate's caller as none instead of
// being turned into a tab id.
[[nodiscard]] std::optional<ActionId> normalized(std::optional<ActionId> id, ActionId current_tab) {
  if (!id) return std::nullopt;
  return normalize_tab_focus(*id, current_tab);
}

// Paging first tries to stay inside the focus's section. Only when that gives nothing does it move
// across the grid, skipping empty rows. In the tests, PageDown from 100 in the list reaches 102,
// while from the back item it reaches the button 20.
[[nodiscard]] std::optional<ActionId> page_move(const FocusGrid& grid, ActionId id,
                                                std::int32_t n) {
  if (const std::optional<ActionId> in_section = grid.move_rows(id, n)) return in_section;
  return grid.move_rows_skipping_empty(id, n);
}

}  // namespace

std::optional<ActionId> navigate(const FocusGrid& grid, std::optional<ActionId> focus,
                                 NavigationKey key, ActionId current_tab) noexcept {
  // Home and End look for an item even without a focus.
  switch (key) {
    case NavigationKey::Home:
      // Home prefers the first item of the focus's section. Outside a section, or with no focus,
      // it falls back to the grid's first focusable item; in the tests that is 100, not the quit
      // item.
      if (const std::optional<ActionId> first = grid.first_in_section(focus)) return first;
      return grid.first_focusable();
    case NavigationKey::End:
      // The in-section last item is handed to last_item_or as the preferred answer. In the tests,
      // End inside the list gives 102, and elsewhere it gives the last button 22.
      return grid.last_item_or(grid.last_in_section(focus));
    default:
      break;
  }
  // Every key below moves relative to the focus, so without one they leave it unchanged.
  if (!focus) return std::nullopt;
  switch (key) {
    case NavigationKey::Up:
      return normalized(grid.move_focus(*focus, MoveDirection::Up), current_tab);
    case NavigationKey::Down:
      return normalized(grid.move_focus(*focus, MoveDirection::Down), current_tab);
    case NavigationKey::Left:
      // Left and Right are not normalized, so they can step along the tab row from header to
      // header: 3 Left gives 2.
      return grid.move_focus(*focus, MoveDirection::Left);
    case NavigationKey::Right:
      return grid.move_focus(*focus, MoveDirection::Right);
    case NavigationKey::PageUp:
      // Negating page_rows gives the upward page.
      return page_move(grid, *focus, -page_rows);
    case NavigationKey::PageDown:
      return page_move(grid, *focus, page_rows);
    case NavigationKey::TabKey:
      return normalized(grid.cycle_section(*focus, CycleDirection::Forward), current_tab);
    case NavigationKey::BackTabKey:
      return normalized(grid.cycle_section(*focus, CycleDirection::Backward), current_tab);
    // Already answered in the first switch; they are listed again so this switch names every
    // enumerator.
    case NavigationKey::Home:
    case NavigationKey::End:
      break;
  }
  // Reached only by a key value outside the enumerators.
  return std::nullopt;
}

std::optional<ActionId> repair_focus(const FocusGrid& grid, std::optional<ActionId> focus,
                                     ActionId current_tab) noexcept {
  // The focus survives only while the new grid still holds its id. Click regions do not count, as
  // the region test with id 77 shows.
  if (focus && grid.contains(*focus)) return focus;
  if (const std::optional<ActionId> first = grid.first_focusable()) return first;
  // This covers a grid of inert items such as the quit item and tab headers only: the current
  // tab's header is chosen over the first of them.
  if (grid.contains(current_tab)) return current_tab;
  // This is none for a grid without items, which clears the focus.
  return grid.first_item();
}

}  // namespace orbelin::app
