// Action ids of the Select location page's own items; the tree rows and their
// expanders have theirs beside the tree.
#pragma once

#include "orbelin-tui/app/focus/action_ids.hpp"

namespace orbelin::app::location_page_ids {

inline constexpr ActionId filter_field = 0x1000;
inline constexpr ActionId filter_button = 0x1001;
inline constexpr ActionId entry_tab = 0x1002;
inline constexpr ActionId exit_tab = 0x1003;
/// Recent label i is first_recent + i.
inline constexpr ActionId first_recent = 0x1900;

}  // namespace orbelin::app::location_page_ids
