// The Server IP overrides page: each override's relay with its in-addresses, "Add
// override…" and "Clear all".
#pragma once

#include "orbelin-tui/app/frame/page_bodies.hpp"

namespace orbelin::tui::settings {

// The help, then per override its hostname ("Remove" for the first 32) and its IPv4 and
// IPv6 lines ("—" for an address not set), a blank row between overrides, and the button row.
// The override rows form one focus section.
void draw_overrides_page(const PageBody& body);

}  // namespace orbelin::tui::settings
