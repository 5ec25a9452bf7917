#include "orbelin-tui/app/logs_page/logs_page.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "orbelin-tui/app/logs_page/log_lines.hpp"
#include "orbelin-tui/tui/widgets/scrollbar.hpp"
#include "platform/tui/block.hpp"
#include "platform/tui/paragraph.hpp"
#include "platform/tui/snapshot.hpp"

namespace orbelin::app {
namespace {

using integration::LocalDateTime;
using integration::LogEntry;
using toolkit::Buffer;
using toolkit::Color;
using toolkit::Rect;

constexpr LocalDateTime kNoon{.unix_seconds = 12 * 3600, .nanosecond = 5'000'000, .utc_offset_seconds = 0};

LogEntry daemon(std::string text) { return LogEntry{LogEntry::Daemon{std::move(text), kNoon}}; }
LogEntry own(logging::Level level, std::string message) {
  return LogEntry{LogEntry::Tui{level, "app", std::move(message), kNoon}};
}

// The daemon prefix's colour on the text rows [first, last] of a page drawn at x = 0.
void colour_prefixes(Buffer& buffer, std::uint16_t first, std::uint16_t last) {
  for (std::uint16_t y = first; y <= last; ++y) buffer.set_style(Rect{1, y, 9, 1}, toolkit::fg(Color::magenta));
}

class LogsPage : public ::testing::Test {
 protected:
  // Draws the page into a buffer of exactly `area`, as the frame would.
  Buffer draw(Rect area) {
    Buffer buffer(area);
    FocusGrid grid;
    draw_logs_page(tui::PageBody{.app = app, .buffer = buffer, .grid = grid, .area = area, .content_row = area});
    EXPECT_TRUE(grid.rows().empty() && grid.click_regions().empty());  // nothing here takes the focus
    return buffer;
  }
  // Pushes "[daemon] line <n>" for n in [first, last].
  void push_lines(int first, int last) {
    for (int n = first; n <= last; ++n) app.logs.push(daemon("line " + std::to_string(n) + "\n"));
  }
  // What visible_rows gives when lines first to last show.
  static std::string rows_of(int first, int last) {
    std::string rows;
    for (int n = first; n <= last; ++n) rows += "[daemon] line " + std::to_string(n) + "|";
    return rows;
  }
  // Draws at 30 x 6 (four text rows) and returns the four rows' text, less the borders.
  std::string visible_rows() {
    const Buffer buffer = draw(Rect{0, 0, 30, 6});
    std::string rows;
    for (std::uint16_t y = 1; y <= 4; ++y) {
      std::string row;
      for (std::uint16_t x = 1; x <= 28; ++x) row += buffer.at(x, y).symbol();
      rows += row.substr(0, row.find_last_not_of(' ') + 1) + "|";
    }
    return rows;
  }

