// The page-body dispatch: which drawer draws the current page, and in which rectangle.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <utility>

#include "orbelin-tui/app/focus/focus_grid.hpp"
#include "orbelin-tui/app/state/app.hpp"
#include "orbelin-tui/app/state/page.hpp"
#include "platform/tui/buffer.hpp"
#include "platform/tui/rect.hpp"

namespace orbelin::tui {

// What a page drawer gets: the state (the location picker and the Logs page keep view state
// in it while drawing), the frame's buffer and focus grid, and where to draw.
struct PageBody {
  app::App& app;
  toolkit::Buffer& buffer;
  app::FocusGrid& grid;
  // The page's own rectangle (see page_area).
  toolkit::Rect area;
  // The whole row between the header and the footer's spacer; the Status page's globe uses it.
  toolkit::Rect content_row;
};

using PageDrawer = std::function<void(const PageBody&)>;

// One drawer per page; a page without one draws nothing. Each page module registers its
// own drawers (its register_*_page function), so a page and its drawer are named together.
class PageDrawers {
 public:
  void add(app::Page page, PageDrawer drawer) { drawers_[index(page)] = std::move(drawer); }
  [[nodiscard]] const PageDrawer& operator[](app::Page page) const noexcept { return drawers_[index(page)]; }

 private:
  [[nodiscard]] static std::size_t index(app::Page page) noexcept { return static_cast<std::size_t>(page); }
  std::array<PageDrawer, app::kPageCount> drawers_{};
};

// True for the root page of a tab (Status, Account, Settings, Logs); false for sub-pages.
[[nodiscard]] inline bool is_root_page(app::Page page) noexcept {
  return app::root_page_of(app::tab(page)) == page;
}

// The program's table, which the frame draws from unless told otherwise. The program
// registers every page into it once, before its first frame.
[[nodiscard]] PageDrawers& page_drawers();

// The rectangle `page` draws in: the Logs page gets the content row made one row taller
// (down into the spacer below it), every other page the content area.
[[nodiscard]] toolkit::Rect page_area(app::Page page, toolkit::Rect content_area,
                                      toolkit::Rect content_row) noexcept;

}  // namespace orbelin::tui
