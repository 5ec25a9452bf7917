/*
 * Draws one frame into a buffer and registers every focusable item into the caller's FocusGrid in
 * drawing order, with begin_row separating rows. The quit button, tab bar, optional sub-page
 * header, footer hints and page body are drawn in that order. An open modal or dialog then clears
 * the grid before drawing, so only the topmost layer's items stay focusable. Finally the hover
 * highlight is painted from the final grid. frame_box sizes and centres the frame for both the
 * normal and the too-small path.
 */
#include "orbelin-tui/app/frame/frame.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>

#include "orbelin-tui/app/frame/key_hints.hpp"
#include "orbelin-tui/app/frame/tab_bar.hpp"
#include "orbelin-tui/tui/widgets/palette.hpp"
#include "platform/tui/block.hpp"
#include "platform/tui/layout.hpp"
#include "platform/tui/paragraph.hpp"

namespace orbelin::tui {
namespace {

using toolkit::Constraint;
using toolkit::Rect;

// The message box is still capped and centred by frame_box, and nothing is registered in the grid.
// For a 45 x 100 terminal the box is 45 x 36 at y 32.
void draw_too_small(toolkit::Buffer& buffer, Rect area) {
  const Rect box = frame_box(area);
  toolkit::Block{}.render(box, buffer);
  const std::string wanted = fmt::format("{} cols x {} rows", min_frame_width, min_frame_height);
  const std::string current = fmt::format("Currently {} x {}", area.width, area.height);
  toolkit::Paragraph{
      .lines = {"Terminal too small", "", "Please resize to at least", toolkit::Line(wanted), "",
                toolkit::Line(current), "", "Press q to quit"},
      .alignment = toolkit::Alignment::center,
  }
      .render(toolkit::Block::inner(box), buffer);
}

// "[x]" on the top border, in the three cells that end just left of the top-right corner.
void draw_quit_button(toolkit::Buffer& buffer, Rect box, Focus focus, app::FocusGrid& grid) {
  // Five cells is the least that fits two corners around the three-cell "[x]".
  if (box.width < 5 || box.height < 1) return;
  // For the 80 x 40 box at x 15, width 50, right() is 65, so the button covers columns 61..63.
  const Rect button{static_cast<std::uint16_t>(box.right() - 4), box.y, 3, 1};
  const toolkit::Color color = is_focused(focus, app::quit_id) ? focus_color : popup_border_color;
  buffer.set_string(button.x, button.y, "[x]", toolkit::fg(color));
  grid.push_item({app::quit_id, button, app::FocusKind::Quit});
  // Starting a new row here keeps the tab headers out of the quit item's row.
  grid.begin_row();
}

// The inner rows of the frame box. header is set only when a header row was reserved.
struct InnerRows {
  Rect tab_bar;
  std::optional<Rect> header;
  Rect content_row;
  Rect footer;
};

// Without a header the rows are: tab bar, spacer, content, spacer, and a two-row footer. For a 48
// x 34 inside at y 3, this puts the content at y 5, 29 rows tall. The header variant inserts one
// row after the tab bar, moving the content to y 6 with 28 rows.
InnerRows split_inner(Rect inner, bool with_header) {
  if (!with_header) {
    const auto rows =
        toolkit::split(inner, toolkit::Direction::vertical,
                       {Constraint::length(1), Constraint::length(1), Constraint::min(1),
                        Constraint::length(1), Constraint::length(2)});
    return {rows[0], std::nullopt, rows[2], rows[4]};
  }
  const auto rows =
      toolkit::split(inner, toolkit::Direction::vertical,
                     {Constraint::length(1), Constraint::length(1), Constraint::length(1),
                      Constraint::min(1), Constraint::length(1), Constraint::length(2)});
  return {rows[0], rows[1], rows[3], rows[5]};
}

}  // namespace

// Each spare dimension is halved, rounding down, for centring. For 80 x 40 this gives x 15, y 2
// for the 50 x 36 box. saturating_add keeps the offsets from wrapping uint16.
Rect frame_box(Rect area) noexcept {
  const auto width = std::min(area.width, max_frame_width);
  const auto height = std::min(area.height, max_frame_height);
  return Rect{
      toolkit::saturating_add(area.x, static_cast<std::uint16_t>((area.width - width) / 2)),
      toolkit::saturating_add(area.y, static_cast<std::uint16_t>((area.height - height) / 2)),
      width, height};
}

void draw(const DrawContext& context, toolkit::Buffer& buffer, Rect area) {
  // Either dimension below the minimum draws only the message and registers nothing.
  if (area.width < min_frame_width || area.height < min_frame_height) {
    draw_too_small(buffer, area);
    return;
  }
  app::App& app = context.app;
  app::FocusGrid& grid = context.grid;
  const Rect box = frame_box(area);
  toolkit::Block{.title = toolkit::Line("orbelin-tui")}.render(box, buffer);
  draw_quit_button(buffer, box, app.focus, grid);

  const app::Page page = app.current_page();
  // The header row is reserved whenever any page is on the stack. It is filled only for non-root
  // pages, so a root page pushed on the stack leaves that row blank.
  const InnerRows rows = split_inner(toolkit::Block::inner(box), !app.page_stack.empty());
  draw_tab_bar(buffer, rows.tab_bar, page, app.focus, grid);
  if (rows.header && !is_root_page(page)) {
    draw_sub_page_header(buffer, *rows.header, page, app.focus, grid);
  }
  const HintSet hints = hint_set_for({.page = page,
                                      .focus = app.focus,
                                      .filter_empty = app.select_location.filter.empty(),
                                      .mtu_input_changed = context.mtu_input_changed});
  draw_key_hints(buffer, rows.footer, key_hints(hints));

  // The content area loses one column on each side when there is room. page_area then picks, per
  // page, between it and the full content row; the tests show the Logs page getting the full row,
  // one row taller.
  const Rect content_area =
      rows.content_row.width >= 3 ? rows.content_row.shrink(1, 0) : rows.content_row;
  // Tests pass their own drawers; normal runs use page_drawers().
  const PageDrawers& pages = context.pages ? *context.pages : page_drawers();
  // A page without a drawer gets no body.
  if (const PageDrawer& drawer = pages[page]) {
    drawer(PageBody{app, buffer, grid, page_area(page, content_area, rows.content_row),
                    rows.content_row});
  }

  if (context.modal) {
    // The modal's items replace everything below, so keys and hover reach only the modal.
    grid.clear();
    context.modal(buffer, area, grid);
  }
  if (context.dialog && context.dialog->is_open()) {
    // The grid is cleared even when draw_dialog is empty, so an open dialog always takes the focus
    // from the frame and modal.
    grid.clear();
    if (context.draw_dialog) context.draw_dialog(*context.dialog, app, buffer, area, grid);
    grid.begin_row();
  }
  // Painted last so the highlight covers overlays and uses the grid that survived them.
  if (app.pointer) highlight_hover(buffer, grid, *app.pointer);
}

void highlight_hover(toolkit::Buffer& buffer, const app::FocusGrid& grid,
                     app::PointerPosition pointer) {
  // pointer.first is the column and pointer.second the row.
  const auto hit = grid.hit_test(pointer.first, pointer.second);
  if (!hit) return;
  // Clipping to the buffer keeps the loops inside it even when an item's rectangle reaches past
  // the buffer.
  const Rect cells = hit->area.intersection(buffer.area());
  for (std::uint16_t y = cells.y; y < cells.bottom(); ++y) {
    for (std::uint16_t x = cells.x; x < cells.right(); ++x) {
      toolkit::Cell& cell = buffer.at(x, y);
      // Yellow backgrounds are left as they are. The FrameTest hover test draws yellow cells
      // inside a hovered item and expects them to survive.
      if (cell.bg != toolkit::Color::yellow) cell.bg = hover_background;
    }
  }
}

}  // namespace orbelin::tui
