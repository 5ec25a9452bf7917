/*
 * Draws the Logs page as a titled block, the entries through a word-wrapping paragraph, and a
 * scrollbar on the right border. KeptLogRows keeps the wrapped rows of entries rendered in earlier
 * frames. Each frame it is updated with the ring and the inner width, reports the total row count,
 * and returns just a window of lines near the scroll position. The count and height are written
 * into the LogsView before its offset is read.
 */
#include "orbelin-tui/app/logs_page/logs_page.hpp"

#include <algorithm>  // std::min
#include <cstddef>    // std::size_t
#include <cstdint>    // std::uint16_t
#include <utility>    // std::move
#include <vector>     // std::vector

#include "orbelin-tui/app/logs_page/kept_log_rows.hpp"
#include "orbelin-tui/app/logs_page/log_lines.hpp"
#include "orbelin-tui/tui/widgets/scrollbar.hpp"
#include "platform/tui/block.hpp"
#include "platform/tui/paragraph.hpp"
#include "platform/tui/text.hpp"

namespace orbelin::app {

void draw_logs_page(toolkit::Buffer& buffer, toolkit::Rect area, const LogRing& logs, LogsView& view,
                    KeptLogRows& kept) {
  toolkit::Block{.title = toolkit::Line("Logs")}.render(area, buffer);
  const toolkit::Rect inner = toolkit::Block::inner(area);

  // Only the entries that hold the rows on screen are wrapped and drawn; the rows above the
  // first of them are scrolled away.
  toolkit::Paragraph text{.wrap = toolkit::Wrap{.trim = false}};
  std::size_t total = 0;
  if (logs.empty()) {
    kept.clear();
    text.lines.emplace_back(kNoLogEntries);
    total = text.line_count(inner.width);
  } else {
    kept.update(logs, inner.width);
    total = kept.total_rows();
  }
  // The count is clamped to fit the 16-bit field, so a one-column page with more rows than that
  // stores 0xFFFF.
  view.total_lines = static_cast<std::uint16_t>(std::min<std::size_t>(total, 0xFFFF));
  view.viewport_rows = inner.height;
  // This is read after total_lines and viewport_rows are updated, so a following view lands on
  // this frame's last page.
  const std::uint16_t scroll = view.effective_offset();
  if (logs.empty()) {
    text.scroll = scroll;
  } else {
    KeptLogRows::Window window = kept.window(scroll, inner.height);
    text.lines = std::move(window.lines);
    text.scroll = static_cast<std::uint16_t>(window.rows_above);  // at most `scroll`
  }
  text.render(inner, buffer);

  // The bar needs a row between the corners, which takes a height of at least 3, and a column for
  // itself. It is drawn only when the rows overflow the viewport.
  if (area.height >= 3 && area.width != 0 && view.total_lines > view.viewport_rows) {
    // On the right border, between the corners.
    const toolkit::Rect bar{toolkit::saturating_sub(area.right(), 1), toolkit::saturating_add(area.y, 1), 1,
                            static_cast<std::uint16_t>(area.height - 2)};
    tui::render_scrollbar(buffer, bar, view.total_lines, scroll, view.viewport_rows);
  }
}

void draw_logs_page(const tui::PageBody& body) {
  draw_logs_page(body.buffer, body.area, body.app.logs, body.app.logs_view, body.app.logs_rows);
}

void register_logs_page(tui::PageDrawers& pages) {
  pages.add(Page::Logs, [](const tui::PageBody& body) { draw_logs_page(body); });
}

}  // namespace orbelin::app
