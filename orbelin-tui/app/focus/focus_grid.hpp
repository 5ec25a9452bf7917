// The focusable items and click regions one frame registers while it draws, and the
// focus moves and hit test over them. Rebuilt from scratch every frame; all queries are
// linear scans over a screenful of items.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "orbelin-tui/app/focus/action_ids.hpp"
#include "platform/tui/rect.hpp"

namespace orbelin::app {

// How an item takes part in navigation. Kinds Button to TreeRow navigate alike; which
// of them a drawer passes is its own business.
enum class FocusKind : std::uint8_t {
  TabHeader = 0,    // ids 0..3: reached by arrows and Tab, never by first_focusable
  Button = 1,       // buttons and list rows
  SettingsRow = 2,  // rows of the settings pages
  TextField = 3,    // text input fields
  TreeRow = 4,      // rows of the location tree and of the settings pages
  Back = 5,         // a sub-page's back item: a row of these is a Tab group of its own
  Quit = 6,         // reached by arrows and clicks only
};

// One focusable item: its id is also its action id.
struct FocusItem {
  ActionId id = 0;
  toolkit::Rect area;
  FocusKind kind = FocusKind::Button;

  friend constexpr bool operator==(const FocusItem&, const FocusItem&) = default;
};

// A run of rows forming one list: start <= row < end.
struct RowRange {
  std::uint32_t start = 0;
  std::uint32_t end = 0;

  friend constexpr bool operator==(const RowRange&, const RowRange&) = default;
};

// A clickable area with the id a click on it activates.
struct ClickRegion {
  toolkit::Rect area;
  ActionId id = 0;

  friend constexpr bool operator==(const ClickRegion&, const ClickRegion&) = default;
};

// Where an id sits: its row and its position within that row (every item counted).
struct GridPosition {
  std::size_t row = 0;
  std::size_t position = 0;

  friend constexpr bool operator==(const GridPosition&, const GridPosition&) = default;
};

enum class MoveDirection : std::uint8_t { Up = 0, Down = 1, Left = 2, Right = 3 };

enum class CycleDirection : std::int8_t { Backward = -1, Forward = 1 };

// Rows PageUp and PageDown move by.
inline constexpr std::int32_t page_rows = 10;

// Ids are meant to be unique within a frame; where one occurs twice, every query uses its
// first occurrence (topmost row, then leftmost position). Every move yields the id to
// focus, or none to leave the focus as it is; a move from an id the grid does not hold
// yields none.
class FocusGrid {
 public:
  using Row = std::vector<FocusItem>;

  // --- Building, called while the frame draws.

  // Starts a new row unless the grid is empty or its last row is still empty.
  void begin_row();
  // Appends the item to the last row, creating the first row of an empty grid. An item
  // whose area has no cells is refused: what the user cannot see takes no key or click.
  void push_item(FocusItem item);
  // As push_item for a row of a scrolled list that lies outside the list's window: kept with
  // an all-zero area, so the keys can reach it (the list then scrolls to show it) and no
  // click can.
  void push_scrolled_out(ActionId id, FocusKind kind);
  // Opens a section at the last row (row 0 of an empty grid); call it right after
  // begin_row. Opening again moves the open section.
  void begin_section();
  // Records the open section up to its last non-empty row; records nothing when it holds
  // no item, or when none is open.
  void end_section();
  // Adds a clickable area that is not a focus item; none for an area without cells.
  void push_region(toolkit::Rect area, ActionId id);
  // Empties rows, sections, click regions and the open section: an overlay drawn over the
  // page calls it so that only its own items exist.
  void clear();

  [[nodiscard]] const std::optional<std::uint32_t>& open_section() const noexcept {
    return open_section_;
  }
  // Top to bottom; only the last row can be empty.
  [[nodiscard]] const std::vector<Row>& rows() const noexcept { return rows_; }
  // Closed sections in the order they were closed; none is empty or ends with an empty row.
  [[nodiscard]] const std::vector<RowRange>& sections() const noexcept { return sections_; }
  [[nodiscard]] const std::vector<ClickRegion>& click_regions() const noexcept {
    return click_regions_;
  }

  // --- Queries.

  [[nodiscard]] std::optional<GridPosition> locate(ActionId id) const noexcept;
  [[nodiscard]] bool contains(ActionId id) const noexcept { return locate(id).has_value(); }
  // The first recorded section holding the id's row.
  [[nodiscard]] std::optional<RowRange> section_of(ActionId id) const noexcept;
  // The first item of the first row holding an item of kind Button..TreeRow (that first
  // item may be of any kind).
  [[nodiscard]] std::optional<ActionId> first_focusable() const noexcept;
  // The given id when there is one, else the last item of the last non-empty row.
  [[nodiscard]] std::optional<ActionId> last_item_or(std::optional<ActionId> id) const noexcept;
  // The first item of the first non-empty row, whatever its kind.
  [[nodiscard]] std::optional<ActionId> first_item() const noexcept;

  // --- Moves; none of them wraps around.

  // Up and down keep the position, clamped to the target row's length. Left and right go
  // to the neighbour in the row ordered by (area x, position); kinds are not looked at.
  [[nodiscard]] std::optional<ActionId> move_focus(ActionId id,
                                                   MoveDirection direction) const noexcept;
  // The first or last row of the id's section, at the id's position clamped.
  [[nodiscard]] std::optional<ActionId> first_in_section(std::optional<ActionId> id) const noexcept;
  [[nodiscard]] std::optional<ActionId> last_in_section(std::optional<ActionId> id) const noexcept;
  // n rows down (up when negative), clamped to the id's section; none outside sections.
  [[nodiscard]] std::optional<ActionId> move_rows(ActionId id, std::int32_t n) const noexcept;
  // n rows, clamped to the whole grid up to its last non-empty row.
  [[nodiscard]] std::optional<ActionId> move_rows_skipping_empty(ActionId id,
                                                                 std::int32_t n) const noexcept;
  // To the next or previous group of rows (the inert rows, a back row, the rows outside
  // sections, each section), wrapping around between groups; the column is kept where
  // the target row is long enough. None with fewer than two groups.
  [[nodiscard]] std::optional<ActionId> cycle_section(ActionId id,
                                                      CycleDirection direction) const noexcept;

  // --- Mouse.

  // The first click region, in registration order, then the first item, row by row, whose
  // area holds the cell; its area and id. Area edges saturate at 65535.
  [[nodiscard]] std::optional<ClickRegion> hit_test(std::uint16_t column,
                                                    std::uint16_t row) const noexcept;

 private:
  // The id at `position` of row `row`, or the row's last one when it is shorter.
  [[nodiscard]] std::optional<ActionId> item_at_clamped(std::size_t row,
                                                        std::size_t position) const noexcept;
  [[nodiscard]] std::optional<std::size_t> last_non_empty_row() const noexcept;
  [[nodiscard]] std::optional<ActionId> nearest_in_row(GridPosition at,
                                                       bool forward) const noexcept;

  std::optional<std::uint32_t> open_section_;
  std::vector<Row> rows_;
  std::vector<RowRange> sections_;
  std::vector<ClickRegion> click_regions_;
};

}  // namespace orbelin::app
