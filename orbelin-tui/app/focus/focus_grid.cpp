/*
 * Keeps the focusable items of one frame as rows, plus sections (row ranges that move_rows and the
 * section jumps stay inside) and extra click regions. It answers focus movement and mouse hits
 * over them. A frame builds it in order: clear, begin_row before each row with push_item or
 * push_scrolled_out for its items, begin_section and end_section around a section's rows, and
 * push_region for clickable areas that are not items. Queries find the focused id by scanning the
 * rows, and return nothing when the id is absent or the move leads nowhere.
 */
#include "orbelin-tui/app/focus/focus_grid.hpp"

#include <algorithm>
#include <limits>
#include <utility>

namespace orbelin::app {

namespace {

// Row indices are stored as u32 in sections; a grid never grows past that many rows, so
// every index and every section end fits.
constexpr std::size_t max_rows = std::numeric_limits<std::uint32_t>::max();

// Items the first focus may be placed on; tab headers, the back button and quit are left out.
[[nodiscard]] bool navigable(FocusKind kind) noexcept {
  return kind != FocusKind::TabHeader && kind != FocusKind::Back && kind != FocusKind::Quit;
}

// Class of a non-empty row for section cycling: rows of one class next to each other form
// one group.
struct RowClass {
  // Inert rows hold only tab headers and quit, Back rows only back buttons, Section rows lie in a
  // section, and Plain rows are the rest.
  enum class Kind : std::uint8_t { Inert, Back, Section, Plain };
  Kind kind = Kind::Plain;
  std::size_t section = 0;  // index of the first section holding the row; Section only

