// The VPN settings page as data: its sixteen rows, in display order, with what each shows
// for the daemon's settings and the typed MTU.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "orbelin-tui/app/focus/action_ids.hpp"
#include "types/settings.hpp"

namespace orbelin::tui::settings {

// A check box row; `info_id` is its "Info" button when it has one.
struct ToggleRow {
  std::string_view label;
  app::ActionId id = 0;
  bool ticked = false;
  std::optional<app::ActionId> info_id;
  friend bool operator==(const ToggleRow&, const ToggleRow&) = default;
};
// A label with a button showing `value` that opens a page or explains.
struct LinkRow {
  std::string_view label;
  std::string value;
  app::ActionId id = 0;
  friend bool operator==(const LinkRow&, const LinkRow&) = default;
};
// One choice of the device IP version.
struct RadioRow {
  std::string_view label;
  app::ActionId id = 0;
  bool selected = false;
  friend bool operator==(const RadioRow&, const RadioRow&) = default;
};
// The editable MTU: the typed text, with the placeholder shown while it is empty.
struct MtuFieldRow {
  std::string text;
  std::string_view label;
  std::string_view placeholder;
  app::ActionId id = 0;
  friend bool operator==(const MtuFieldRow&, const MtuFieldRow&) = default;
};
// A line of secondary text.
struct NoteRow {
  std::string text;
  friend bool operator==(const NoteRow&, const NoteRow&) = default;
};

using VpnRow = std::variant<ToggleRow, LinkRow, RadioRow, MtuFieldRow, NoteRow>;

inline constexpr std::size_t kVpnRowCount = 16;

// The rows for `settings` (none before the daemon's first) and the MTU entry's text.
// Without settings every toggle but the always-on kill switch is clear, the custom DNS
// summary reads "-", the anti-censorship mode "unknown" and "Automatic" is selected.
[[nodiscard]] std::array<VpnRow, kVpnRowCount> vpn_rows(
    const std::optional<types::Settings>& settings, std::string_view mtu_text);

// "Off", "On (no servers)", "1 server" or "{n} servers"; "-" without settings.
[[nodiscard]] std::string custom_dns_summary(const std::optional<types::Settings>& settings);

}  // namespace orbelin::tui::settings
