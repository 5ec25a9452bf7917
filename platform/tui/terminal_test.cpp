#include "platform/tui/terminal.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/tui/block.hpp"
#include "platform/tui/output_check.hpp"
#include "platform/tui/paragraph.hpp"
#include "platform/unicode/utf8.hpp"

namespace orbelin::toolkit {
namespace {

TEST(Terminal, FirstFrameClearsAndUnchangedFramesWriteNothing) {
  Terminal t(Rect{0, 0, 6, 2});
  const auto draw = [&] { t.buffer().set_string(1, 1, "hi", fg(Color::green)); };
  std::string out;
  draw();
  const std::size_t written = t.flush(out);
  EXPECT_EQ(written, out.size());
  EXPECT_EQ(out, "\x1b[?25l\x1b[2J\x1b[2;2H\x1b[38;5;2mhi\x1b[0m");
  for (int i = 0; i < 3; ++i) {
    out.clear();
    draw();
    EXPECT_EQ(t.flush(out), 0u);
    EXPECT_EQ(out, "");
  }
  t.buffer().set_string(1, 1, "ho", fg(Color::green));
  EXPECT_GT(t.flush(out), 0u);
  EXPECT_EQ(out, "\x1b[2;3H\x1b[38;5;2mo\x1b[0m");
  out.clear();
  EXPECT_EQ(t.flush(out), 12u);  // nothing drawn: the text is erased
  EXPECT_EQ(out, "\x1b[2;2H  \x1b[0m");
}

TEST(Terminal, ResizeAndClearRepaintInFull) {
  Terminal t(Rect{0, 0, 4, 1});
  std::string out;
  t.flush(out);
  EXPECT_EQ(out, "\x1b[?25l\x1b[2J\x1b[0m");  // a blank frame still ends
  out.clear();
  t.resize(Rect{0, 0, 4, 1});  // same size: nothing to do
  t.buffer().set_string(0, 0, "a");
  t.flush(out);
  EXPECT_EQ(out, "\x1b[1;1Ha\x1b[0m");

  out.clear();
  t.resize(Rect{0, 0, 3, 2});
  EXPECT_EQ(t.area(), (Rect{0, 0, 3, 2}));
  t.buffer().set_string(0, 1, "a");
  t.flush(out);
  EXPECT_EQ(out, "\x1b[?25l\x1b[2J\x1b[2;1Ha\x1b[0m");

  out.clear();
  t.clear();
  t.buffer().set_string(0, 1, "a");
  t.flush(out);
  EXPECT_EQ(out, "\x1b[?25l\x1b[2J\x1b[2;1Ha\x1b[0m");

  // A clear whose frame has no cell to write ends like any frame; nothing more is written
  // after it while nothing changes.
  for (const bool resized : {false, true}) {
    t.flush(out);  // the screen is blank
    out.clear();
    if (resized) {
      t.resize(Rect{0, 0, 5, 2});
    } else {
      t.clear();
    }
    EXPECT_EQ(t.flush(out), 14u);
    EXPECT_EQ(out, "\x1b[?25l\x1b[2J\x1b[0m");
    out.clear();
    EXPECT_EQ(t.flush(out), 0u);
    EXPECT_EQ(out, "");
  }
}

// Any size a terminal reports is drawn into and written without tripping an assertion: an
// area without cells writes only the clear and the frame end, and an unchanged frame nothing.
TEST(Terminal, EmptyAndOneCellAreasAreDrawnAndWritten) {
  const struct {
    Rect area;
    const char* first;  // what the first flush writes
  } cases[] = {
      {{0, 0, 0, 0}, "\x1b[?25l\x1b[2J\x1b[0m"},
      {{0, 0, 0, 3}, "\x1b[?25l\x1b[2J\x1b[0m"},
      {{0, 0, 3, 0}, "\x1b[?25l\x1b[2J\x1b[0m"},
      {{0, 0, 1, 1}, "\x1b[?25l\x1b[2J\x1b[1;1H\x1b[38;5;1m\xe2\x94\x98\x1b[0m"},  // the last corner
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.area.width) + "x" + std::to_string(c.area.height));
    Terminal t(c.area);
    const auto draw = [&] {
      Buffer& b = t.buffer();
      b.set_string(0, 0, "text \u4e16");
      Paragraph{.lines = lines_from("a wrapped line"), .wrap = Wrap{}}.render(c.area, b);
      Block{.title = Line("title"), .border_style = fg(Color::light_green)}.render(c.area, b);
      b.set_style(c.area, fg(Color::red));
    };
    draw();
    std::string out;
    t.flush(out);
    EXPECT_EQ(out, c.first);
    draw();
    out.clear();
    EXPECT_EQ(t.flush(out), 0U) << out;
  }
}

TEST(Terminal, NoControlCharacterInAnyTextReachesTheOutput) {
  std::string hostile;
  for (char32_t cp = 0; cp < 0x20; ++cp) unicode::append_utf8(hostile, cp);
  hostile += "\x7f";
  for (char32_t cp = 0x80; cp < 0xA0; ++cp) unicode::append_utf8(hostile, cp);
  for (int byte = 0x80; byte < 0xA0; ++byte) hostile += static_cast<char>(byte);  // raw C1 bytes
  hostile +=
      "\x1b]0;title\x07\x1b[2J\x1b"
      "c\xc2\x9b"
      "31m\xe2\x80\xae";
  Terminal t(Rect{0, 0, 40, 12});
  Buffer& b = t.buffer();
  b.set_string(0, 0, hostile);
  Block{.title = Line(hostile)}.render(Rect{0, 1, 40, 4}, b);
  Paragraph{.lines = lines_from(hostile), .wrap = Wrap{.trim = false}}.render(Rect{0, 5, 40, 7}, b);
  std::string out;
  EXPECT_TRUE(cells_are_sound(b));
  t.flush(out);
  EXPECT_EQ(first_foreign_byte(out), std::string::npos) << out;
  EXPECT_NE(out.find("\uFFFD"), std::string::npos);
}

}  // namespace
}  // namespace orbelin::toolkit
