// Every action id the program gives out, by page: the single ids the dispatcher handles
// itself and the ranges it hands on to the pages that own them. Pages take their ids
// from here by name.
#pragma once

#include <cstdint>  // std::uint32_t

#include "orbelin-tui/app/focus/action_ids.hpp"

namespace orbelin::app {

/// A run of action ids, both ends included.
struct ActionRange {
  ActionId first;
  ActionId last;

  [[nodiscard]] constexpr bool contains(ActionId id) const noexcept { return id >= first && id <= last; }
  /// How many ids the range holds.
  [[nodiscard]] constexpr std::uint32_t size() const noexcept { return last - first + 1; }
  /// The id of entry `index`; callers keep `index` below size().
  [[nodiscard]] constexpr ActionId at(std::uint32_t index) const noexcept { return first + index; }
};

// The status page's buttons.
inline constexpr ActionId status_details_id = 16;
inline constexpr ActionId status_switch_location_id = 17;
inline constexpr ActionId status_reconnect_id = 18;
inline constexpr ActionId status_main_button_id = 19;
inline constexpr ActionRange status_buttons{status_details_id, status_main_button_id};

// The account page's items and the devices page's "Remove" buttons: other device i (at most
// 16 of them) is device_remove_buttons.at(i).
inline constexpr ActionId account_manage_devices_id = 32;
inline constexpr ActionId account_show_number_id = 33;
inline constexpr ActionId account_buy_credit_id = 34;
inline constexpr ActionId account_redeem_voucher_id = 35;
inline constexpr ActionId account_log_out_id = 36;
inline constexpr ActionId account_log_in_id = 37;
inline constexpr ActionId devices_rotate_key_id = 38;
inline constexpr ActionRange account_items{account_manage_devices_id, devices_rotate_key_id};
inline constexpr ActionRange device_remove_buttons{39, 54};

// The dialog buttons.
inline constexpr ActionId dialog_cancel_id = 240;
inline constexpr ActionId dialog_confirm_id = 241;
inline constexpr ActionId dialog_dismiss_id = 242;

// The text-input modal's own items; field n of the open modal is modal_fields.at(n).
inline constexpr ActionId modal_cancel_id = 243;
inline constexpr ActionId modal_submit_id = 244;
inline constexpr ActionId modal_input_id = 246;
inline constexpr ActionRange modal_fields{248, 255};
inline constexpr ActionId modal_first_field_id = modal_fields.first;
inline constexpr ActionId modal_last_field_id = modal_fields.last;

// The items of the Settings page and its sub-pages. A toggle's check box and its "Info"
// button are separate items; the kill switch has its pair the other way round from the
// other toggles.
namespace settings_ids {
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
// The Split tunneling page; excluded process i has the "Remove" button remove_pid.at(i).
inline constexpr ActionId split_tunnel_status = 124;
inline constexpr ActionId add_pid = 126;
inline constexpr ActionRange remove_pid{258, 289};
// The DNS content blockers page: blocker k (Ads, Trackers, Malware, Adult content,
// Gambling, Social media) is dns_blockers.at(k).
inline constexpr ActionRange dns_blockers{144, 149};
// The Custom DNS page; server i has its "Remove" and "Edit" buttons at index i.
inline constexpr ActionId custom_dns_toggle = 150;
inline constexpr ActionId add_custom_dns = 151;
inline constexpr ActionRange remove_custom_dns{162, 177};
inline constexpr ActionRange edit_custom_dns{178, 193};
// The Anti-censorship page: one "Select" per mode, in the order the page lists them, and
// the port's "Edit".
inline constexpr ActionId select_off = 152;
inline constexpr ActionId select_auto = 153;
inline constexpr ActionId select_udp2tcp = 154;
inline constexpr ActionId select_shadowsocks = 155;
inline constexpr ActionId select_wireguard_port = 156;
inline constexpr ActionId select_quic = 157;
inline constexpr ActionId select_lwo = 158;
inline constexpr ActionId edit_port = 159;
// The API access page: method n has its check box and its "Use" at index n.
inline constexpr ActionRange toggle_access_method{194, 209};
inline constexpr ActionRange use_access_method{210, 225};
// The Server IP overrides page; override i has the "Remove" button remove_override.at(i).
inline constexpr ActionId add_override = 160;
inline constexpr ActionId clear_overrides = 161;
inline constexpr ActionRange remove_override{290, 321};
}  // namespace settings_ids

// The settings root and its sub-pages. The dialog and modal ids lie inside the lists'
// range and are never settings.
inline constexpr ActionRange settings_root_items{settings_ids::zemra_link, settings_ids::quit};
inline constexpr ActionRange zemra_items{settings_ids::zemra_toggle, settings_ids::zemra_next_help};
// The VPN page's rows (112..123, 127..134) and the Split tunneling page's (124, 126).
inline constexpr ActionRange vpn_and_split_tunnel_items{112, 134};
// DNS content blockers, custom DNS, anti-censorship and server IP override buttons.
inline constexpr ActionRange dns_and_override_items{settings_ids::dns_blockers.first,
                                                    settings_ids::clear_overrides};
// The per-entry buttons of the settings lists: DNS servers, access methods, excluded
// processes and server IP overrides.
inline constexpr ActionRange settings_list_items{settings_ids::remove_custom_dns.first,
                                                 settings_ids::remove_override.last};

// The Select location page: its own items, the tree's rows, their expanders and the
// recent locations.
namespace location_page_ids {
inline constexpr ActionId filter_field = 0x1000;
inline constexpr ActionId filter_button = 0x1001;
inline constexpr ActionId entry_tab = 0x1002;
inline constexpr ActionId exit_tab = 0x1003;
inline constexpr ActionRange own_items{filter_field, exit_tab};
// Row or expander i of a kind is range.at(i); a row past its range's size has no id.
inline constexpr ActionRange country_rows{0x1100, 0x11FF};
inline constexpr ActionRange city_rows{0x1200, 0x12FF};
inline constexpr ActionRange relay_rows{0x1300, 0x16FF};
inline constexpr ActionRange country_expanders{0x1700, 0x17FF};
inline constexpr ActionRange city_expanders{0x1800, 0x18FF};
// Recent label i is recents.at(i).
inline constexpr ActionRange recents{0x1900, 0x190F};
inline constexpr ActionId first_recent = recents.first;
// Every row of the location list: countries, cities and relays.
inline constexpr ActionRange tree_rows{country_rows.first, relay_rows.last};
}  // namespace location_page_ids

// The Filter page's rows.
namespace filter_action {
inline constexpr ActionId ownership_any = 0x2000;
inline constexpr ActionId ownership_owned = 0x2001;
inline constexpr ActionId ownership_rented = 0x2002;
inline constexpr ActionId all_providers = 0x2003;
inline constexpr ActionRange choices{ownership_any, all_providers};
// Provider i of the known providers is providers.at(i).
inline constexpr ActionRange providers{0x2010, 0x204F};
inline constexpr ActionId first_provider = providers.first;
inline constexpr ActionId last = providers.last;
}  // namespace filter_action

/// The status page's four buttons.
[[nodiscard]] constexpr bool is_status_action(ActionId id) noexcept { return status_buttons.contains(id); }

/// The select-location page: its own items, tree rows, expanders and recent locations.
[[nodiscard]] constexpr bool is_select_location_action(ActionId id) noexcept {
  using namespace location_page_ids;
  return own_items.contains(id) || (id >= country_rows.first && id <= recents.last);
}

/// The Filter page: ownership choices, "all providers" and the provider boxes.
[[nodiscard]] constexpr bool is_filter_action(ActionId id) noexcept {
  return filter_action::choices.contains(id) || filter_action::providers.contains(id);
}

/// The account page and the devices page's "Remove" buttons.
[[nodiscard]] constexpr bool is_account_action(ActionId id) noexcept {
  return account_items.contains(id) || device_remove_buttons.contains(id);
}

/// The settings root and its sub-pages.
[[nodiscard]] constexpr bool is_settings_action(ActionId id) noexcept {
  if (id >= dialog_cancel_id && id <= modal_fields.last) return false;
  return settings_root_items.contains(id) || id == settings_ids::multihop_toggle ||
         zemra_items.contains(id) || vpn_and_split_tunnel_items.contains(id) ||
         dns_and_override_items.contains(id) || settings_list_items.contains(id);
}

}  // namespace orbelin::app
