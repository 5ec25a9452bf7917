/*
 * Draws the DNS content blockers page and the custom DNS server page from the DNS options in the
 * app's settings, using default options when no settings are held. Each page builds a column of
 * constraints, and their order fixes the row indexes it draws into. Blocker rows come from
 * kDnsBlockers, each reading its flag through a member pointer. Server rows get Edit and Remove
 * buttons while ids for them remain, and the custom page ends with an Add address button.
 */
#include "orbelin-tui/tui/settings/dns_pages.hpp"

#include <algorithm>  // std::max
#include <cstddef>    // std::size_t
#include <string>     // std::string
#include <vector>     // std::vector

#include <fmt/format.h>

#include "orbelin-tui/app/focus/action_ranges.hpp"
#include "orbelin-tui/tui/settings/page_parts.hpp"
#include "orbelin-tui/tui/settings/settings_texts.hpp"
#include "orbelin-tui/tui/widgets/button.hpp"
#include "orbelin-tui/tui/widgets/settings_rows.hpp"

namespace orbelin::tui::settings {
namespace {

namespace ids = app::settings_ids;
using detail::draw_text;
using detail::help_height;
using detail::help_paragraph;
using detail::rows_of;
using toolkit::Constraint;
using toolkit::Rect;

const types::DnsOptions& dns_options_of(const app::App& app) {
  // A static default keeps the returned reference valid when there are no settings, where a
  // temporary would dangle.
  static const types::DnsOptions none{};
  return app.settings ? app.settings->tunnel_options.dns_options : none;
}

// "    address" with "Edit" and "Remove" in the last 16 columns, for a server with buttons.
void draw_server_row(const PageBody& body, Rect row, const std::string& text, std::uint32_t index) {
  // Reserves the last 16 columns of the row for the two buttons.
  const std::uint16_t text_width = toolkit::saturating_sub(row.width, 16);
  draw_text(body.buffer, Rect{row.x, row.y, text_width, row.height}, text);
  // Callers pass only indexes below edit_custom_dns.size().
  const app::ActionId edit = ids::edit_custom_dns.at(index);
  const app::ActionId remove = ids::remove_custom_dns.at(index);
  render_button(body.buffer, detail::after_text(row, text_width, 1, 6), "Edit",
                is_focused(body.app.focus, edit), body.grid, edit);
  render_button(body.buffer, detail::after_text(row, text_width, 8, 8), "Remove",
                is_focused(body.app.focus, remove), body.grid, remove);
  body.grid.begin_row();
}

}  // namespace

void draw_dns_blockers_page(const PageBody& body) {
  // Rows 0 (title), 1 (spacer), 2 (help) and 3 (gap) come before the blockers, which start at row
  // 4.
  std::vector<Constraint> constraints = {
      Constraint::length(1), Constraint::length(1),
      Constraint::length(help_height(kDnsBlockersHelp, body.area.width)), Constraint::min(1)};
  constraints.insert(constraints.end(), kDnsBlockers.size(), Constraint::length(1));
  constraints.push_back(Constraint::min(1));
  const auto rows = rows_of(body.area, constraints);

  draw_text(body.buffer, rows[0], "DNS content blockers");
  help_paragraph(kDnsBlockersHelp).render(rows[2], body.buffer);
  const types::DefaultDnsOptions& blocking = dns_options_of(body.app).default_options;
  for (std::size_t k = 0; k < kDnsBlockers.size(); ++k) {
    // Each kDnsBlockers entry holds a pointer to the bool member it shows. The table and
    // ids::dns_blockers are indexed by the same k.
    const bool on = blocking.*kDnsBlockers[k].flag;
    label_button_row(body.buffer, rows[4 + k],
                     fmt::format("{}: {}", kDnsBlockers[k].name, on_off_text(on)), check_glyph(on),
                     ids::dns_blockers.at(static_cast<std::uint32_t>(k)), body.app.focus,
                     body.grid);
  }
}

void draw_custom_dns_page(const PageBody& body) {
  const types::DnsOptions& dns = dns_options_of(body.app);
  const std::vector<net::IpAddr>& servers = dns.custom_options.addresses;

  std::vector<Constraint> constraints = {
      Constraint::length(1),
      Constraint::blank(),
      Constraint::length(help_height(kCustomDnsHelp, body.area.width)),
      Constraint::blank(),
      Constraint::length(1),
      Constraint::blank(),
      Constraint::length(1)};
  // At least one row, for the placeholder when no servers are set.
  constraints.insert(constraints.end(), std::max<std::size_t>(servers.size(), 1),
                     Constraint::list_row());
  // "Add address" sits on the first line of the last growing part, which never gives way.
  constraints.insert(constraints.end(),
                     {Constraint::spare(1), Constraint::blank(), Constraint::min(1)});
  const auto rows = rows_of(body.area, constraints);

  draw_text(body.buffer, rows[0], "Custom DNS server");
  help_paragraph(kCustomDnsHelp).render(rows[2], body.buffer);
  // The toggle shows on only when the state is Custom, whatever addresses are stored.
  const bool custom = dns.state == types::DnsState::Custom;
  render_on_off_row(body.buffer, rows[4], custom, check_glyph(custom), ids::custom_dns_toggle,
                    body.app.focus, body.grid);
  draw_text(body.buffer, rows[6], "Servers:");

  // Rows 0 to 6 are title, blank, help, blank, toggle, blank and the "Servers:" label.
  constexpr std::size_t first_server_row = 7;
  if (servers.empty())
    draw_text(body.buffer, rows[first_server_row], "    (no servers configured)");
  for (std::size_t i = 0; i < servers.size(); ++i) {
    const Rect row = rows[first_server_row + i];
    const std::string text = fmt::format("    {}", servers[i].to_string());
    // Servers past the number of edit ids are listed without buttons.
    if (i < ids::edit_custom_dns.size()) {
      draw_server_row(body, row, text, static_cast<std::uint32_t>(i));
    } else {
      draw_text(body.buffer, row, text);
    }
  }
  // rows.back() is the final min(1) part.
  centered_button_row(body.buffer, rows.back(), "Add address", ids::add_custom_dns, body.app.focus,
                      body.grid);
}

}  // namespace orbelin::tui::settings
