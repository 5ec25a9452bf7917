// Test support: one settings page drawn headless, as the frame draws it, and the daemon's
// settings as the program holds them.
#pragma once

#include <gtest/gtest.h>

#include <string>   // std::string
#include <utility>  // std::move

#include "management-interface/types/conversions/settings.hpp"
#include "orbelin-tui/app/frame/page_bodies.hpp"
#include "orbelin-tui/tui/settings/settings_pages.hpp"
#include "platform/tui/buffer.hpp"
#include "platform/tui/snapshot.hpp"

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

// Shows one settings page as entered from the Settings tab and draws it headless; the
// frame's focus grid of the last drawing stays in `grid`.
class PageTest : public ::testing::Test {
 protected:
  void show(app::Page page) {
    app.switch_tab(app::kSettingsTab);
    if (page != app::Page::Settings) app.push_page(page);
  }

  toolkit::Buffer draw(toolkit::Rect area) {
    DrawnPage page = draw_current_page(app, area);
    grid = std::move(page.grid);
    return std::move(page.buffer);
  }

  app::App app;
  app::FocusGrid grid;
};

// Compares `buffer` with the snapshot file `name` of the settings pages.
inline void expect_snapshot(const toolkit::Buffer& buffer, const std::string& name) {
  EXPECT_TRUE(toolkit::matches_snapshot_file(
      buffer, std::string(ORBELIN_SETTINGS_SNAPSHOTS) + "/" + name + ".txt"));
}

// `wire` converted as the program receives it; a test failure when it does not convert.
inline types::Settings held(orbelin_daemon::management_interface::Settings wire) {
  auto converted = management::try_from_proto(std::move(wire));
  EXPECT_TRUE(converted.has_value());
  return converted ? std::move(*converted) : types::Settings{};
}

}  // namespace orbelin::tui::settings::testing
