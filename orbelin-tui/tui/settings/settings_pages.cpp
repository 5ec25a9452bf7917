/*
 * Draws the Settings root page and its ZEMRA, Multihop and Split tunneling sub-pages, and fills
 * the table that maps each settings page to its drawer. Each drawer splits body.area into rows
 * with rows_of, then writes text, value rows and buttons into them. Each button or row that can
 * take focus is also added to body.grid as it is drawn, and begin_row calls close grid rows, so
 * the drawing order is the order in which focus moves. The app state is taken only by const
 * reference, and missing settings read as everything off.
 */
#include "orbelin-tui/tui/settings/settings_pages.hpp"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "orbelin-tui/app/focus/action_ranges.hpp"
#include "orbelin-tui/app/location/location_key.hpp"
#include "orbelin-tui/app/state/client_version.hpp"
#include "orbelin-tui/tui/settings/anti_censorship_page.hpp"
#include "orbelin-tui/tui/settings/api_access_page.hpp"
#include "orbelin-tui/tui/settings/dns_pages.hpp"
#include "orbelin-tui/tui/settings/overrides_page.hpp"
#include "orbelin-tui/tui/settings/page_parts.hpp"
#include "orbelin-tui/tui/settings/settings_texts.hpp"
#include "orbelin-tui/tui/settings/vpn_page.hpp"
#include "orbelin-tui/tui/widgets/button.hpp"
#include "orbelin-tui/tui/widgets/settings_rows.hpp"
#include "platform/tui/layout.hpp"
#include "platform/tui/paragraph.hpp"
#include "platform/unicode/properties.hpp"

