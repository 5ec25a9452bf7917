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

// The settings root and its sub-pages. The dialog and modal ids lie inside the lists'
// range and are never settings.
inline constexpr ActionRange settings_root_items{64, 69};
inline constexpr ActionId multihop_switch_id = 80;
inline constexpr ActionRange zemra_items{96, 99};
// The VPN page's rows (112..123, 127..134) and the Split tunneling page's (124, 126).
inline constexpr ActionRange vpn_and_split_tunnel_items{112, 134};
// DNS content blockers, custom DNS, anti-censorship and server IP override buttons.
inline constexpr ActionRange dns_and_override_items{144, 161};
// The per-entry buttons of the settings lists: DNS servers, access methods, excluded
// processes and server IP overrides.
inline constexpr ActionRange settings_list_items{162, 321};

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
  return settings_root_items.contains(id) || id == multihop_switch_id || zemra_items.contains(id) ||
         vpn_and_split_tunnel_items.contains(id) || dns_and_override_items.contains(id) ||
         settings_list_items.contains(id);
}

}  // namespace orbelin::app
