/*
 * Lists the API access methods held in settings, the three built-ins then the custom ones, and
 * marks the one the app reports as current. listed_access_methods is the single source of order.
 * nth_access_method_id rebuilds the same list, so a button's index i maps back to the method drawn
 * on row i. Methods get buttons only while Use ids remain; the rest are drawn as plain text.
 */
#include "orbelin-tui/tui/settings/api_access_page.hpp"

#include <algorithm>  // std::max
#include <cstddef>    // std::size_t
#include <string>     // std::string

#include <fmt/format.h>

#include "orbelin-tui/app/focus/action_ranges.hpp"
#include "orbelin-tui/tui/settings/page_parts.hpp"
#include "orbelin-tui/tui/settings/settings_texts.hpp"
#include "orbelin-tui/tui/widgets/button.hpp"
#include "orbelin-tui/tui/widgets/settings_rows.hpp"

namespace orbelin::tui::settings {
namespace {

namespace ids = app::settings_ids;
using toolkit::Constraint;
using toolkit::Rect;

// The method's name behind its marker, then its check box and "Use".
void draw_method_row(const PageBody& body, Rect row, const std::string& text,
                     const types::AccessMethodSetting& method, std::uint32_t index) {
  // The name takes the free width. The check box gets 3 columns and Use gets 5, each after a
  // 1-column gap (cells 1 and 3).
  const auto cells =
      detail::split_columns(row, {Constraint::min(0), Constraint::length(1), Constraint::length(3),
                                  Constraint::length(1), Constraint::length(5)});
  detail::draw_text(body.buffer, cells[0], text);
  // Callers pass only indexes below use_access_method.size().
  const app::ActionId toggle = ids::toggle_access_method.at(index);
  const app::ActionId use = ids::use_access_method.at(index);
  render_button(body.buffer, cells[2], check_glyph(method.enabled),
                is_focused(body.app.focus, toggle), body.grid, toggle);
  render_button(body.buffer, cells[4], "Use", is_focused(body.app.focus, use), body.grid, use);
  body.grid.begin_row();
}

}  // namespace

std::vector<const types::AccessMethodSetting*> listed_access_methods(
    const std::optional<types::Settings>& settings) {
  std::vector<const types::AccessMethodSetting*> methods;
  // Without settings the list is empty, which the page shows as loading.
  if (!settings) return methods;
  const types::ApiAccessMethodSettings& all = settings->api_access_methods;
  // These pointers point into `settings`, so they stay valid only while that object lives and its
  // custom list is unchanged.
  methods = {&all.direct, &all.orbelin_bridges, &all.encrypted_dns_proxy};
  for (const types::AccessMethodSetting& custom : all.custom) methods.push_back(&custom);
  return methods;
}

std::optional<types::AccessMethodId> nth_access_method_id(const app::App& app, std::uint32_t n) {
  const std::vector<const types::AccessMethodSetting*> methods =
      listed_access_methods(app.settings);
  // The list is rebuilt on each call, so an index from an earlier frame is checked against the
  // current length.
  if (n >= methods.size()) return std::nullopt;
  return methods[n]->id;
}

void draw_api_access_page(const PageBody& body) {
  const app::App& app = body.app;
  const std::vector<const types::AccessMethodSetting*> methods =
      listed_access_methods(app.settings);

  std::vector<Constraint> constraints = {
      Constraint::length(1), Constraint::blank(),
      Constraint::length(detail::help_height(kApiAccessHelp, body.area.width)),
      Constraint::blank()};
  // At least one row, so the loading placeholder has a place when the list is empty.
  constraints.insert(constraints.end(), std::max<std::size_t>(methods.size(), 1),
                     Constraint::list_row());
  constraints.push_back(Constraint::spare(0));
  const auto rows = detail::rows_of(body.area, constraints);

  detail::draw_text(body.buffer, rows[0], "API access");
  detail::help_paragraph(kApiAccessHelp).render(rows[2], body.buffer);
  // Matches the four constraints before the methods: title, blank, help, blank.
  constexpr std::size_t first_method_row = 4;
  if (methods.empty())
    detail::draw_text(body.buffer, rows[first_method_row], "    (loading methods…)");
  for (std::size_t i = 0; i < methods.size(); ++i) {
    const types::AccessMethodSetting& method = *methods[i];
    // Compared by id, so the marker appears only when current_api_access_method equals a listed
    // method's id.
    const bool active = app.current_api_access_method == method.id;
    const std::string text = fmt::format("{}{}", active ? "* " : "  ", method.name);
    const Rect row = rows[first_method_row + i];
    // Methods past the number of Use ids are listed as text without buttons.
    if (i < ids::use_access_method.size()) {
      draw_method_row(body, row, text, method, static_cast<std::uint32_t>(i));
    } else {
      detail::draw_text(body.buffer, row, text);
    }
  }
}

}  // namespace orbelin::tui::settings
