/*
 * Draws the select-location page and the filter page and registers both drawers. From top to
 * bottom the location page holds Entry/Exit tabs when multihop is on, the filter row, a
 * recent-locations block shown only when the filter is empty, and the scrolled tree list. Each
 * part also pushes its focusable items into body.grid in drawing order, calling begin_row after
 * each line. On every drawing the tree list rebuilds the tree from app.relay_rows and the filter
 * and gets its offset from fit_list_window. Rows scrolled out of view are registered with
 * push_scrolled_out instead of with an area.
 */
#include "orbelin-tui/tui/location_page/location_page.hpp"

#include <algorithm>  // std::min
#include <cstddef>    // std::size_t
#include <cstdint>    // std::uint16_t, std::uint32_t
#include <limits>     // std::numeric_limits
#include <optional>   // std::optional
#include <span>       // std::span
#include <string>     // std::string
#include <vector>     // std::vector

#include "orbelin-tui/app/location/location_filter.hpp"
#include "orbelin-tui/app/location/location_key.hpp"
#include "orbelin-tui/app/location/location_names.hpp"
#include "orbelin-tui/tui/location_page/list_window.hpp"
#include "orbelin-tui/tui/location_tree/location_tree.hpp"
#include "orbelin-tui/tui/location_tree/tree_rows.hpp"
#include "orbelin-tui/tui/widgets/button.hpp"
#include "orbelin-tui/tui/widgets/palette.hpp"
#include "orbelin-tui/tui/widgets/rows.hpp"
#include "orbelin-tui/tui/widgets/scrollbar.hpp"
#include "platform/tui/layout.hpp"
#include "platform/tui/paragraph.hpp"

