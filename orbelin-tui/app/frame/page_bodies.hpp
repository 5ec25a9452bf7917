// The page-body dispatch: which drawer draws the current page, and in which rectangle.
#pragma once

#include <array>
#include <functional>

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
  toolkit::Rect area;  // the page's own rectangle (see page_area)
  toolkit::Rect
      content_row;  // the whole row between header and footer; the Status page's globe uses it
};

using PageDrawer = std::function<void(const PageBody&)>;
// One drawer per page, indexed by the page's value; an empty drawer draws nothing.
using PageDrawers = std::array<PageDrawer, app::kPageCount>;

// True for the root page of a tab (Status, Account, Settings, Logs); false for sub-pages.
[[nodiscard]] inline bool is_root_page(app::Page page) noexcept {
  return app::root_page_of(app::tab(page)) == page;
}

// The built-in table. No page has a body yet: every entry draws nothing.
[[nodiscard]] const PageDrawers& page_drawers();

// The rectangle `page` draws in: the Logs page gets the content row made one row taller
// (down into the spacer below it), every other page the content area.
[[nodiscard]] toolkit::Rect page_area(app::Page page, toolkit::Rect content_area,
                                      toolkit::Rect content_row) noexcept;

}  // namespace orbelin::tui
