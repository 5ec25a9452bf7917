// The Status page: the device and the account's time left, the globe with the current
// location, the tunnel state with its lines and details, and the buttons that drive the
// tunnel (details 16, location 17, reconnect 18, connect/disconnect/cancel 19).
#pragma once

#include "orbelin-tui/app/focus/action_ranges.hpp"
#include "orbelin-tui/app/frame/page_bodies.hpp"
#include "orbelin-tui/tui/globe/camera.hpp"
#include "orbelin-tui/tui/status_page/status_texts.hpp"

namespace orbelin::tui {

// The two clock readings one frame of the page is drawn at: the globe's pose follows the
// monotonic one, the spinners and the time left the wall clock.
struct StatusClocks {
  globe::Instant monotonic;
  status::WallClock::time_point wall;

  // Both clocks read now.
  [[nodiscard]] static StatusClocks now();
};

// Draws the page into `body.area` (the globe spans `body.content_row`'s width) and registers
// its buttons: a row with 16 (Connected only), a row with 17 (and 18), a row with 19.
void draw_status_page_at(const PageBody& body, const StatusClocks& clocks);
// As above at the current time: the page drawer the frame is given.
void draw_status_page(const PageBody& body);
// Makes draw_status_page the Status page's drawer.
void register_status_page(PageDrawers& pages);

}  // namespace orbelin::tui
