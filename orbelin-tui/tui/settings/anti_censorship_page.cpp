#include "orbelin-tui/tui/settings/anti_censorship_page.hpp"

#include <algorithm>  // std::find_if
#include <string>     // std::string

#include <fmt/format.h>

#include "orbelin-tui/tui/settings/page_parts.hpp"
#include "orbelin-tui/tui/settings/settings_texts.hpp"
#include "orbelin-tui/tui/widgets/button.hpp"
#include "orbelin-tui/tui/widgets/settings_rows.hpp"

namespace orbelin::tui::settings {
namespace {

using toolkit::Constraint;
using types::SelectedObfuscation;

// "443", or "Any" when the mode may use any port.
std::string port_text(const types::Constraint<std::uint16_t>* port) {
  // Only a port constrained to a single value shows as a number; a null pointer or any other
  // constraint reads "Any".
  return port != nullptr && port->is_only() ? fmt::format("{}", port->value()) : "Any";
}

}  // namespace

std::optional<SelectedObfuscation> selected_by(app::ActionId id) noexcept {
  const auto* found =
      std::find_if(kObfuscationChoices.begin(), kObfuscationChoices.end(),
                   [id](const ObfuscationChoice& choice) { return choice.id == id; });
  // None when no choice carries `id`, so ids from other pages fall through.
  return found == kObfuscationChoices.end() ? std::nullopt : std::optional(found->mode);
}

std::vector<ObfuscationChoice> listed_modes(bool daemon_has_lwo) {
  std::vector<ObfuscationChoice> listed;
  for (const ObfuscationChoice& choice : kObfuscationChoices) {
    // Keeps the table's order and drops only lwo, and only when the daemon lacks it.
    if (choice.mode != SelectedObfuscation::Lwo || daemon_has_lwo) listed.push_back(choice);
  }
  return listed;
}

SelectedObfuscation active_mode(const std::optional<types::Settings>& settings) noexcept {
  return settings ? settings->obfuscation_settings.selected_obfuscation : SelectedObfuscation::Auto;
}

bool shows_port(SelectedObfuscation mode, bool daemon_has_lwo) noexcept {
  switch (mode) {
    case SelectedObfuscation::WireguardPort:
    case SelectedObfuscation::Udp2Tcp:
    case SelectedObfuscation::Shadowsocks:
      return true;
    case SelectedObfuscation::Lwo:
      return daemon_has_lwo;
    case SelectedObfuscation::Auto:
    case SelectedObfuscation::Off:
    case SelectedObfuscation::Quic:
      return false;
  }
  // Reached only for a value outside the listed enumerators.
  return false;
}

void draw_anti_censorship_page(const PageBody& body) {
  const app::App& app = body.app;
  const SelectedObfuscation active = active_mode(app.settings);
  const std::vector<ObfuscationChoice> modes = listed_modes(app.daemon_has_lwo);
  // Without settings the active mode is auto, which has no port.
  const bool port_row = app.settings && shows_port(active, app.daemon_has_lwo);

  // One row per header line, plus one blank row before the modes.
  std::vector<Constraint> constraints(kAntiCensorshipHeader.size() + 1, Constraint::length(1));
  constraints.insert(constraints.end(), modes.size(), Constraint::length(1));
  if (port_row)
    constraints.insert(constraints.end(), {Constraint::length(1), Constraint::length(1)});
  constraints.push_back(Constraint::min(0));
  const auto rows = detail::rows_of(body.area, constraints);

  for (std::size_t line = 0; line < kAntiCensorshipHeader.size(); ++line) {
    detail::draw_text(body.buffer, rows[line], kAntiCensorshipHeader[line]);
  }
  std::size_t next = kAntiCensorshipHeader.size() + 1;
  for (const ObfuscationChoice& choice : modes) {
    const std::string label =
        fmt::format("{} {}", choice.mode == active ? "*" : " ", types::display(choice.mode));
    label_button_row(body.buffer, rows[next++], label, "Select", choice.id, app.focus, body.grid);
  }
  if (port_row) {
    const std::string label = fmt::format(
        "Port: {}", port_text(types::port_setting(app.settings->obfuscation_settings, active)));
    // After the loop, next points at the blank row below the last mode, and the port goes one row
    // further. For example, with a 2-line header and 6 modes, next is 9 and the port row is
    // rows[10].
    render_owned_value_row(body.buffer, rows[next + 1], label, "Edit", app::settings_ids::edit_port,
                           app.focus, body.grid);
  }
}

}  // namespace orbelin::tui::settings
