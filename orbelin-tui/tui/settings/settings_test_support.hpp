// Test support: one settings page drawn headless, as the frame draws it, and the daemon's
// settings as the program holds them.
#pragma once

#include <gtest/gtest.h>

#include <utility>  // std::move

#include "management-interface/types/conversions/settings.hpp"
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

// `wire` converted as the program receives it; a test failure when it does not convert.
inline types::Settings held(orbelin_daemon::management_interface::Settings wire) {
  auto converted = management::try_from_proto(std::move(wire));
  EXPECT_TRUE(converted.has_value());
  return converted ? std::move(*converted) : types::Settings{};
}

}  // namespace orbelin::tui::settings::testing
