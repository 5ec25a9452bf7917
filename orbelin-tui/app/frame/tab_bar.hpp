// The frame's top rows: the tab bar and, on sub-pages, the back button and breadcrumb.
#pragma once

#include <vector>

#include "orbelin-tui/app/focus/focus_grid.hpp"
#include "orbelin-tui/app/state/page.hpp"
#include "orbelin-tui/tui/widgets/palette.hpp"
#include "platform/tui/buffer.hpp"
#include "platform/tui/rect.hpp"

namespace orbelin::tui {

// "[Status]", "[Account]", "[Settings]", "[Logs]" centred in `row`, a space on each side of
// each label and "•" between neighbours. The tab holding `current` is underlined and the
// focused tab yellow. Registers the labels' cells as tab headers 0 to 3 in one focus row,
// then begins a new row.
void draw_tab_bar(toolkit::Buffer& buffer, toolkit::Rect row, app::Page current, Focus focus,
                  app::FocusGrid& grid);

// The page names from the tab's root page down to `page`: for example Settings, VPN,
// DNS content blockers.
[[nodiscard]] std::vector<app::Page> breadcrumb(app::Page page);

// The back button "[<]" (yellow when focused, registered as the back item in a row of its
// own) in the first 3 columns of `row`, and the breadcrumb of `page` centred in the rest
// after one column of gap, its last name underlined.
void draw_sub_page_header(toolkit::Buffer& buffer, toolkit::Rect row, app::Page page, Focus focus,
                          app::FocusGrid& grid);

}  // namespace orbelin::tui
