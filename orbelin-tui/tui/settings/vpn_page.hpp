// The VPN settings page: sixteen one-line rows of toggles, links, the device IP version
// choices, the MTU field and its valid range.
#pragma once

#include <string_view>

#include "orbelin-tui/app/focus/focus_grid.hpp"
#include "orbelin-tui/app/frame/page_bodies.hpp"
#include "orbelin-tui/tui/widgets/palette.hpp"
#include "platform/tui/buffer.hpp"
#include "platform/tui/rect.hpp"

namespace orbelin::tui::settings {

// Background of the MTU field.
inline constexpr toolkit::Color mtu_field_background = toolkit::Color::indexed(232);

// Draws the page into `body.area` and registers its items. First, unless the MTU field is
// focused, the MTU entry is set to the daemon's MTU, so an edit left unsubmitted gives way
// to the held value once the field loses the focus.
void draw_vpn_page(const PageBody& body);

// The MTU field at the right end of `area` with "MTU" at its left: "[text]" on background
// 232, with a cursor while focused, or the dark grey placeholder while the text is empty.
// Registered with `id` as a text field.
void render_mtu_row(toolkit::Buffer& buffer, toolkit::Rect area, std::string_view label,
                    std::string_view text, std::string_view placeholder, app::ActionId id,
                    Focus focus, app::FocusGrid& grid);

}  // namespace orbelin::tui::settings
