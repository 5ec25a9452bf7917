// The Settings root page and its ZEMRA, Multihop and Split tunneling sub-pages, and the
// one table of every settings page's drawer. The pages only read the application state;
// the actions of their items are settings_actions'.
#pragma once

#include <optional>
#include <string_view>

#include "orbelin-tui/app/frame/page_bodies.hpp"
#include "tunnel-types/tunnel_state.hpp"
#include "types/settings.hpp"

namespace orbelin::tui::settings {

// Puts the drawers of the Settings page and of all its sub-pages into `pages`.
void register_settings_pages(PageDrawers& pages);

// Settings are held and ZEMRA is enabled.
[[nodiscard]] bool zemra_on(const std::optional<types::Settings>& settings) noexcept;
// ZEMRA may not pick a multihop entry; off without settings.
[[nodiscard]] bool zemra_direct_only(const std::optional<types::Settings>& settings) noexcept;

// No tunnel state is known or the tunnel is disconnected: quitting needs no disconnect.
[[nodiscard]] bool tunnel_down(const std::optional<tunnel::TunnelState>& tunnel_state) noexcept;

// "Quit" while the tunnel is down (tunnel_down), else "Disconnect & quit".
[[nodiscard]] std::string_view quit_label(
    const std::optional<tunnel::TunnelState>& tunnel_state) noexcept;

// The Settings root: links to ZEMRA (with its state), Multihop (with its state), VPN
// settings, Split tunneling and API access, the app info and the quit button.
void draw_settings_root(const PageBody& body);
// ZEMRA: its help one page at a time with the pager, the status and "Direct only".
void draw_zemra_page(const PageBody& body);
// Multihop: its help and the status.
void draw_multihop_page(const PageBody& body);
// Split tunneling: its header, the status, the excluded processes and "Add PID".
void draw_split_tunneling_page(const PageBody& body);

}  // namespace orbelin::tui::settings
