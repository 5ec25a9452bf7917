// The Account tab's two pages: the Account page (the device, the account number, paid
// until and the account buttons 32 to 37) and the Devices page (this device, key rotation
// 38 and the account's other devices with their "Remove" buttons 39 to 54).
#pragma once

#include <string>       // std::string
#include <string_view>  // std::string_view

#include "orbelin-tui/app/frame/page_bodies.hpp"

namespace orbelin::tui::account {

/// "**** **** **** ****" while hidden; shown, the number with a space before every fourth
/// character: "1234 5678 9012 3456", "1234 5678 90".
[[nodiscard]] std::string account_number_as_shown(std::string_view number, bool shown);

/// Draws the Account page into `body.area`: the not-logged-in text and "Log in", or the
/// logged-in rows with "Log out" on the bottom line.
void draw(const PageBody& body);

/// Draws the Devices page into `body.area`: the header lines, "Rotate WireGuard key" while
/// logged in, and up to 16 other devices with their "Remove" buttons.
void draw_devices(const PageBody& body);

/// Makes draw and draw_devices the Account and Devices pages' drawers.
void register_account_pages(PageDrawers& pages);

}  // namespace orbelin::tui::account
