// Left and Right on the location list: opening and closing tree nodes and walking
// between a row and its parent or first child.
#include <cstddef>   // std::size_t
#include <optional>  // std::optional
#include <span>      // std::span
#include <vector>    // std::vector

#include "orbelin-tui/tui/location_actions/location_actions.hpp"
#include "orbelin-tui/tui/location_tree/location_tree.hpp"
#include "orbelin-tui/tui/location_tree/tree_rows.hpp"

namespace orbelin::tui::select_location {
namespace {

using app::App;

/// The nearest row of `kind` above `position`.
std::optional<std::size_t> nearest_above(std::span<const TreeRow> rows, std::size_t position, TreeRowKind kind) {
  // Counts down from position - 1 to 0. The test is made before the decrement, so the unsigned
  // index stops at zero instead of wrapping, and position 0 finds nothing.
  for (std::size_t i = position; i-- > 0;) {
    if (rows[i].kind == kind) return i;
  }
  return std::nullopt;
}

void focus_row(App& app, const TreeRow& row) {
  // Rows without a focus id leave app.focus unchanged.
  if (const std::optional<std::uint32_t> id = tree_row_focus_id(row)) app.focus = *id;
}

// Takes the nearest row of parent_kind above position as the parent. If there is no such row,
// focus stays where it is.
void focus_parent(App& app, std::span<const TreeRow> rows, std::size_t position, TreeRowKind parent_kind) {
  if (const std::optional<std::size_t> parent = nearest_above(rows, position, parent_kind)) {
    focus_row(app, rows[*parent]);
  }
}

void focus_first_child(App& app, std::span<const TreeRow> rows, std::size_t position) {
  // row_has_children decides whether a child exists, and the child is taken to be the row directly
  // after position.
  if (row_has_children(rows, position)) focus_row(app, rows[position + 1]);
}

}  // namespace

// Rebuilds the tree and the visible rows from the relay rows, the filter and the current side's
// state, as the drawing does, so positions match what is shown. Returns false when focus_id has no
// row or Right is pressed on a relay, meaning the key was not used.
bool expand_or_collapse(App& app, app::ActionId focus_id, app::HorizontalKey key) {
  app::SelectLocationState& state = app.select_location;
  const bool filtering = !state.filter.empty();
  const tui::LocationTree tree = tree::build(app.relay_rows, state.filter);
  const std::vector<TreeRow> rows = visible_rows(tree.countries(), state, filtering);
  const std::optional<std::size_t> found = row_for_focus_id(rows, focus_id);
  if (!found) return false;
  const std::size_t position = *found;
  const TreeRow& row = rows[position];
  const bool left = key == app::HorizontalKey::Left;

  switch (row.kind) {
    case TreeRowKind::Country:
      // Left on a closed country changes nothing but still returns true.
      if (left) {
        // While filtering every country shows open and cannot be closed.
        if (!filtering && row.expanded) state.collapse_country(row.code);
      } else if (row.expanded) {
        focus_first_child(app, rows, position);
      } else {
        state.expand_country(row.code);
      }
      return true;
    case TreeRowKind::City: {
      // A city is expanded and collapsed by its country code together with its own code, so the
      // country row above is needed.
      const std::optional<std::size_t> country = nearest_above(rows, position, TreeRowKind::Country);
      if (left) {
        // A forced-open city cannot be closed, so Left on it, like Left on an already closed city,
        // moves focus up to its country.
        if (row.expanded && !row.forced_open && country) {
          state.collapse_city(rows[*country].code, row.code);
        } else {
          focus_parent(app, rows, position, TreeRowKind::Country);
        }
      } else if (row.expanded) {
        focus_first_child(app, rows, position);
      } else if (country) {
        state.expand_city(rows[*country].code, row.code);
      }
      return true;
    }
    case TreeRowKind::Relay:
      if (!left) return false;
      focus_parent(app, rows, position, TreeRowKind::City);
      return true;
  }
  // Reached only when row.kind is none of the three handled kinds.
  return false;
}

}  // namespace orbelin::tui::select_location
