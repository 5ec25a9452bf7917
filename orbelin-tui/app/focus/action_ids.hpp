// Action ids of the frame's own items. An action id names a focusable item, is the
// focus when that item is focused, the target of a click on it and the action it runs.
#pragma once

#include <cstdint>

namespace orbelin::app {

using ActionId = std::uint32_t;

// The tab headers Status, Account, Settings and Logs are ids 0 to 3, the tab's number.
inline constexpr ActionId tab_status_id = 0;
inline constexpr ActionId tab_account_id = 1;
inline constexpr ActionId tab_settings_id = 2;
inline constexpr ActionId tab_logs_id = 3;
// The back button "<" of a sub-page.
inline constexpr ActionId back_id = 245;
// The quit button "[x]" on the frame's top border.
inline constexpr ActionId quit_id = 247;

[[nodiscard]] constexpr bool is_tab_header(ActionId id) noexcept { return id <= tab_logs_id; }

}  // namespace orbelin::app
