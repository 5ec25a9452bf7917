/*
 * Draws the Status page for one frame. draw_status_page_at works out the spinner tick and the
 * state index once, then splits the area into a three-row account header, a flexible middle, a
 * blank row and two button rows. It measures the wrapped state lines first, so the state block
 * gets exactly their height and the globe fills what remains. The StateLook table gives each state
 * its headline and main button. draw_headline and draw_buttons register their buttons in the focus
 * grid from top to bottom and close each row with begin_row.
 */
#include "orbelin-tui/tui/status_page/status_page.hpp"

#include <algorithm>    // std::min
#include <array>        // std::array
#include <cstddef>      // std::size_t
#include <cstdint>      // std::uint16_t
#include <string>       // std::string
#include <string_view>  // std::string_view
#include <vector>       // std::vector

#include "orbelin-tui/tui/globe/globe_view.hpp"
#include "orbelin-tui/tui/widgets/button.hpp"
#include "orbelin-tui/tui/widgets/palette.hpp"
#include "orbelin-tui/tui/widgets/spinner.hpp"
#include "platform/tui/layout.hpp"
#include "platform/tui/paragraph.hpp"

namespace orbelin::tui {
namespace {

using status::StateIndex;
using toolkit::Color;
using toolkit::Constraint;
using toolkit::Direction;
using toolkit::Line;
using toolkit::Paragraph;
using toolkit::Rect;
using toolkit::Span;

// What depends on the state index alone.
struct StateLook {
  std::string_view headline;
  Color headline_color;
  // Prefixes the headline with a spinner frame.
  bool headline_spins;
  // Label of the bottom button, drawn in main_color unless focused.
  std::string_view main_label;
  Color main_color;
};

// Also colours the error line under the headline.
constexpr Color blocked_color = Color::indexed(202);

// look_of indexes this by the StateIndex's numeric value, so the entries must stay in that enum's
// order.
constexpr std::array<StateLook, 5> state_looks = {{
    {"CONNECTED", Color::light_green, false, "Disconnect", danger_color},
    {"CONNECTING\u2026", focus_color, true, "Cancel", danger_color},
    {"DISCONNECTING\u2026", focus_color, true, "Connect", danger_color},
    {"DISCONNECTED", Color::light_red, false, "Connect", Color::green},
    {"BLOCKED", blocked_color, false, "Disconnect", danger_color},
}};

const StateLook& look_of(StateIndex index) { return state_looks[static_cast<std::size_t>(index)]; }

// A row count as a layout length; nothing on a screen comes near the cap.
std::uint16_t rows_length(std::size_t rows) {
  // Capped at 0xFFFD so that adding 2 for the state block reaches at most 0xFFFF without wrapping.
  return static_cast<std::uint16_t>(std::min<std::size_t>(rows, 0xFFFD));
}

// A rectangle `width` cells wide (at most the row's width) centred in `row`.
Rect centered_in(Rect row, std::size_t width) {
  // E.g. a row at x 0 that is 40 wide, with width 17, gives x 11. Clamping w first keeps the
  // subtraction from going negative.
  const auto w = static_cast<std::uint16_t>(std::min<std::size_t>(width, row.width));
  return Rect{toolkit::saturating_add(row.x, static_cast<std::uint16_t>((row.width - w) / 2)),
              row.y, w, row.height};
}

Paragraph wrapped(std::vector<Line> lines) {
  return Paragraph{.lines = std::move(lines), .wrap = toolkit::Wrap{.trim = true}};
}

// The lines under the headline: the state's own lines, the feature tags of a connection,
// and the details block when shown.
std::vector<Line> state_lines(const app::App& app, StateIndex index, std::uint16_t width) {
  const auto& state = app.tunnel_state;
  std::vector<Line> lines;
  switch (index) {
    case StateIndex::Connected: {
      lines.emplace_back(status::geo_location_text(state));
      lines.emplace_back(status::selected_location_line(app.settings, state));
      // Requires the held alternative to be Connected whenever `index` says Connected.
      const auto& connected = std::get<tunnel::TunnelState::Connected>(state->value);
      const auto tags = status::feature_tags(connected.feature_indicators, app.details_shown);
      for (const std::string& tag_line : status::tag_lines(tags, width)) {
        lines.emplace_back(tag_line);
      }
      break;
    }
    case StateIndex::Connecting:
      lines.emplace_back(status::geo_location_text(state));
      lines.emplace_back(status::selected_location_line(app.settings, state),
                         toolkit::fg(dimmed_color));
      break;
    case StateIndex::Disconnecting:
      lines.emplace_back("Tearing down\u2026", toolkit::fg(dimmed_color));
      break;
    case StateIndex::Error: {
      const auto& error = std::get<tunnel::TunnelState::Error>(state->value);
      lines.emplace_back(status::error_line(error.state), toolkit::fg(blocked_color));
      lines.emplace_back(status::blocking_sentence(app.settings), toolkit::fg(dimmed_color));
      break;
    }
    case StateIndex::Disconnected:
      break;
  }
  // The details block follows after a blank line in any state; in Disconnected it is the only
  // content.
  if (app.details_shown) {
    lines.emplace_back();
    for (const std::string& detail : status::details_lines(state)) lines.emplace_back(detail);
  }
  return lines;
}

// Shown above the globe while disconnected with lockdown mode on.
std::vector<Line> lockdown_lines() {
  std::vector<Line> lines;
  lines.emplace_back(std::vector<Span>{Span{"\u25CF", toolkit::fg(focus_color)},
                                       Span{" BLOCKING INTERNET", {}}});
  lines.emplace_back(
      "Lockdown mode is enabled. Press \"Connect\" or disable lockdown mode to unblock "
      "internet.");
  return lines;
}

void draw_headline(const PageBody& body, Rect row, StateIndex index, std::uint64_t tick) {
  const StateLook& look = look_of(index);
  // Only Connected puts a button in the headline row, so only then does the headline open a grid
  // row; the headline text gets what the 13-column button leaves.
  if (index == StateIndex::Connected) {
    const auto cells =
        toolkit::split(row, Direction::horizontal, {Constraint::min(0), Constraint::length(13)});
    Paragraph{.lines = {Line(look.headline, toolkit::fg(look.headline_color))}}.render(
        cells[0], body.buffer);
    render_button(body.buffer, cells[1], body.app.details_shown ? "Hide detail" : "Show detail",
                  is_focused(body.app.focus, app::status_details_id), body.grid, app::status_details_id);
    body.grid.begin_row();
    return;
  }
  std::string text;
  // Looks with headline_spins (the CONNECTING… and DISCONNECTING… entries) lead with a spinner
  // frame chosen by tick, then a space.
  if (look.headline_spins) {
    text = spinner_frame(tick);
    text += ' ';
  }
  text += look.headline;
  Paragraph{.lines = {Line(text, toolkit::fg(look.headline_color))}}.render(row, body.buffer);
}

void draw_buttons(const PageBody& body, Rect area, StateIndex index, std::uint64_t tick) {
  const app::App& app = body.app;
  const auto rows =
      toolkit::split(area, Direction::vertical, {Constraint::length(1), Constraint::length(1)});
  const bool reconnecting = app.status.running() == app::OperationId::Reconnect;

  // Connecting, Disconnecting and Disconnected show only the location button unless a reconnect is
  // running; Connected, Error and any running reconnect show location and Reconnect side by side.
  const bool location_only = (index == StateIndex::Connecting ||
                              index == StateIndex::Disconnecting ||
                              index == StateIndex::Disconnected) &&
                             !reconnecting;
  const std::string_view location_label =
      index == StateIndex::Disconnected ? "Select location" : "Switch location";
  if (location_only) {
    render_button(body.buffer, centered_in(rows[0], 17), location_label,
                  is_focused(app.focus, app::status_switch_location_id), body.grid, app::status_switch_location_id);
  } else {
    // A 40-column strip: 17 columns for the location button, a flexible gap, and 11 for Reconnect.
    // Reconnect gets 13 while its spinner runs, i.e. its 9-byte label plus 2, plus 2 more for the
    // spinner, as in the width formula below.
    const auto cells = toolkit::split(
        centered_in(rows[0], 40), Direction::horizontal,
        {Constraint::length(17), Constraint::min(1), Constraint::length(reconnecting ? 13 : 11)});
    render_button(body.buffer, cells[0], "Switch location",
                  is_focused(app.focus, app::status_switch_location_id), body.grid, app::status_switch_location_id);
    render_spinner_button(body.buffer, cells[2], "Reconnect",
                          focus_style(is_focused(app.focus, app::status_reconnect_id)), reconnecting,
                          tick, body.grid, app::status_reconnect_id);
  }
  // Closes the location row before the main button, so the grid holds them in separate rows.
  body.grid.begin_row();

  const StateLook& look = look_of(index);
  const bool spinning = app.status.tunnel_change_running();
  // Label bytes plus 2, plus 2 while spinning; e.g. "Disconnect" gives 12, or 14 during a tunnel
  // change. The labels are ASCII, so bytes equal columns.
  const std::size_t width = look.main_label.size() + 2 + (spinning ? 2 : 0);
  const bool focused = is_focused(app.focus, app::status_main_button_id);
  // Focus overrides the state's colour.
  render_spinner_button(body.buffer, centered_in(rows[1], width), look.main_label,
                        toolkit::fg(focused ? focus_color : look.main_color), spinning, tick,
                        body.grid, app::status_main_button_id);
  body.grid.begin_row();
}

}  // namespace

StatusClocks StatusClocks::now() {
  return StatusClocks{std::chrono::steady_clock::now(), status::WallClock::now()};
}

void draw_status_page_at(const PageBody& body, const StatusClocks& clocks) {
  const app::App& app = body.app;
  const Rect area = body.area;
  const std::uint64_t tick = status::spinner_tick(clocks.wall);
  const StateIndex index = status::state_index(app.tunnel_state);

  // A 3-row header, the flexible middle, one blank row, then the two button rows.
  const auto parts =
      toolkit::split(area, Direction::vertical,
                     {Constraint::length(3), Constraint::min(1), Constraint::length(1),
                      Constraint::length(2)});

  Paragraph{.lines = {Line(status::device_line(app.account.device_state)),
                      Line(status::time_left_line(app.account.account_data, clocks.wall)),
                      Line()}}
      .render(parts[0], body.buffer);

  const Paragraph lines = wrapped(state_lines(app, index, area.width));
  // Measured at the page width after wrapping, so the state block is given exactly its height and
  // the globe takes the rest.
  const std::uint16_t state_rows = rows_length(lines.line_count(area.width));
  // Two extra rows: a blank one and the headline above the lines.
  const Constraint state_area = Constraint::length(static_cast<std::uint16_t>(state_rows + 2));

  Rect globe_area;
  Rect state_rect;
  // The lockdown notice appears only while disconnected; its height is measured the same way.
  if (index == StateIndex::Disconnected && status::lockdown_on(app.settings)) {
    const Paragraph lockdown = wrapped(lockdown_lines());
    const auto middle = toolkit::split(
        parts[1], Direction::vertical,
        {Constraint::length(rows_length(lockdown.line_count(area.width))), Constraint::min(1),
         state_area});
    lockdown.render(middle[0], body.buffer);
    globe_area = middle[1];
    state_rect = middle[2];
  } else {
    const auto middle =
        toolkit::split(parts[1], Direction::vertical, {Constraint::min(1), state_area});
    globe_area = middle[0];
    state_rect = middle[1];
  }

  // The globe reaches one column further to each side than the text.
  const Rect globe_rect{body.content_row.x, globe_area.y, body.content_row.width,
                        globe_area.height};
  // Skipped when the middle has no room left for the globe.
  if (!globe_rect.is_empty()) {
    globe::draw_globe(body.buffer, globe_rect, app.globe_camera, clocks.monotonic,
                      app.tunnel_state);
  }

  const auto state_rows_area =
      toolkit::split(state_rect, Direction::vertical,
                     {Constraint::length(1), Constraint::length(1), Constraint::length(state_rows)});
  // Row 0 of the state block stays blank as a gap below the globe.
  draw_headline(body, state_rows_area[1], index, tick);
  lines.render(state_rows_area[2], body.buffer);

  // Drawn after the headline, so the details row is registered before the button rows.
  draw_buttons(body, parts[3], index, tick);
}

void draw_status_page(const PageBody& body) { draw_status_page_at(body, StatusClocks::now()); }

void register_status_page(PageDrawers& pages) { pages.add(app::Page::Status, draw_status_page); }

}  // namespace orbelin::tui
