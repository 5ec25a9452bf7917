// The action ids the dispatcher handles itself and the ranges it hands on to
// the pages that own them.
#pragma once

#include "orbelin-tui/app/focus/action_ids.hpp"

namespace orbelin::app {

// The status page's buttons.
inline constexpr ActionId status_details_id = 16;
inline constexpr ActionId status_switch_location_id = 17;
inline constexpr ActionId status_reconnect_id = 18;
inline constexpr ActionId status_main_button_id = 19;

// The Account page's buttons, the Devices page's key rotation and its "Remove" buttons:
// other device i (0 to 15) is devices_first_remove_id + i.
inline constexpr ActionId account_manage_devices_id = 32;
inline constexpr ActionId account_show_number_id = 33;
inline constexpr ActionId account_buy_credit_id = 34;
inline constexpr ActionId account_redeem_voucher_id = 35;
inline constexpr ActionId account_log_out_id = 36;
inline constexpr ActionId account_log_in_id = 37;
inline constexpr ActionId devices_rotate_key_id = 38;
inline constexpr ActionId devices_first_remove_id = 39;
inline constexpr ActionId devices_remove_count = 16;

// The dialog buttons.
inline constexpr ActionId dialog_cancel_id = 240;
inline constexpr ActionId dialog_confirm_id = 241;
inline constexpr ActionId dialog_dismiss_id = 242;

// The text-input modal's own items; field n of the open modal is modal_first_field_id + n.
inline constexpr ActionId modal_cancel_id = 243;
inline constexpr ActionId modal_submit_id = 244;
inline constexpr ActionId modal_input_id = 246;
inline constexpr ActionId modal_first_field_id = 248;
inline constexpr ActionId modal_last_field_id = 255;

/// The status page's four buttons, 16 to 19.
[[nodiscard]] constexpr bool is_status_action(ActionId id) noexcept {
  return id >= status_details_id && id <= status_main_button_id;
}

/// The select-location page: filter field, filter link and side tabs
/// (0x1000..0x1003), tree rows (0x1100..0x16FF), recent locations (0x1700..0x190F).
[[nodiscard]] constexpr bool is_select_location_action(ActionId id) noexcept {
  return (id >= 0x1000 && id < 0x1004) || (id >= 0x1100 && id < 0x1910);
}

/// The Filter page: ownership choices and "all providers" (0x2000..0x2003),
/// the provider boxes (0x2010..0x204F).
[[nodiscard]] constexpr bool is_filter_action(ActionId id) noexcept {
  return (id >= 0x2000 && id <= 0x2003) || (id >= 0x2010 && id <= 0x204F);
}

/// The account page (32..38) and the devices page's "Remove" buttons (39..54).
[[nodiscard]] constexpr bool is_account_action(ActionId id) noexcept {
  return id >= account_manage_devices_id && id < devices_first_remove_id + devices_remove_count;
}

/// The settings root and its sub-pages: 64..69, 80, 96..99, 112..134 and
/// 144..321. The dialog and modal ids inside the last range are never settings.
[[nodiscard]] constexpr bool is_settings_action(ActionId id) noexcept {
  if (id >= dialog_cancel_id && id <= modal_last_field_id) return false;
  return (id >= 64 && id <= 69) || id == 80 || (id >= 96 && id <= 99) || (id >= 112 && id <= 134) ||
         (id >= 144 && id <= 321);
}

}  // namespace orbelin::app
