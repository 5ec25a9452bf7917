// Random grids built through the registration calls, with navigation keys, repairs and
// clicks in between: the grid keeps its shape rules (and only items with cells, or scrolled
// out of their list), every move lands on a registered id
// (or the current tab's header) or nowhere, and the repair leaves a registered id or none.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "orbelin-tui/app/focus/focus_grid.hpp"
#include "orbelin-tui/app/focus/focus_navigation.hpp"

namespace {

using namespace orbelin::app;

void check(bool condition) {
  if (!condition) std::abort();
}

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  [[nodiscard]] bool empty() const { return offset_ >= size_; }
  std::uint8_t next() { return empty() ? 0 : data_[offset_++]; }
  std::uint16_t next16() { return static_cast<std::uint16_t>(next() << 8 | next()); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t offset_ = 0;
};

// Few distinct ids, so duplicates and the frame's own ids (tabs, back, quit) come up often.
ActionId next_id(Input& in) {
  constexpr ActionId ids[] = {0, 1, 2, 3, back_id, quit_id, 10, 11, 12, 13, 0xFFFFFFFF, 0x1100};
  return ids[in.next() % (sizeof ids / sizeof ids[0])];
}

orbelin::toolkit::Rect next_rect(Input& in) {
  // Small coordinates overlap; the top of the range tests the saturating edges.
  const auto coordinate = [&in] {
    const std::uint8_t b = in.next();
    return static_cast<std::uint16_t>(b >= 0xF0 ? 0xFFFF - (b & 0x0F) : b % 32);
  };
  const std::uint16_t x = coordinate();
  const std::uint16_t y = coordinate();
  return {x, y, static_cast<std::uint16_t>(in.next() % 12),
          static_cast<std::uint16_t>(in.next() % 4)};
}

void check_shape(const FocusGrid& grid) {
  const auto& rows = grid.rows();
  for (std::size_t row = 0; row + 1 < rows.size(); ++row) check(!rows[row].empty());
  // An item has cells, unless it is a row scrolled out of its list.
  for (const auto& row : rows) {
    for (const FocusItem& item : row)
      check(!item.area.is_empty() || item.area == orbelin::toolkit::Rect{});
  }
  for (const ClickRegion& region : grid.click_regions()) check(!region.area.is_empty());
  for (const RowRange& section : grid.sections()) {
    check(section.start < section.end);
    check(section.end <= rows.size());
    check(!rows[section.end - 1].empty());
  }
  if (const auto& open = grid.open_section())
    check(rows.empty() ? *open == 0 : *open < rows.size());
}

bool has_items(const FocusGrid& grid) { return grid.first_item().has_value(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  const ActionId current_tab = in.next() % 4;
  FocusGrid grid;
  std::optional<ActionId> focus;

  while (!in.empty()) {
    const std::uint8_t op = in.next();
    switch (op % 10) {
      case 0:
        grid.begin_row();
        break;
      case 1:
      case 2: {
        const ActionId id = next_id(in);
        const auto kind = static_cast<FocusKind>(in.next() % 7);
        // Rarely, a row scrolled out of its list.
        if (op >= 200) {
          grid.push_scrolled_out(id, kind);
        } else {
          grid.push_item({id, next_rect(in), kind});
        }
        break;
      }
      case 3:
        grid.begin_section();
        break;
      case 4:
        grid.end_section();
        break;
      case 5: {
        const ActionId id = next_id(in);
        grid.push_region(next_rect(in), id);
        break;
      }
      case 6:
        // Overlays empty the grid; rarely, so grids grow large too.
        if (op >= 200) grid.clear();
        break;
      case 7: {
        const auto key = static_cast<NavigationKey>((op / 10) % 10);
        const std::optional<ActionId> moved = navigate(grid, focus, key, current_tab);
        if (moved) {
          const bool normalizes = key == NavigationKey::Up || key == NavigationKey::Down ||
                                  key == NavigationKey::TabKey || key == NavigationKey::BackTabKey;
          if (normalizes && is_tab_header(*moved)) {
            check(*moved == current_tab);
          } else {
            check(grid.contains(*moved));
          }
          focus = moved;
        }
        break;
      }
      case 8: {
        const std::optional<ActionId> before = focus;
        focus = repair_focus(grid, focus, current_tab);
        check(focus.has_value() == has_items(grid));
        if (focus) check(grid.contains(*focus));
        if (before && grid.contains(*before)) check(focus == before);
        break;
      }
      case 9: {
        const std::uint16_t column = in.next16();
        const std::uint16_t row = in.next16();
        if (const auto hit = grid.hit_test(column, row)) {
          check(hit->area.contains(column, row));
          focus = hit->id;
        }
        break;
      }
    }
    check_shape(grid);
  }
  return 0;
}
