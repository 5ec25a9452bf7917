// The Anti-censorship page: the obfuscation modes with their "Select" buttons and the
// port of the active mode.
#pragma once

#include <array>     // std::array
#include <optional>  // std::optional
#include <vector>    // std::vector

#include "orbelin-tui/app/focus/action_ranges.hpp"
#include "orbelin-tui/app/frame/page_bodies.hpp"
#include "types/obfuscation_settings.hpp"
#include "types/settings.hpp"

namespace orbelin::tui::settings {

// A mode and the id of its "Select" button.
struct ObfuscationChoice {
  types::SelectedObfuscation mode;
  app::ActionId id;
};

// Every mode, in the order the page lists them; lwo is listed only for a daemon that knows it.
inline constexpr std::array<ObfuscationChoice, 7> kObfuscationChoices = {{
    {types::SelectedObfuscation::Off, app::settings_ids::select_off},
    {types::SelectedObfuscation::Auto, app::settings_ids::select_auto},
    {types::SelectedObfuscation::Udp2Tcp, app::settings_ids::select_udp2tcp},
    {types::SelectedObfuscation::Shadowsocks, app::settings_ids::select_shadowsocks},
    {types::SelectedObfuscation::WireguardPort, app::settings_ids::select_wireguard_port},
    {types::SelectedObfuscation::Quic, app::settings_ids::select_quic},
    {types::SelectedObfuscation::Lwo, app::settings_ids::select_lwo},
}};

// The mode a "Select" id chooses; none for any other id.
[[nodiscard]] std::optional<types::SelectedObfuscation> selected_by(app::ActionId id) noexcept;

// The modes listed for a daemon that knows lwo or not.
[[nodiscard]] std::vector<ObfuscationChoice> listed_modes(bool daemon_has_lwo);

// The selected mode of the held settings; auto without settings.
[[nodiscard]] types::SelectedObfuscation active_mode(
    const std::optional<types::Settings>& settings) noexcept;

// Whether the page shows the port of `mode`: for wireguard port, udp2tcp and shadowsocks,
// and for lwo only when the daemon knows it.
[[nodiscard]] bool shows_port(types::SelectedObfuscation mode, bool daemon_has_lwo) noexcept;

// The header, a row per listed mode with the active one marked "*", and the port row
// when it applies.
void draw_anti_censorship_page(const PageBody& body);

}  // namespace orbelin::tui::settings
