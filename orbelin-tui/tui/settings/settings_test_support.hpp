// Test support: one settings page drawn headless, as the frame draws it.
#pragma once

#include "orbelin-tui/app/frame/page_bodies.hpp"
#include "orbelin-tui/tui/settings/settings_pages.hpp"
#include "platform/tui/buffer.hpp"

namespace orbelin::tui::settings::testing {

struct DrawnPage {
  toolkit::Buffer buffer;
  app::FocusGrid grid;
};

// The current page of `app` drawn by its registered drawer into `area`.
inline DrawnPage draw_current_page(app::App& app, toolkit::Rect area) {
  PageDrawers pages;
  register_settings_pages(pages);
  DrawnPage drawn{toolkit::Buffer(area), {}};
  if (const PageDrawer& drawer = pages[app.current_page()]) {
    drawer(PageBody{app, drawn.buffer, drawn.grid, area, area});
  }
  return drawn;
}

}  // namespace orbelin::tui::settings::testing