  friend bool operator==(const RowClass&, const RowClass&) = default;
};

// The checks run in this order, so a row of only back buttons inside a section is Back, and a row
// in two sections takes the first one listed.
[[nodiscard]] RowClass classify(const FocusGrid& grid, std::size_t row) {
  const FocusGrid::Row& items = grid.rows()[row];
  const bool any_active = std::any_of(items.begin(), items.end(), [](const FocusItem& item) {
    return item.kind != FocusKind::TabHeader && item.kind != FocusKind::Quit;
  });
  if (!any_active) return {RowClass::Kind::Inert};
  const bool all_back = std::all_of(items.begin(), items.end(), [](const FocusItem& item) {
    return item.kind == FocusKind::Back;
  });
  if (all_back) return {RowClass::Kind::Back};
  const auto& sections = grid.sections();
  for (std::size_t k = 0; k < sections.size(); ++k) {
    if (sections[k].start <= row && row < sections[k].end) return {RowClass::Kind::Section, k};
  }
  return {RowClass::Kind::Plain};
}

// base + n clamped to lo .. hi, computed wide so that no edge wraps.
[[nodiscard]] std::size_t clamped_offset(std::size_t base, std::int32_t n, std::size_t lo,
                                         std::size_t hi) noexcept {
  // For example base 2, n -5, lo 0, hi 9 gives -3, which clamps to 0 instead of wrapping to a huge
  // size_t.
  const std::int64_t target = static_cast<std::int64_t>(base) + n;
  if (target <= static_cast<std::int64_t>(lo)) return lo;
  if (target >= static_cast<std::int64_t>(hi)) return hi;
  return static_cast<std::size_t>(target);
}

}  // namespace

void FocusGrid::begin_row() {
  // A new row opens only after a non-empty one, so repeated calls, or a row whose items were all
  // dropped, reuse the empty last row; at max_rows rows further items join the last row.
  if (!rows_.empty() && !rows_.back().empty() && rows_.size() < max_rows) rows_.emplace_back();
}

void FocusGrid::push_item(FocusItem item) {
  // Items with an empty area are not recorded at all; push_scrolled_out is the way to keep such an
  // item reachable by id.
  if (item.area.is_empty()) return;
  if (rows_.empty()) rows_.emplace_back();
  rows_.back().push_back(item);
}

// Unlike push_item, the item is kept with its empty area, so locate and row navigation still find
// it.
void FocusGrid::push_scrolled_out(ActionId id, FocusKind kind) {
  if (rows_.empty()) rows_.emplace_back();
  rows_.back().push_back({id, {}, kind});
}

void FocusGrid::begin_section() {
  // The section starts at the current last row, so begin_row must come first; with no rows yet it
  // starts at row 0, which the first pushed item creates.
  open_section_ = static_cast<std::uint32_t>(rows_.empty() ? 0 : rows_.size() - 1);
}

void FocusGrid::end_section() {
  const std::optional<std::uint32_t> open = open_section_;
  open_section_.reset();
  // Nothing is recorded without an open section or when no row exists at its start.
  if (!open || *open >= rows_.size()) return;
  const std::size_t start = *open;
  std::size_t end = start;
  // The end is one past the last non-empty row at or after the start, and a section with no items
  // is not recorded. Example: start 3 over rows 3 to 6 with row 6 empty gives end 6.
  for (std::size_t row = rows_.size(); row > start; --row) {
    if (!rows_[row - 1].empty()) {
      end = row;
      break;
    }
  }
  if (start < end) sections_.push_back({*open, static_cast<std::uint32_t>(end)});
}

void FocusGrid::push_region(toolkit::Rect area, ActionId id) {
  if (area.is_empty()) return;
  click_regions_.push_back({area, id});
}

void FocusGrid::clear() {
  open_section_.reset();
  rows_.clear();
  sections_.clear();
  click_regions_.clear();
}

std::optional<GridPosition> FocusGrid::locate(ActionId id) const noexcept {
  for (std::size_t row = 0; row < rows_.size(); ++row) {
    for (std::size_t position = 0; position < rows_[row].size(); ++position) {
      if (rows_[row][position].id == id) return GridPosition{row, position};
    }
  }
  return std::nullopt;
}

std::optional<RowRange> FocusGrid::section_of(ActionId id) const noexcept {
  const std::optional<GridPosition> at = locate(id);
  if (!at) return std::nullopt;
  for (const RowRange& section : sections_) {
    if (section.start <= at->row && at->row < section.end) return section;
  }
  return std::nullopt;
}

// Returns the front item of the first row holding any navigable item, passing over rows of only
// tab headers, back buttons or quit.
std::optional<ActionId> FocusGrid::first_focusable() const noexcept {
  for (const Row& row : rows_) {
    if (std::any_of(row.begin(), row.end(),
                    [](const FocusItem& item) { return navigable(item.kind); })) {
      return row.front().id;
    }
  }
  return std::nullopt;
}

// A given id is returned as it is, without checking that the grid holds it; otherwise the last
// item of the last non-empty row.
std::optional<ActionId> FocusGrid::last_item_or(std::optional<ActionId> id) const noexcept {
  if (id) return id;
  const std::optional<std::size_t> last = last_non_empty_row();
  if (!last) return std::nullopt;
  return rows_[*last].back().id;
}

std::optional<ActionId> FocusGrid::first_item() const noexcept {
  for (const Row& row : rows_) {
    if (!row.empty()) return row.front().id;
  }
  return std::nullopt;
}

// Up and Down keep the item's position, clamped to the target row's length, and return nothing at
// the top or bottom row; Left and Right pick the horizontal neighbour by x.
std::optional<ActionId> FocusGrid::move_focus(ActionId id, MoveDirection direction) const noexcept {
  const std::optional<GridPosition> at = locate(id);
  if (!at) return std::nullopt;
  switch (direction) {
    case MoveDirection::Up:
      if (at->row == 0) return std::nullopt;
      return item_at_clamped(at->row - 1, at->position);
    case MoveDirection::Down:
      if (at->row + 1 >= rows_.size()) return std::nullopt;
      return item_at_clamped(at->row + 1, at->position);
    case MoveDirection::Left:
      return nearest_in_row(*at, false);
    case MoveDirection::Right:
      return nearest_in_row(*at, true);
  }
  return std::nullopt;
}

std::optional<ActionId> FocusGrid::first_in_section(std::optional<ActionId> id) const noexcept {
  if (!id) return std::nullopt;
  const std::optional<RowRange> section = section_of(*id);
  if (!section) return std::nullopt;
  return item_at_clamped(section->start, locate(*id)->position);
}

std::optional<ActionId> FocusGrid::last_in_section(std::optional<ActionId> id) const noexcept {
  if (!id) return std::nullopt;
  const std::optional<RowRange> section = section_of(*id);
  if (!section) return std::nullopt;
  // end is exclusive and a recorded section ends on a non-empty row, so end - 1 is its last row
  // with items.
  return item_at_clamped(section->end - 1, locate(*id)->position);
}

// Moves n rows inside the id's section and stops at its edges: in a section of rows 4 to 9, row 8
// with n 5 lands on row 9. Ids outside every section get nothing.
std::optional<ActionId> FocusGrid::move_rows(ActionId id, std::int32_t n) const noexcept {
  const std::optional<RowRange> section = section_of(id);
  if (!section) return std::nullopt;
  const GridPosition at = *locate(id);
  return item_at_clamped(clamped_offset(at.row, n, section->start, section->end - 1), at.position);
}

std::optional<ActionId> FocusGrid::move_rows_skipping_empty(ActionId id,
                                                            std::int32_t n) const noexcept {
  const std::optional<GridPosition> at = locate(id);
  if (!at) return std::nullopt;
  // The id's own row is non-empty, so there is a last non-empty row.
  const std::size_t last = *last_non_empty_row();
  // Clamped to the grid's non-empty span; an empty landing row is passed in the direction of
  // travel until a non-empty one or the end.
  std::size_t target = clamped_offset(at->row, n, 0, last);
  if (rows_[target].empty()) {
    if (n >= 0) {
      while (target < last && rows_[target].empty()) ++target;
    } else {
      while (target > 0 && rows_[target].empty()) --target;
    }
  }
  return item_at_clamped(target, at->position);
}

std::optional<ActionId> FocusGrid::cycle_section(ActionId id,
                                                 CycleDirection direction) const noexcept {
  const std::optional<GridPosition> at = locate(id);
  if (!at) return std::nullopt;

  // First rows of the groups, top to bottom; a group runs up to the next one's first row.
  std::vector<std::size_t> group_starts;
  std::optional<RowClass> previous;
  for (std::size_t row = 0; row < rows_.size(); ++row) {
    if (rows_[row].empty()) continue;
    const RowClass row_class = classify(*this, row);
    // Each change of class starts a group, so two adjacent sections form two groups while Plain
    // rows in a row, empty rows between them aside, form one.
    if (row_class != previous) group_starts.push_back(row);
    previous = row_class;
  }
  const std::size_t groups = group_starts.size();
  if (groups < 2) return std::nullopt;

  // The focused row is non-empty, so it lies at or below the first group's start.
  std::size_t group = 0;
  while (group + 1 < groups && group_starts[group + 1] <= at->row) ++group;
  // The target wraps: with 3 groups, Forward from group 2 goes to 0 and Backward from group 0 goes
  // to 2.
  const std::size_t target =
      direction == CycleDirection::Forward ? (group + 1) % groups : (group + groups - 1) % groups;
  const std::size_t end = target + 1 < groups ? group_starts[target + 1] : rows_.size();

  // Any item but quit can take the focus here, tab headers included.
  const auto lands = [](const FocusItem& item) { return item.kind != FocusKind::Quit; };
  for (std::size_t row = group_starts[target]; row < end; ++row) {
    const Row& items = rows_[row];
    const auto candidates =
        static_cast<std::size_t>(std::count_if(items.begin(), items.end(), lands));
    if (candidates == 0) continue;
    // The focused column carries over, counted among the landing items and clamped: from position
    // 4 into a row of 2 candidates the second is chosen. Rows without candidates are passed over.
    std::size_t wanted = std::min(at->position, candidates - 1);
    for (const FocusItem& item : items) {
      if (!lands(item)) continue;
      if (wanted == 0) return item.id;
      --wanted;
    }
  }
  return std::nullopt;
}

std::optional<ClickRegion> FocusGrid::hit_test(std::uint16_t column,
                                               std::uint16_t row) const noexcept {
  // Explicit click regions are tried before items, each in insertion order, and the first area
  // holding the cell wins.
  for (const ClickRegion& region : click_regions_) {
    if (region.area.contains(column, row)) return region;
  }
  for (const Row& items : rows_) {
    for (const FocusItem& item : items) {
      if (item.area.contains(column, row)) return ClickRegion{item.area, item.id};
    }
  }
  return std::nullopt;
}

std::optional<ActionId> FocusGrid::item_at_clamped(std::size_t row,
                                                   std::size_t position) const noexcept {
  // Callers pass a row index below rows_.size(); an empty row gives nothing.
  const Row& items = rows_[row];
  if (items.empty()) return std::nullopt;
  return items[std::min(position, items.size() - 1)].id;
}

std::optional<std::size_t> FocusGrid::last_non_empty_row() const noexcept {
  for (std::size_t row = rows_.size(); row > 0; --row) {
    if (!rows_[row - 1].empty()) return row - 1;
  }
  return std::nullopt;
}

std::optional<ActionId> FocusGrid::nearest_in_row(GridPosition at, bool forward) const noexcept {
  // Items ordered by (x, position): the neighbour is the closest key after (or before) ours.
  const Row& items = rows_[at.row];
  const auto key = [&items](std::size_t position) {
    return std::pair{items[position].area.x, position};
  };
  const auto own = key(at.position);
  std::optional<std::size_t> best;
  for (std::size_t position = 0; position < items.size(); ++position) {
    const auto candidate = key(position);
    const bool on_side = forward ? candidate > own : candidate < own;
    if (!on_side) continue;
    // Keeps the closest key on the wanted side. Ties in x go by position: with items at x 10, 30,
    // 30 in positions 0 to 2, Right from position 1 reaches position 2 and Left reaches position
    // 0.
    if (!best || (forward ? candidate < key(*best) : candidate > key(*best))) best = position;
  }
  if (!best) return std::nullopt;
  return items[*best].id;
}

}  // namespace orbelin::app
