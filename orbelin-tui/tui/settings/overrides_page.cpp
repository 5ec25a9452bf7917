/*
 * Draws the Server IP overrides page from the held settings. It draws a fixed header of title,
 * help and caption, then three rows per override with a blank row between two, then a bottom row
 * with "Add override…" and "Clear all". draw_overrides_page builds the whole row layout once, and
 * draw_override indexes into it by position, so the two must agree on the row arithmetic. The
 * override rows are wrapped in one focus section of body.grid.
 */
#include "orbelin-tui/tui/settings/overrides_page.hpp"

#include <cstddef>  // std::size_t
#include <span>     // std::span
#include <string>   // std::string
#include <vector>   // std::vector

#include <fmt/format.h>

#include "orbelin-tui/app/focus/action_ranges.hpp"
#include "orbelin-tui/tui/settings/page_parts.hpp"
#include "orbelin-tui/tui/settings/settings_texts.hpp"
#include "orbelin-tui/tui/widgets/button.hpp"
#include "types/relay_override.hpp"

namespace orbelin::tui::settings {
namespace {

namespace ids = app::settings_ids;
using detail::draw_text;
using toolkit::Constraint;
using toolkit::Rect;

// Rows per override, and the blank row between two.
constexpr std::size_t kRowsPerOverride = 3;
constexpr std::size_t kRowsBetween = 1;

template <class Address>
std::string address_line(std::string_view family, const std::optional<Address>& address) {
  return fmt::format("    {} {}", family, address ? address->to_string() : "—");
}

void draw_override(const PageBody& body, const std::vector<Rect>& rows, std::size_t first,
                   const types::RelayOverride& relay_override, std::size_t index) {
  // Only indices that have an id in remove_override get a Remove button. Later overrides show
  // their hostname alone and cannot be focused.
  if (index < ids::remove_override.size()) {
    const app::ActionId remove = ids::remove_override.at(static_cast<std::uint32_t>(index));
    label_button_row(body.buffer, rows[first], relay_override.hostname, "Remove", remove,
                     body.app.focus, body.grid);
  } else {
    draw_text(body.buffer, rows[first], relay_override.hostname);
  }
  draw_text(body.buffer, rows[first + 1], address_line("v4", relay_override.ipv4_addr_in));
  draw_text(body.buffer, rows[first + 2], address_line("v6", relay_override.ipv6_addr_in));
}

void draw_button_row(const PageBody& body, Rect row) {
  // Fixed widths of 15 and 11 columns put the add button at the left and Clear all at the right
  // edge. The min(0) middle column takes whatever width is left.
  const auto cells = detail::split_columns(
      row, {Constraint::length(15), Constraint::min(0), Constraint::length(11)});
  render_button(body.buffer, cells[0], "Add override…",
                is_focused(body.app.focus, ids::add_override), body.grid, ids::add_override);
  render_danger_button(body.buffer, cells[2], "Clear all",
                       is_focused(body.app.focus, ids::clear_overrides), body.grid,
                       ids::clear_overrides);
  body.grid.begin_row();
}

}  // namespace

void draw_overrides_page(const PageBody& body) {
  // Without settings the page shows the empty placeholder, as with no overrides.
  const std::span<const types::RelayOverride> overrides =
      body.app.settings ? std::span<const types::RelayOverride>(body.app.settings->relay_overrides)
                        : std::span<const types::RelayOverride>{};
  // The empty list takes one row for its placeholder. Otherwise n overrides take n*4-1 rows,
  // because the last has no blank after it; e.g. 2 overrides give 3 + 1 + 3 = 7 rows.
  const std::size_t override_rows =
      overrides.empty() ? 1 : overrides.size() * (kRowsPerOverride + kRowsBetween) - kRowsBetween;

  // Rows 0 to 5 are title, blank, help at its wrapped height, blank, caption and blank. The
  // overrides therefore start at row 6, the value first_override_row repeats below.
  std::vector<Constraint> constraints = {
      Constraint::length(1),
      Constraint::blank(),
      Constraint::length(detail::help_height(kServerIpOverridesHelp, body.area.width)),
      Constraint::blank(),
      Constraint::length(1),
      Constraint::blank()};
  for (std::size_t row = 0; row < override_rows; ++row) {
    // The row after each override's three is the blank one between two overrides.
    const bool between = row % (kRowsPerOverride + kRowsBetween) == kRowsPerOverride;
    constraints.push_back(between ? Constraint::blank() : Constraint::list_row());
  }
  // The spare row sits between the list and the one-row button row. The button row is the last
  // rect and is drawn from rows.back().
  constraints.insert(constraints.end(), {Constraint::spare(1), Constraint::length(1)});
  const auto rows = detail::rows_of(body.area, constraints);

  draw_text(body.buffer, rows[0], "Server IP overrides");
  detail::help_paragraph(kServerIpOverridesHelp).render(rows[2], body.buffer);
  draw_text(body.buffer, rows[4], "Configured overrides:");

  constexpr std::size_t first_override_row = 6;
  if (overrides.empty()) {
    draw_text(body.buffer, rows[first_override_row], "    (no overrides configured)");
  } else {
    body.grid.begin_row();
    body.grid.begin_section();
    // Override i starts at row 6 + 4i, e.g. the third override (i = 2) starts at row 14, matching
    // the layout built above.
    for (std::size_t i = 0; i < overrides.size(); ++i) {
      draw_override(body, rows, first_override_row + i * (kRowsPerOverride + kRowsBetween),
                    overrides[i], i);
    }
    body.grid.end_section();
  }
  draw_button_row(body, rows.back());
}

}  // namespace orbelin::tui::settings
