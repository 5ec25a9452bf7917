/*
 * Draws the top rows of the frame and registers their clickable cells in the focus grid, in
 * drawing order. draw_tab_bar centres the bracketed tab titles, styles the focused and the holding
 * tab, and pushes each label as a tab header before closing the row. breadcrumb walks up parent_of
 * links and then reverses. draw_sub_page_header puts the back button in a focus row of its own,
 * then renders the breadcrumb.
 */
#include "orbelin-tui/app/frame/tab_bar.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "orbelin-tui/app/focus/action_ids.hpp"
#include "orbelin-tui/tui/widgets/button.hpp"
#include "platform/tui/layout.hpp"
#include "platform/tui/paragraph.hpp"

namespace orbelin::tui {
namespace {

using app::Page;
using toolkit::Rect;

constexpr auto underlined = toolkit::add_modifier(toolkit::Modifier::underlined);

// Only sub-pages nested under another sub-page have a parent here. Every other page gives nullopt,
// which ends breadcrumb's walk.
std::optional<Page> parent_of(Page page) noexcept {
  switch (page) {
    case Page::DnsContentBlockers:
    case Page::CustomDns:
    case Page::AntiCensorship:
    case Page::ServerIpOverrides:
      return Page::Vpn;
    case Page::Filter:
      return Page::SelectLocation;
    default:
      return std::nullopt;
  }
}

}  // namespace

void draw_tab_bar(toolkit::Buffer& buffer, Rect row, Page current, Focus focus,
                  app::FocusGrid& grid) {
  std::array<std::string, app::kTabCount> labels;
  // The width is one separator between each pair of tabs, plus each label and its two padding
  // spaces. The four titles give 8+9+10+6 = 33, plus 8 padding and 3 separators, 44 in all.
  std::size_t bar_width = app::kTabCount - 1;  // the separators
  for (app::Tab tab = 0; tab < app::kTabCount; ++tab) {
    labels[tab] = bracketed(app::title(app::root_page_of(tab)));
    bar_width += labels[tab].size() + 2;  // ASCII titles: bytes are columns
  }
  // A row narrower than the bar leaves free at 0, so the bar starts at row.x and runs off the
  // right.
  const auto free = row.width > bar_width ? row.width - bar_width : 0;
  std::size_t x = row.x + free / 2;
  const app::Tab holder = app::tab(current);
  for (app::Tab tab = 0; tab < app::kTabCount; ++tab) {
    if (tab > 0) {
      // "•" takes several UTF-8 bytes but one column, so x advances by 1 here, not by its size.
      buffer.set_string(static_cast<std::uint16_t>(std::min<std::size_t>(x, 0xFFFF)), row.y, "•");
      ++x;
    }
    const auto label_x = static_cast<std::uint16_t>(std::min<std::size_t>(x + 1, 0xFFFF));
    // The tab index is used directly as the action id of its header.
    toolkit::Style style = focus_style(is_focused(focus, tab));
    // patch keeps the focus colour and adds the underline, so a tab can be both.
    if (tab == holder) style = style.patch(underlined);
    buffer.set_string(label_x, row.y, labels[tab], style);
    // The rectangle covers the label only, not its padding spaces, so clicks on the padding miss.
    grid.push_item({tab, Rect{label_x, row.y, static_cast<std::uint16_t>(labels[tab].size()), 1},
                    app::FocusKind::TabHeader});
    x += labels[tab].size() + 2;
  }
  // Opened after all four labels, so the tabs share one focus row.
  grid.begin_row();
}

std::vector<Page> breadcrumb(Page page) {
  std::vector<Page> chain;
  // Pushes the page itself, then each parent in turn.
  for (std::optional<Page> p = page; p; p = parent_of(*p)) chain.push_back(*p);
  // The tab's root page goes last before the reversal. Example: Filter gives Filter,
  // SelectLocation, Status, reversed to Status, SelectLocation, Filter.
  chain.push_back(app::root_page_of(app::tab(page)));
  std::reverse(chain.begin(), chain.end());
  return chain;
}

void draw_sub_page_header(toolkit::Buffer& buffer, Rect row, Page page, Focus focus,
                          app::FocusGrid& grid) {
  // Three columns for "[<]", one column of gap, and the rest for the breadcrumb.
  const auto cells = toolkit::split(row, toolkit::Direction::horizontal,
                                    {toolkit::Constraint::length(3), toolkit::Constraint::length(1),
                                     toolkit::Constraint::min(0)});
  buffer.set_string(cells[0].x, cells[0].y, bracketed("<"),
                    focus_style(is_focused(focus, app::back_id)), cells[0].width);
  grid.push_item({app::back_id, cells[0], app::FocusKind::Back});
  // Opened right after the back item, so it is alone in its focus row.
  grid.begin_row();

  const std::vector<Page> names = breadcrumb(page);
  std::vector<toolkit::Span> spans;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) spans.push_back({" > ", {}});
    const bool last = i + 1 == names.size();
    spans.push_back({std::string(app::title(names[i])), last ? underlined : toolkit::Style{}});
  }
  // Example: a 30-cell row leaves 26 cells from x 4. "Account > Devices" is 17 wide, so it starts
  // at 4 + 9/2 = 8.
  toolkit::Paragraph{.lines = {toolkit::Line(std::move(spans))},
                     .alignment = toolkit::Alignment::center}
      .render(cells[2], buffer);
}

}  // namespace orbelin::tui