namespace orbelin::tui::settings {
namespace {

namespace ids = app::settings_ids;
using detail::draw_text;
using detail::help_height;
using detail::help_paragraph;
using detail::rows_of;
using toolkit::Constraint;
using toolkit::Rect;

// Used both as the pager label's page count and to clamp the stored help page index.
constexpr std::size_t kZemraHelpPageCount = kZemraHelpPages.size();

// Forwards to app::select_location::multihop_on, so the root link and the Multihop page read the
// same state.
bool multihop_on(const std::optional<types::Settings>& settings) noexcept {
  return app::select_location::multihop_on(settings);
}

// The pager of the ZEMRA help: "<" on the second page, ">" on the first, "Page n/2" between.
void draw_pager(const PageBody& body, Rect row, std::uint32_t page_index) {
  // Five columns: a flexible gap, a 3-wide slot for "<", the flexible middle for the label, a
  // 3-wide slot for ">", and a flexible gap.
  const auto cells =
      detail::split_columns(row, {Constraint::min(1), Constraint::length(3), Constraint::min(1),
                                  Constraint::length(3), Constraint::min(1)});
  const Focus focus = body.app.focus;
  // Only one arrow is drawn. Any index above zero gets "<" in the left slot, and index zero gets
  // ">" in the right slot, so the pager row holds a single focus item.
  if (page_index > 0) {
    render_button(body.buffer, cells[1], "<", is_focused(focus, ids::zemra_previous_help),
                  body.grid, ids::zemra_previous_help);
  } else {
    render_button(body.buffer, cells[3], ">", is_focused(focus, ids::zemra_next_help), body.grid,
                  ids::zemra_next_help);
  }
  // page_index is zero-based, so index 0 is shown as "Page 1/…".
  const std::string label = fmt::format("Page {}/{}", page_index + 1, kZemraHelpPageCount);
  const Rect middle = cells[2];
  // The display width is clamped to 0xFFFF before it is narrowed, so a long label cannot wrap
  // around in the uint16 cast.
  const auto width =
      static_cast<std::uint16_t>(std::min<std::size_t>(unicode::display_width(label), 0xFFFF));
  // Centres the label in the middle cell. For example, a 20-column cell and an 8-column label give
  // an offset of 6. A label at least as wide as the cell gets offset 0 and starts at the cell's
  // left edge.
  const std::uint16_t offset =
      width < middle.width ? static_cast<std::uint16_t>((middle.width - width) / 2) : 0;
  // The width shrinks by the offset so the text rect stays inside the middle cell, and the
  // saturating operations keep the sums from overflowing.
  draw_text(body.buffer,
            Rect{toolkit::saturating_add(middle.x, offset), middle.y,
                 toolkit::saturating_sub(middle.width, offset), middle.height},
            label);
  // Closes the pager's focus row, so the help pager is its own row and the status toggle starts
  // the next one.
  body.grid.begin_row();
}

}  // namespace

// False while no settings are held.
bool zemra_on(const std::optional<types::Settings>& settings) noexcept {
  return settings && settings->tunnel_options.zemra.enabled;
}

bool zemra_direct_only(const std::optional<types::Settings>& settings) noexcept {
  return settings && !settings->tunnel_options.zemra.allow_multihop_entry;
}

// A missing state counts as down. Every variant other than Disconnected counts as up, including
// connecting, disconnecting and error, as the test cases show.
bool tunnel_down(const std::optional<tunnel::TunnelState>& tunnel_state) noexcept {
  return !tunnel_state ||
         std::holds_alternative<tunnel::TunnelState::Disconnected>(tunnel_state->value);
}

std::string_view quit_label(const std::optional<tunnel::TunnelState>& tunnel_state) noexcept {
  return tunnel_down(tunnel_state) ? "Quit" : "Disconnect & quit";
}

void draw_settings_root(const PageBody& body) {
  const app::App& app = body.app;
  const Focus focus = app.focus;
  // Nine rows: links at 0–4, a flexible gap at 5 that pushes the rest down, a five-row info block
  // at 6, an empty spacing row at 7, and the quit button at 8.
  const auto rows =
      rows_of(body.area, {Constraint::length(1), Constraint::length(1), Constraint::length(1),
                          Constraint::length(1), Constraint::length(1), Constraint::min(1),
                          Constraint::length(5), Constraint::length(1), Constraint::length(1)});
  // Only ZEMRA and Multihop show an On/Off value; the other links pass nullopt. Each link
  // registers its id in the grid, in order.
  render_value_row(body.buffer, rows[0], "ZEMRA", on_off_text(zemra_on(app.settings)),
                   ids::zemra_link, focus, body.grid);
  render_value_row(body.buffer, rows[1], "Multihop", on_off_text(multihop_on(app.settings)),
                   ids::multihop_link, focus, body.grid);
  render_value_row(body.buffer, rows[2], "VPN settings", std::nullopt, ids::vpn_link, focus,
                   body.grid);
  render_value_row(body.buffer, rows[3], "Split tunneling", std::nullopt, ids::split_tunneling_link,
                   focus, body.grid);
  render_value_row(body.buffer, rows[4], "API access", std::nullopt, ids::api_access_link, focus,
                   body.grid);

  // The info block has a heading, the repository line and three version rows, none of them
  // focusable.
  const auto info =
      rows_of(rows[6], {Constraint::length(1), Constraint::length(1), Constraint::length(1),
                        Constraint::length(1), Constraint::length(1)});
  draw_text(body.buffer, info[0], "App info");
  draw_text(body.buffer, info[1], kSourceRepository);
  render_label_row(body.buffer, info[2], "orbelin-tui", kTuiVersion);
  render_label_row(body.buffer, info[3], "Targeted daemon", app::CLIENT_VERSION);
  // Shows "-" until a daemon version is held.
  render_label_row(body.buffer, info[4], "orbelin-daemon",
                   app.daemon_version ? *app.daemon_version : "-");

  // The label follows the tunnel state. Quit is drawn last, so it is the last focus row.
  centered_danger_button_row(body.buffer, rows[8], quit_label(app.tunnel_state), ids::quit, focus,
                             body.grid);
}

void draw_zemra_page(const PageBody& body) {
  const app::App& app = body.app;
  // Clamps the stored index, so a value past the last page shows the last page instead of reading
  // past kZemraHelpPages.
  const std::uint32_t page_index =
      std::min<std::uint32_t>(app.zemra_help_page, kZemraHelpPageCount - 1);
  // The help keeps the height of its longer page, so the rows below stay put.
  std::uint16_t height = 0;
  // Heights are measured at the current body width. For example, pages that wrap to 6 and 9 lines
  // both get 9 rows.
  for (const std::string_view page : kZemraHelpPages)
    height = std::max(height, help_height(page, body.area.width));
  // Rows: title 0, blank 1, help 2, blank 3, pager 4, flexible gap 5, status 6, "Direct only" 7,
  // flexible gap 8. Because the help height is fixed across pages, rows 4 and below keep their y
  // when the page changes.
  const auto rows =
      rows_of(body.area, {Constraint::length(1), Constraint::length(1), Constraint::length(height),
                          Constraint::length(1), Constraint::length(1), Constraint::min(1),
                          Constraint::length(1), Constraint::length(1), Constraint::min(1)});
  draw_text(body.buffer, rows[0], "ZEMRA");
  help_paragraph(kZemraHelpPages[page_index]).render(rows[2], body.buffer);
  // The pager is drawn before the toggles, so its focus row comes first in the grid.
  draw_pager(body, rows[4], page_index);

  const bool on = zemra_on(app.settings);
  render_on_off_row(body.buffer, rows[6], on, check_glyph(on), ids::zemra_toggle, app.focus,
                    body.grid);
  const bool direct_only = zemra_direct_only(app.settings);
  // Without settings, zemra_direct_only is false and the row reads "Direct only: Off".
  label_button_row(body.buffer, rows[7], fmt::format("Direct only: {}", on_off_text(direct_only)),
                   check_glyph(direct_only), ids::zemra_direct_only, app.focus, body.grid);
}

void draw_multihop_page(const PageBody& body) {
  const app::App& app = body.app;
  // Rows: title, a blank row, help sized for the current width, then the status row between two
  // flexible gaps.
  const auto rows =
      rows_of(body.area, {Constraint::length(1), Constraint::length(1),
                          Constraint::length(help_height(kMultihopHelp, body.area.width)),
                          Constraint::min(1), Constraint::length(1), Constraint::min(1)});
  draw_text(body.buffer, rows[0], "Multihop");
  help_paragraph(kMultihopHelp).render(rows[2], body.buffer);
  const bool on = multihop_on(app.settings);
  render_on_off_row(body.buffer, rows[4], on, check_glyph(on), ids::multihop_toggle, app.focus,
                    body.grid);
}

void draw_split_tunneling_page(const PageBody& body) {
  const app::App& app = body.app;
  // An absent PID list becomes an empty span and is drawn the same as an empty list.
  const std::span<const std::int32_t> pids =
      app.split_tunnel_pids ? std::span<const std::int32_t>(*app.split_tunnel_pids)
                            : std::span<const std::int32_t>{};

  // Rows 0–4 are the header, blank, status, blank and the "Excluded PIDs:" label, so the PID rows
  // start at index 5.
  std::vector<Constraint> constraints = {
      Constraint::length(help_height(kSplitTunnelingHeader, body.area.width)), Constraint::blank(),
      Constraint::length(1), Constraint::blank(), Constraint::length(1)};
  // Keeps at least one list row for the "(none)" placeholder. For example, 0 PIDs give 1 row and 3
  // PIDs give 3 rows.
  const std::size_t pid_rows = std::max<std::size_t>(pids.size(), 1);
  constraints.insert(constraints.end(), pid_rows, Constraint::list_row());
  // "Add PID" is always the last row, reached through rows.back() whatever the PID count.
  constraints.push_back(Constraint::spare(1));
  constraints.push_back(Constraint::length(1));
  const auto rows = rows_of(body.area, constraints);

  help_paragraph(kSplitTunnelingHeader).render(rows[0], body.buffer);
  // The status shows the daemon's own flag; its button asks for the other state.
  const bool enabled = app.settings && app.settings->split_tunnel_enabled;
  render_on_off_row(body.buffer, rows[2], enabled, check_glyph(enabled), ids::split_tunnel_status,
                    app.focus, body.grid);
  draw_text(body.buffer, rows[4], "Excluded PIDs:");

  // With no PIDs, row 5 holds the placeholder and no PID row adds a focus item.
  if (pids.empty()) draw_text(body.buffer, rows[5], "    (none)");
  for (std::size_t i = 0; i < pids.size(); ++i) {
    const Rect row = rows[5 + i];
    const std::string text = fmt::format("    {}", pids[i]);
    // remove_pid holds a fixed number of ids. PIDs past it are drawn as text only, with no button
    // and no focus row; the test expects 32 buttons.
    if (i >= ids::remove_pid.size()) {
      draw_text(body.buffer, row, text);
      continue;
    }
    // "Remove" takes the last eight columns, one empty column before it.
    const std::uint16_t text_width = toolkit::saturating_sub(row.width, 9);
    draw_text(body.buffer, Rect{row.x, row.y, text_width, row.height}, text);
    const app::ActionId id = ids::remove_pid.at(static_cast<std::uint32_t>(i));
    // On a 46-column row the text takes 37 columns, and after_text leaves one gap column, so the
    // 8-wide button starts at column 38, as the test asserts.
    render_button(body.buffer, detail::after_text(row, text_width, 1, 8), "Remove",
                  is_focused(app.focus, id), body.grid, id);
    // Each Remove button is its own focus row, so the up and down keys step through the PIDs.
    body.grid.begin_row();
  }
  // "Add PID" is always the last focus row, after any Remove buttons.
  centered_button_row(body.buffer, rows.back(), "Add PID", ids::add_pid, app.focus, body.grid);
}

// One entry per settings page. The VPN, DNS, anti-censorship, API access and overrides drawers
// come from their own headers.
void register_settings_pages(PageDrawers& pages) {
  pages.add(app::Page::Settings, draw_settings_root);
  pages.add(app::Page::Zemra, draw_zemra_page);
  pages.add(app::Page::Multihop, draw_multihop_page);
  pages.add(app::Page::Vpn, draw_vpn_page);
  pages.add(app::Page::SplitTunneling, draw_split_tunneling_page);
  pages.add(app::Page::DnsContentBlockers, draw_dns_blockers_page);
  pages.add(app::Page::CustomDns, draw_custom_dns_page);
  pages.add(app::Page::AntiCensorship, draw_anti_censorship_page);
  pages.add(app::Page::ApiAccess, draw_api_access_page);
  pages.add(app::Page::ServerIpOverrides, draw_overrides_page);
}

}  // namespace orbelin::tui::settings