namespace orbelin::tui {

namespace {

using app::FocusKind;
using app::LocationSide;
using toolkit::Color;
using toolkit::Constraint;
using toolkit::Direction;
using toolkit::Rect;
using toolkit::Style;

constexpr Color field_background = Color::indexed(234);
constexpr std::string_view chosen_marker = "(\u2022)";
constexpr std::string_view unchosen_marker = "( )";
constexpr std::string_view ticked_box = "[x]";
constexpr std::string_view unticked_box = "[ ]";

// Returns the filled or empty round marker used for recents, tree rows and ownership choices.
std::string_view marker(bool chosen) noexcept { return chosen ? chosen_marker : unchosen_marker; }

// One line of text at the top of `area`, cut at its right edge; `style` covers the area.
void draw_line(toolkit::Buffer& buffer, Rect area, std::string_view text, const Style& style = {}) {
  toolkit::Paragraph{.lines = {toolkit::Line(text)}, .style = style}.render(area, buffer);
}

// Saturates instead of wrapping: any size above the largest std::uint32_t becomes that maximum.
std::uint32_t clamp_to_u32(std::size_t n) noexcept {
  return static_cast<std::uint32_t>(
      std::min<std::size_t>(n, std::numeric_limits<std::uint32_t>::max()));
}

void draw_side_tabs(const PageBody& body, Rect row, LocationSide side) {
  // The band is at most 15 columns: 7 for "[Entry]", a 2-column gap and 6 for "[Exit]". It is
  // centred, so a 40-column row puts it at row.x + 12.
  const std::uint16_t band_width = std::min<std::uint16_t>(row.width, 15);
  const Rect band{
      toolkit::saturating_add(row.x, static_cast<std::uint16_t>((row.width - band_width) / 2)),
      row.y, band_width, row.height};
  const auto cells =
      toolkit::split(band, Direction::horizontal,
                     {Constraint::length(7), Constraint::length(2), Constraint::length(6)});
  render_list_row(body.buffer, cells[0], "[Entry]", location_page_ids::entry_tab,
                  side == LocationSide::Entry, body.app.focus, body.grid);
  render_list_row(body.buffer, cells[2], "[Exit]", location_page_ids::exit_tab,
                  side == LocationSide::Exit, body.app.focus, body.grid);
  // Both tabs share one grid row, so focus moves between them sideways.
  body.grid.begin_row();
}

void draw_filter_row(const PageBody& body, Rect row) {
  const std::string& filter = body.app.select_location.filter;
  const auto cells =
      toolkit::split(row, Direction::horizontal, {Constraint::min(0), Constraint::length(9)});
  const Rect field = cells[0];
  const auto parts =
      toolkit::split(field, Direction::horizontal,
                     {Constraint::length(1), Constraint::min(0), Constraint::length(1)});
  // The background fills the whole field, including the bracket columns, before any text is drawn.
  body.buffer.set_style(field, toolkit::bg(field_background));

  const bool focused = is_focused(body.app.focus, location_page_ids::filter_field);
  const Style bracket_style = toolkit::fg(focused ? focus_color : Color::white);
  draw_line(body.buffer, parts[0], "[", bracket_style);
  draw_line(body.buffer, parts[2], "]", bracket_style);
  // Focused, the field shows the filter with one extra character appended. Unfocused, it shows the
  // filter, or a dimmed hint when the filter is empty.
  if (focused) {
    draw_line(body.buffer, parts[1], filter + "\u2588", toolkit::fg(focus_color));
  } else if (!filter.empty()) {
    draw_line(body.buffer, parts[1], filter, toolkit::fg(Color::white));
  } else {
    draw_line(body.buffer, parts[1], "Filter location list (/ to focus)",
              toolkit::fg(dimmed_color));
  }
  body.grid.push_item({location_page_ids::filter_field, field, FocusKind::TextField});

  // One blank column between the field's "]" and the button.
  const Rect button =
      Rect{toolkit::saturating_add(cells[1].x, 1), cells[1].y, 8, 1}.intersection(cells[1]);
  render_button(body.buffer, button, "Filter",
                is_focused(body.app.focus, location_page_ids::filter_button), body.grid,
                location_page_ids::filter_button);
  body.grid.begin_row();
}

void draw_recents(const PageBody& body, Rect block, std::span<const app::RecentLabel> labels) {
  const app::App& app = body.app;
  std::optional<types::Recent> current;
  // current stays empty when there are no settings or the relay settings give no Recent. In that
  // case no recent row is marked chosen.
  if (app.settings) {
    if (auto recent = types::Recent::try_from_relay_settings(app.settings->relay_settings))
      current = *recent;
  }
  // One line for the heading plus one per label, which matches the labels.size() + 1 height the
  // caller gives this block.
  std::vector<Constraint> constraints(labels.size() + 1, Constraint::length(1));
  const auto rows = toolkit::split(block, Direction::vertical, constraints);
  draw_line(body.buffer, rows[0], "Recent locations", toolkit::fg(dimmed_color));
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const app::ActionId id = location_page_ids::recents.at(static_cast<std::uint32_t>(i));
    const std::optional<types::Recent> recent =
        app::select_location::recent_at(app.settings, labels[i]);
    // A label is marked only when both it and the current settings resolve to a Recent and the two
    // compare equal.
    const bool chosen = current && recent && *recent == *current;
    std::string text = "   ";
    text.append(marker(chosen)).append(" ").append(labels[i].label);
    draw_line(body.buffer, rows[i + 1], text, focus_style(is_focused(app.focus, id)));
    // Each recent gets its own grid row with the TreeRow focus kind, under the id taken by index
    // from location_page_ids::recents.
    body.grid.push_item({id, rows[i + 1], FocusKind::TreeRow});
    body.grid.begin_row();
  }
}

// Indents each level two columns deeper. A country's 3-column expander puts its marker at column
// 3, a city's 2 spaces plus expander put it at column 5, and a relay's 7 spaces put it at column
// 7. The expander reads " - " when open and " + " when closed.
std::string tree_row_text(const TreeRow& row, bool selected) {
  const std::string_view expander = row.expanded ? " - " : " + ";
  std::string text;
  switch (row.kind) {
    case TreeRowKind::Country:
      text.append(expander);
      break;
    case TreeRowKind::City:
      text.append("  ").append(expander);
      break;
    case TreeRowKind::Relay:
      text.append("       ");
      break;
  }
  text.append(marker(selected)).append(" ").append(row.name);
  return text;
}

void draw_location_list(const PageBody& body, Rect block, bool multihop) {
  app::App& app = body.app;
  app::SelectLocationState& state = app.select_location;
  const auto parts =
      toolkit::split(block, Direction::vertical, {Constraint::length(1), Constraint::min(0)});
  draw_line(body.buffer, parts[0], "All locations", toolkit::fg(dimmed_color));
  const Rect list = parts[1];

  const bool filtering = !state.filter.empty();
  const LocationTree tree = tree::build(app.relay_rows, state.filter);
  const std::vector<TreeRow> rows =
      select_location::visible_rows(tree.countries(), state, filtering);
  const std::uint32_t total = clamp_to_u32(rows.size());
  const std::uint32_t height = list.height;
  // A scrollbar is shown only when the list has more rows than lines and at least 2 columns. It
  // takes the rightmost column away from the row text.
  const bool scrollbar = list.width >= 2 && total > height;
  Rect row_area = list;
  if (scrollbar) row_area.width = static_cast<std::uint16_t>(row_area.width - 1);

  std::optional<std::uint32_t> focused_row;
  // focused_row stays empty when the focus is not on a visible tree row. fit_list_window then has
  // no row to follow.
  if (app.focus) {
    if (const auto position = select_location::row_for_focus_id(rows, *app.focus)) {
      focused_row = clamp_to_u32(*position);
    }
  }
  const std::uint32_t offset =
      fit_list_window(state.current(), app.focus, focused_row, total, height);

  // own_key marks the row chosen for this side. other_key is the opposite side's choice, and in
  // multihop that row is dimmed.
  const app::LocationKey own_key = app::select_location::selection_key(app.settings, state.side);
  const app::LocationKey other_key =
      app::select_location::opposite_selection_key(app.settings, state.side);

  body.grid.begin_row();
  body.grid.begin_section();
  for (std::uint32_t position = 0; position < total; ++position) {
    const TreeRow& row = rows[position];
    const bool inside = position >= offset && position - offset < height;
    Rect line{};
    if (inside) {
      line = Rect{row_area.x, static_cast<std::uint16_t>(row_area.y + (position - offset)),
                  row_area.width, 1};
      const std::optional<app::ActionId> id = tree_row_focus_id(row);
      Style style{};
      // The focus colour takes precedence over dimming the other side's choice.
      if (id && is_focused(app.focus, *id)) {
        style = toolkit::fg(focus_color);
      } else if (multihop && key_selects_row(other_key, row)) {
        style = toolkit::fg(dimmed_color);
      }
      draw_line(body.buffer, line, tree_row_text(row, key_selects_row(own_key, row)), style);
    }
    if (const auto id = tree_row_focus_id(row)) {
      if (inside) {
        body.grid.push_item({*id, line, FocusKind::TreeRow});
      } else {
        body.grid.push_scrolled_out(*id, FocusKind::TreeRow);
      }
    }
    // Registers a 3-column expander region at the same indent tree_row_text uses, 0 for countries
    // and 2 for cities, only when the line is wide enough. A 4-column line fits a country's
    // expander (0 + 3) but not a city's (2 + 3 = 5).
    if (inside && row.kind != TreeRowKind::Relay) {
      const std::uint16_t indent = row.kind == TreeRowKind::Country ? 0 : 2;
      const auto expander_id = tree_row_expander_id(row);
      if (expander_id && line.width >= indent + 3) {
        body.grid.push_region({static_cast<std::uint16_t>(line.x + indent), line.y, 3, 1},
                              *expander_id);
      }
    }
    // Every tree row, visible or not, ends its own grid row.
    body.grid.begin_row();
  }
  body.grid.end_section();
  // The scrollbar spans the full list rect and lands in the column taken from row_area.
  if (scrollbar) render_scrollbar(body.buffer, list, total, offset, height);
}

}  // namespace

