/*
 * Holds the program-wide page-drawer table and picks the rectangle each page draws in.
 */
#include "orbelin-tui/app/frame/page_bodies.hpp"

namespace orbelin::tui {

PageDrawers& page_drawers() {
  // Function-local static: built on the first call and shared by every caller after.
  static PageDrawers drawers;
  return drawers;
}

toolkit::Rect page_area(app::Page page, toolkit::Rect content_area,
                        toolkit::Rect content_row) noexcept {
  if (page != app::Page::Logs) return content_area;
  // Saturating, so a maximal height does not wrap to zero.
  content_row.height = toolkit::saturating_add(content_row.height, 1);
  return content_row;
}

}  // namespace orbelin::tui
