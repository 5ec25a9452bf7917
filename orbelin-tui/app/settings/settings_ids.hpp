// Action ids of the items on the Settings page and its sub-pages. The ids of
// a toggle's check box and of its "Info" button are separate items; the kill
// switch has its pair the other way round from the other toggles.
#pragma once

#include "orbelin-tui/app/focus/action_ids.hpp"

namespace orbelin::app::settings_ids {

// The Settings root page.
inline constexpr ActionId zemra_link = 64;
inline constexpr ActionId multihop_link = 65;
inline constexpr ActionId vpn_link = 66;
inline constexpr ActionId split_tunneling_link = 67;
inline constexpr ActionId api_access_link = 68;
inline constexpr ActionId quit = 69;

// The Multihop page.
inline constexpr ActionId multihop_toggle = 80;

// The ZEMRA page.
inline constexpr ActionId zemra_toggle = 96;
inline constexpr ActionId zemra_direct_only = 97;
inline constexpr ActionId zemra_previous_help = 98;
inline constexpr ActionId zemra_next_help = 99;

// The VPN page: toggles, links, the IP version choices and the MTU field.
inline constexpr ActionId local_network_sharing = 112;
inline constexpr ActionId dns_content_blockers_link = 113;
inline constexpr ActionId custom_dns_link = 114;
inline constexpr ActionId in_tunnel_ipv6 = 115;
inline constexpr ActionId kill_switch_info = 116;
inline constexpr ActionId lockdown_mode = 117;
inline constexpr ActionId anti_censorship_link = 118;
inline constexpr ActionId quantum_resistant = 119;
inline constexpr ActionId device_ip_version_info = 120;
inline constexpr ActionId mtu_field = 121;
inline constexpr ActionId server_ip_override_link = 122;
inline constexpr ActionId auto_connect = 123;
inline constexpr ActionId local_network_sharing_info = 127;
inline constexpr ActionId in_tunnel_ipv6_info = 128;
inline constexpr ActionId kill_switch = 129;
inline constexpr ActionId lockdown_mode_info = 130;
inline constexpr ActionId quantum_resistant_info = 131;
inline constexpr ActionId ip_version_automatic = 132;
inline constexpr ActionId ip_version_ipv4 = 133;
inline constexpr ActionId ip_version_ipv6 = 134;

// The Split tunneling page; process row i has the "Remove" button
// first_remove_pid + i for i below remove_pid_count.
inline constexpr ActionId split_tunnel_status = 124;
inline constexpr ActionId add_pid = 126;
inline constexpr ActionId first_remove_pid = 258;
inline constexpr ActionId remove_pid_count = 32;

}  // namespace orbelin::app::settings_ids