void draw_select_location_page(const PageBody& body) {
  app::App& app = body.app;
  app::SelectLocationState& state = app.select_location;
  const bool multihop = app::select_location::multihop_on(app.settings);
  // Without multihop the side is forced to Exit and stored in the state, so the Entry side cannot
  // stay selected once multihop is off.
  if (!multihop) state.side = LocationSide::Exit;

  body.grid.begin_row();
  Rect page = body.area;
  if (multihop) {
    const auto parts =
        toolkit::split(page, Direction::vertical, {Constraint::length(1), Constraint::min(0)});
    draw_side_tabs(body, parts[0], state.side);
    page = parts[1];
  }
  // When zemra_picks_entry holds, the Entry side shows only the wrapped note over the rest of the
  // page, with no filter row, recents or list.
  if (state.side == LocationSide::Entry && app::select_location::zemra_picks_entry(app.settings)) {
    toolkit::Paragraph{.lines = {toolkit::Line(zemra_entry_note)},
                       .style = toolkit::fg(dimmed_color),
                       .wrap = toolkit::Wrap{.trim = false}}
        .render(page, body.buffer);
    return;
  }

  std::vector<app::RecentLabel> labels;
  // Recents are fetched only while the filter is empty. A height of 0 gives the recents block no
  // lines at all.
  if (state.filter.empty()) labels = app::recent_location_labels(app.settings, app.relay_rows);
  const std::uint16_t recents_height =
      labels.empty() ? 0 : static_cast<std::uint16_t>(labels.size() + 1);
  const auto parts = toolkit::split(
      page, Direction::vertical,
      {Constraint::length(1), Constraint::length(recents_height), Constraint::min(0)});
  draw_filter_row(body, parts[0]);
  if (!labels.empty()) draw_recents(body, parts[1], labels);
  draw_location_list(body, parts[2], multihop);
}

