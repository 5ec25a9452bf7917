#include "orbelin-tui/app/logs_page/logs_page.hpp"

#include <algorithm>  // std::min
#include <cstddef>    // std::size_t
#include <cstdint>    // std::uint16_t
#include <utility>    // std::move
#include <vector>     // std::vector

#include "orbelin-tui/app/logs_page/log_lines.hpp"
#include "orbelin-tui/tui/widgets/scrollbar.hpp"
#include "platform/tui/block.hpp"
#include "platform/tui/paragraph.hpp"
#include "platform/tui/text.hpp"

namespace orbelin::app {

void draw_logs_page(toolkit::Buffer& buffer, toolkit::Rect area, const LogRing& logs, LogsView& view) {
  toolkit::Block{.title = toolkit::Line("Logs")}.render(area, buffer);
  const toolkit::Rect inner = toolkit::Block::inner(area);

  toolkit::Paragraph text{.wrap = toolkit::Wrap{.trim = false}};
  if (logs.empty()) {
    text.lines.emplace_back(kNoLogEntries);
  } else {
    text.lines.reserve(logs.size());
    log_entry_lines(logs, text.lines);
  }

  view.total_lines = static_cast<std::uint16_t>(std::min<std::size_t>(text.line_count(inner.width), 0xFFFF));
  view.viewport_rows = inner.height;
  text.scroll = view.effective_offset();
  text.render(inner, buffer);

  if (area.height >= 3 && area.width != 0 && view.total_lines > view.viewport_rows) {
    // On the right border, between the corners.
    const toolkit::Rect bar{toolkit::saturating_sub(area.right(), 1), toolkit::saturating_add(area.y, 1), 1,
                            static_cast<std::uint16_t>(area.height - 2)};
    tui::render_scrollbar(buffer, bar, view.total_lines, text.scroll, view.viewport_rows);
  }
}

void draw_logs_page(const tui::PageBody& body) {
  draw_logs_page(body.buffer, body.area, body.app.logs, body.app.logs_view);
}

void register_logs_page(tui::PageDrawers& pages) {
  pages.add(Page::Logs, [](const tui::PageBody& body) { draw_logs_page(body); });
}

}  // namespace orbelin::app