  App app;
};

TEST_F(LogsPage, AnEmptyRingSaysSo) {
  const Buffer expected = toolkit::buffer_from_rows({
      "┌Logs──────────────────────┐",
      "│No log entries yet.       │",
      "│                          │",
      "│                          │",
      "└──────────────────────────┘",
  });
  EXPECT_TRUE(toolkit::buffers_equal(draw(Rect{0, 0, 28, 5}), expected));
  EXPECT_EQ(app.logs_view.total_lines, 1);
  EXPECT_EQ(app.logs_view.viewport_rows, 3);
}

TEST_F(LogsPage, AFewLinesInTheirColoursWithoutAScrollbar) {
  app.logs.push(own(logging::Level::Info, "Connected"));
  app.logs.push(daemon("\x1b[32mup\x1b[0m\n"));
  app.logs.push(own(logging::Level::Warn, "Slow"));

  Buffer expected = toolkit::buffer_from_rows({
      "┌Logs────────────────────────────┐",
      "│12:00:00.005 INFO  app:         │",
      "│Connected                       │",
      "│[daemon] up                     │",
      "│12:00:00.005 WARN  app: Slow    │",
      "│                                │",
      "└────────────────────────────────┘",
  });
  expected.set_style(Rect{1, 1, 23, 1}, toolkit::fg(Color::green));
  expected.set_style(Rect{1, 2, 9, 1}, toolkit::fg(Color::green));
  colour_prefixes(expected, 3, 3);
  expected.set_style(Rect{10, 3, 2, 1}, toolkit::fg(Color::green));
  expected.set_style(Rect{1, 4, 28, 1}, toolkit::fg(Color::yellow));
  EXPECT_TRUE(toolkit::buffers_equal(draw(Rect{0, 0, 34, 7}), expected));
  // The first entry wraps at its word boundary: four rows of text in five.
  EXPECT_EQ(app.logs_view.total_lines, 4);
  EXPECT_EQ(app.logs_view.viewport_rows, 5);
}

TEST_F(LogsPage, MoreLinesThanFitFollowTheNewestWithAScrollbar) {
  push_lines(1, 12);
  Buffer expected = toolkit::buffer_from_rows({
      "┌Logs────────────────────────┐",
      "│[daemon] line 9             ║",
      "│[daemon] line 10            ║",
      "│[daemon] line 11            ║",
      "│[daemon] line 12            █",
      "└────────────────────────────┘",
  });
  colour_prefixes(expected, 1, 4);
  EXPECT_TRUE(toolkit::buffers_equal(draw(Rect{0, 0, 30, 6}), expected));
  EXPECT_EQ(app.logs_view.total_lines, 12);
  EXPECT_EQ(app.logs_view.viewport_rows, 4);
}

TEST_F(LogsPage, ScrolledToTheTopTheThumbMovesUp) {
  push_lines(1, 12);
  app.switch_tab(kLogsTab);
  draw(Rect{0, 0, 30, 6});
  scroll(app.logs_view, LogScroll::Top);

  Buffer expected = toolkit::buffer_from_rows({
      "┌Logs────────────────────────┐",
      "│[daemon] line 1             █",
      "│[daemon] line 2             ║",
      "│[daemon] line 3             ║",
      "│[daemon] line 4             ║",
      "└────────────────────────────┘",
  });
  colour_prefixes(expected, 1, 4);
  EXPECT_TRUE(toolkit::buffers_equal(draw(Rect{0, 0, 30, 6}), expected));
}

TEST_F(LogsPage, DrawsInsideAnOffsetArea) {
  push_lines(1, 4);
  Buffer buffer(Rect{0, 0, 24, 7});
  FocusGrid grid;
  const Rect area{3, 1, 20, 5};
  draw_logs_page(tui::PageBody{.app = app, .buffer = buffer, .grid = grid, .area = area, .content_row = area});
  Buffer expected = toolkit::buffer_from_rows({
      "                        ",
      "   ┌Logs──────────────┐ ",
      "   │[daemon] line 2   ║ ",
      "   │[daemon] line 3   █ ",
      "   │[daemon] line 4   █ ",
      "   └──────────────────┘ ",
      "                        ",
  });
  for (std::uint16_t y = 2; y <= 4; ++y) expected.set_style(Rect{4, y, 9, 1}, toolkit::fg(Color::magenta));
  EXPECT_TRUE(toolkit::buffers_equal(buffer, expected));
}

TEST_F(LogsPage, TooSmallAreasDrawWhatFitsAndNoScrollbar) {
  push_lines(1, 5);
  // Two rows: the borders only, no text rows and no room for a scrollbar.
  const Buffer flat = draw(Rect{0, 0, 20, 2});
  EXPECT_TRUE(
      toolkit::buffers_equal(flat, toolkit::buffer_from_rows({"┌Logs──────────────┐", "└──────────────────┘"})));
  EXPECT_EQ(app.logs_view.viewport_rows, 0);
  EXPECT_EQ(app.logs_view.total_lines, 5);
  // Zero width: nothing to wrap into, nothing drawn.
  EXPECT_TRUE(toolkit::buffers_equal(draw(Rect{0, 0, 0, 4}), Buffer(Rect{0, 0, 0, 4})));
  EXPECT_EQ(app.logs_view.total_lines, 0);
}

TEST_F(LogsPage, AFollowingViewShowsEachNewEntry) {
  push_lines(1, 6);
  EXPECT_EQ(visible_rows(), rows_of(3, 6));
  push_lines(7, 7);
  EXPECT_EQ(visible_rows(), rows_of(4, 7));
}

TEST_F(LogsPage, AScrolledViewStaysWhileEntriesArrive) {
  push_lines(1, 10);
  visible_rows();
  app.logs_view.manual = 1;
  app.logs_view.offset = 2;
  EXPECT_EQ(visible_rows(), rows_of(3, 6));
  push_lines(11, 20);
  EXPECT_EQ(visible_rows(), rows_of(3, 6));
}

TEST_F(LogsPage, AtTheRingsCapacityTheOldestEntryGoes) {
  push_lines(1, 2000);
  ASSERT_EQ(app.logs.size(), LogRing::kCapacity);
  EXPECT_EQ(visible_rows(), rows_of(1997, 2000));
  EXPECT_EQ(app.logs_view.total_lines, 2000);

  push_lines(2001, 2001);
  EXPECT_EQ(app.logs.size(), LogRing::kCapacity);
  EXPECT_EQ(app.logs[0], daemon("line 2\n"));
  EXPECT_EQ(app.logs[LogRing::kCapacity - 1], daemon("line 2001\n"));
  EXPECT_EQ(visible_rows(), rows_of(1998, 2001));
  EXPECT_EQ(app.logs_view.total_lines, 2000);

  // A scrolled view keeps its row, so the full ring's entries move up under it.
  app.logs_view.manual = 1;
  app.logs_view.offset = 0;
  EXPECT_EQ(visible_rows(), rows_of(2, 5));
  push_lines(2002, 2003);
  EXPECT_EQ(visible_rows(), rows_of(4, 7));
}

TEST_F(LogsPage, AnOffsetPastTheEndShowsTheLastRowsAndUpStartsThere) {
  push_lines(1, 6);
  app.switch_tab(kLogsTab);
  app.logs_view.manual = 1;
  app.logs_view.offset = 40;  // left from a longer text
  EXPECT_EQ(visible_rows(), rows_of(3, 6));
  scroll(app.logs_view, LogScroll::LineUp);
  EXPECT_EQ(app.logs_view.offset, 1);
  EXPECT_EQ(visible_rows(), rows_of(2, 5));
}

TEST_F(LogsPage, ReachingTheBottomFollowsAgain) {
  push_lines(1, 8);
  app.switch_tab(kLogsTab);
  visible_rows();
  scroll(app.logs_view, LogScroll::PageUp);
  EXPECT_EQ(visible_rows(), rows_of(1, 4));
  scroll(app.logs_view, LogScroll::PageDown);
  EXPECT_EQ(app.logs_view.manual, 0);
  push_lines(9, 9);
  EXPECT_EQ(visible_rows(), rows_of(6, 9));
}

// The page drawn without kept rows: every entry rendered and the whole ring wrapped as one
// paragraph, every frame.
void draw_whole_ring(Buffer& buffer, Rect area, const LogRing& logs, LogsView& view) {
  toolkit::Block{.title = toolkit::Line("Logs")}.render(area, buffer);
  const Rect inner = toolkit::Block::inner(area);
  toolkit::Paragraph text{.wrap = toolkit::Wrap{.trim = false}};
  if (logs.empty()) {
    text.lines.emplace_back(kNoLogEntries);
  } else {
    log_entry_lines(logs, text.lines);
  }
  view.total_lines = static_cast<std::uint16_t>(std::min<std::size_t>(text.line_count(inner.width), 0xFFFF));
  view.viewport_rows = inner.height;
  text.scroll = view.effective_offset();
  text.render(inner, buffer);
  if (area.height >= 3 && area.width != 0 && view.total_lines > view.viewport_rows) {
    const Rect bar{toolkit::saturating_sub(area.right(), 1), toolkit::saturating_add(area.y, 1), 1,
                   static_cast<std::uint16_t>(area.height - 2)};
    tui::render_scrollbar(buffer, bar, view.total_lines, text.scroll, view.viewport_rows);
  }
}

// Entries of every shape: wrapping over several rows, with line breaks, SGR colours, wide
// symbols, leading blanks, words longer than a row, empty.
LogEntry varied_entry(int n) {
  const std::string number = std::to_string(n);
  switch (n % 7) {
    case 0: return own(logging::Level::Info, "entry " + number);
    case 1: return daemon("\x1b[33mwarn\x1b[0m " + number + " of a daemon line long enough to wrap twice or more\n");
    case 2: return own(logging::Level::Error, "first line " + number + "\r\nsecond line");
    case 3: return daemon("   indented " + number + " 日本語のテキスト");
    case 4: return own(logging::Level::Debug, "averyveryverylongwordthatcannotfitinanyrow" + number);
    case 5: return daemon("");
    default: return own(logging::Level::Warn, std::string(static_cast<std::size_t>(n % 50), 'x') + " " + number);
  }
}

// The kept rows are an optimisation only: through entries arriving, the ring wrapping round,
// scrolling and size changes, the page draws exactly what it draws from the whole ring.
TEST(LogsPageKeptRows, DrawTheSameCellsAsTheWholeRing) {
  LogRing logs;
  KeptLogRows kept;
  LogsView kept_view;
  LogsView whole_view;
  int next = 0;
  const auto push = [&](int count) {
    for (int i = 0; i < count; ++i) logs.push(varied_entry(next++));
  };
  const auto scroll_both = [&](LogScroll move) {
    scroll(kept_view, move);
    scroll(whole_view, move);
  };
  const auto same = [&](const char* step, Rect area) {
    SCOPED_TRACE(testing::Message() << step << " at " << area.width << "x" << area.height << " with " << logs.size()
                                    << " entries");
    Buffer with_kept(area);
    draw_logs_page(with_kept, area, logs, kept_view, kept);
    Buffer whole(area);
    draw_whole_ring(whole, area, logs, whole_view);
    EXPECT_TRUE(toolkit::buffers_equal(with_kept, whole));
    EXPECT_EQ(kept_view, whole_view);
  };

  const Rect page{0, 0, 40, 12};
  same("empty", page);
  push(5);
  same("a few", page);
  push(30);
  same("more than fit", page);
  push(1);
  same("one more", page);
  scroll_both(LogScroll::LineUp);
  same("a line up", page);
  scroll_both(LogScroll::PageUp);
  push(3);
  same("a page up while entries arrive", page);
  same("narrower", Rect{0, 0, 25, 12});
  same("wider and taller", Rect{2, 1, 60, 20});
  scroll_both(LogScroll::Top);
  same("top", page);
  push(700);
  same("top with many more", page);
  scroll_both(LogScroll::PageDown);
  scroll_both(LogScroll::WheelDown);
  same("paged down", page);
  push(1400);  // past the ring's capacity: the oldest entries go
  same("wrapped round", page);
  scroll_both(LogScroll::Follow);
  push(1);
  same("following after wrapping", page);
  push(2500);  // more than a whole ring since the last frame
  same("a whole ring later", page);
  same("one column", Rect{0, 0, 3, 12});
  same("no column", Rect{0, 0, 2, 12});
  same("no row", Rect{0, 0, 40, 2});
  // At one column the ring takes more than 65535 rows; the count stops there.
  same("more rows than counted", Rect{0, 0, 3, 30});
  EXPECT_EQ(whole_view.total_lines, 0xFFFF);
  scroll_both(LogScroll::Top);
  same("top of them", Rect{0, 0, 3, 30});
  scroll_both(LogScroll::PageDown);
  same("a page down", Rect{0, 0, 3, 30});
  same("back to the page", page);
}

}  // namespace
}  // namespace orbelin::app
