// Grids for the focus tests, built through the same calls the frame drawing makes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "orbelin-tui/app/focus/focus_grid.hpp"

namespace orbelin::app::testing {

[[nodiscard]] inline FocusItem item(ActionId id, FocusKind kind = FocusKind::Button,
                                    std::uint16_t x = 0, std::uint16_t y = 0,
                                    std::uint16_t width = 1) {
  return {id, {x, y, width, 1}, kind};
}

// The ids of a drawn grid, row by row, empty rows left out.
[[nodiscard]] inline std::vector<std::vector<ActionId>> grid_ids(const FocusGrid& grid) {
  std::vector<std::vector<ActionId>> rows;
  for (const auto& row : grid.rows()) {
    if (row.empty()) continue;
    rows.emplace_back();
    for (const FocusItem& i : row) rows.back().push_back(i.id);
  }
  return rows;
}

class GridBuilder {
 public:
  GridBuilder& row(std::initializer_list<FocusItem> items) {
    grid_.begin_row();
    for (const FocusItem& i : items) grid_.push_item(i);
    return *this;
  }
  // One list: its rows become a section.
  GridBuilder& section(std::initializer_list<std::initializer_list<FocusItem>> rows) {
    grid_.begin_row();
    grid_.begin_section();
    for (const auto& r : rows) row(r);
    grid_.begin_row();
    grid_.end_section();
    return *this;
  }
  [[nodiscard]] FocusGrid build() const { return grid_; }

 private:
  FocusGrid grid_;
};

// The quit item and the tab bar as every normal frame registers them.
inline GridBuilder& frame_top(GridBuilder& builder) {
  return builder.row({item(quit_id, FocusKind::Quit, 45, 0, 3)})
      .row({item(tab_status_id, FocusKind::TabHeader, 4, 1, 8),
            item(tab_account_id, FocusKind::TabHeader, 14, 1, 9),
            item(tab_settings_id, FocusKind::TabHeader, 25, 1, 10),
            item(tab_logs_id, FocusKind::TabHeader, 37, 1, 6)});
}

// A sub-page of the Account tab (tab 1): the frame's top, the back item, a list of three
// rows (100..102) and a row of three buttons (20..22). Row indices:
// 0 quit, 1 tabs, 2 back, 3..5 the list (a section), 6 the buttons.
inline constexpr ActionId devices_tab = tab_account_id;
[[nodiscard]] inline FocusGrid devices_frame() {
  GridBuilder builder;
  frame_top(builder)
      .row({item(back_id, FocusKind::Back, 1, 2, 3)})
      .section({{item(100, FocusKind::Button, 2, 4, 44)},
                {item(101, FocusKind::Button, 2, 5, 44)},
                {item(102, FocusKind::Button, 2, 6, 44)}})
      .row({item(20, FocusKind::Button, 2, 8, 10), item(21, FocusKind::Button, 16, 8, 10),
            item(22, FocusKind::Button, 30, 8, 10)});
  return builder.build();
}

}  // namespace orbelin::app::testing