void draw_filter_page(const PageBody& body) {
  const app::LocationFilter& filter = body.app.location_filter;
  const auto focus = body.app.focus;
  // Seven single lines come first: the Ownership heading in 0, the choices in 1 to 3, the
  // Providers heading in 5 and All providers in 6. Part 7 holds one line per known provider, and
  // the rest takes what remains.
  std::vector<Constraint> constraints(7, Constraint::length(1));
  constraints.push_back(Constraint::length(app::KNOWN_PROVIDERS.size()));
  constraints.push_back(Constraint::min(0));
  const auto parts = toolkit::split(body.area, Direction::vertical, constraints);

  body.grid.begin_row();
  draw_line(body.buffer, parts[0], "Ownership");
  constexpr std::string_view ownership_labels[] = {"Any", "Orbelin owned only", "Rented only"};
  // Choice i gets the id ownership_any + i and is marked when ownership_filter equals i, so the
  // label order must match filter values 0 to 2.
  for (std::uint8_t choice = 0; choice < 3; ++choice) {
    render_label_value_row(body.buffer, parts[1 + choice], ownership_labels[choice],
                           marker(filter.ownership_filter == choice),
                           app::filter_action::ownership_any + choice, focus, body.grid,
                           FocusKind::TreeRow);
  }
  draw_line(body.buffer, parts[5], "Providers");
  render_label_value_row(body.buffer, parts[6], "All providers",
                         filter.all_providers_ticked() ? ticked_box : unticked_box,
                         app::filter_action::all_providers, focus, body.grid,
                         FocusKind::SettingsRow);

  const std::vector<Constraint> provider_rows(app::KNOWN_PROVIDERS.size(), Constraint::length(1));
  const auto rows = toolkit::split(parts[7], Direction::vertical, provider_rows);
  // Provider i gets the id first_provider + i and is ticked by is_provider_ticked(i), so ids
  // follow the order of KNOWN_PROVIDERS.
  for (std::size_t i = 0; i < app::KNOWN_PROVIDERS.size(); ++i) {
    render_label_value_row(body.buffer, rows[i], app::KNOWN_PROVIDERS[i],
                           filter.is_provider_ticked(i) ? ticked_box : unticked_box,
                           app::filter_action::first_provider + static_cast<app::ActionId>(i),
                           focus, body.grid, FocusKind::SettingsRow);
  }
}

// Registers each drawer under its page.
void register_location_pages(PageDrawers& pages) {
  pages.add(app::Page::SelectLocation, draw_select_location_page);
  pages.add(app::Page::Filter, draw_filter_page);
}

}  // namespace orbelin::tui
