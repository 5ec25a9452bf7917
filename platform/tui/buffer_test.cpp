#include "platform/tui/buffer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tui/snapshot.hpp"

namespace orbelin::toolkit {
namespace {

std::vector<std::string> symbols_of_row(const Buffer& b, std::uint16_t y) {
  std::vector<std::string> out;
  for (const Cell& c : b.row(y)) out.emplace_back(c.symbol());
  return out;
}

TEST(Buffer, SetStringWritesClipsAndReportsTheNextColumn) {
  Buffer b(Rect{0, 0, 8, 2});
  EXPECT_EQ(b.set_string(1, 0, "abc", fg(Color::yellow)), 4);
  EXPECT_EQ(b.set_string(5, 1, "overflow"), 8);
  EXPECT_EQ(b.set_string(0, 1, "wxyz", {}, 2), 2);
  EXPECT_EQ(b.set_string(8, 0, "x"), 8);  // outside: nothing
  EXPECT_EQ(b.set_string(0, 2, "x"), 0);
  EXPECT_TRUE(buffers_equal(b, [] {
    Buffer e = buffer_from_rows({" abc    ", "wx   ove"});
    e.set_style(Rect{1, 0, 3, 1}, fg(Color::yellow));
    return e;
  }()));
  EXPECT_EQ(b.cell(8, 0), nullptr);
  EXPECT_EQ(b.cell(0, 2), nullptr);
  ASSERT_NE(b.cell(7, 1), nullptr);
  EXPECT_EQ(b.cell(7, 1)->symbol(), "e");
}

TEST(Buffer, NeverStoresAControlCharacter) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> cells;
  };
  const std::vector<Case> cases = {
      {"escape sequence", "\x1b[2J", {"\uFFFD", "[", "2", "J"}},
      {"tab is a space", "a\tb", {"a", " ", "b", " "}},
      {"line feed, carriage return", "\r\n", {"\uFFFD", "\uFFFD", " ", " "}},
      {"nul and DEL", std::string("\0\x7f", 2), {"\uFFFD", "\uFFFD", " ", " "}},
      {"C1 CSI encoded",
       "\xc2\x9b"
       "1m",
       {"\uFFFD", "1", "m", " "}},
      {"raw C1 byte",
       "\x9b"
       "1m",
       {"\uFFFD", "1", "m", " "}},
      {"bell", "\a!", {"\uFFFD", "!", " ", " "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Buffer b(Rect{0, 0, 4, 1});
    b.set_string(0, 0, c.text);
    EXPECT_EQ(symbols_of_row(b, 0), c.cells);
  }
}

TEST(Buffer, SymbolsKeepMarksAndDropInvisibles) {
  Buffer b(Rect{0, 0, 6, 1});
  // e + combining acute; ZWJ and a variation selector dropped; a mark with nothing before it
  // dropped.
  b.set_string(0, 0, "\u0301e\u0301a\u200db\ufe0fc");
  EXPECT_EQ(symbols_of_row(b, 0), (std::vector<std::string>{"e\u0301", "a", "b", "c", " ", " "}));
  // Marks beyond the 7 bytes of a cell are dropped.
  b.set_string(0, 0, "a\u0301\u0302\u0303\u0304z");
  EXPECT_EQ(b.at(0, 0).symbol(), "a\u0301\u0302\u0303");
  EXPECT_EQ(b.at(1, 0).symbol(), "z");
}

TEST(Buffer, WideSymbolsCoverTheCellToTheirRight) {
  Buffer b(Rect{0, 0, 5, 1});
  EXPECT_EQ(b.set_string(0, 0, "日本語"), 4);  // the third does not fit
  EXPECT_EQ(symbols_of_row(b, 0), (std::vector<std::string>{"日", "", "本", "", " "}));
  EXPECT_EQ(b.at(1, 0).width(), 0);
  EXPECT_EQ(b.at(0, 0).width(), 2);

  // Overwriting the covered half blanks the wide symbol's first half.
  b.set_string(1, 0, "x");
  EXPECT_EQ(symbols_of_row(b, 0), (std::vector<std::string>{" ", "x", "本", "", " "}));
  // Overwriting the first half blanks the covered half.
  b.set_string(2, 0, "y");
  EXPECT_EQ(symbols_of_row(b, 0), (std::vector<std::string>{" ", "x", "y", " ", " "}));
  // A wide symbol over another's covered half.
  b.set_string(0, 0, "中");
  b.set_string(1, 0, "文");
  EXPECT_EQ(symbols_of_row(b, 0), (std::vector<std::string>{" ", "文", "", " ", " "}));
  // A wide symbol over the covered half of one and the first half of another.
  b.set_string(3, 0, "字");
  b.set_string(2, 0, "漢");
  EXPECT_EQ(symbols_of_row(b, 0), (std::vector<std::string>{" ", " ", "漢", "", " "}));
  // max_width 1 leaves out a wide symbol.
  Buffer c(Rect{0, 0, 3, 1});
  EXPECT_EQ(c.set_string(0, 0, "日", {}, 1), 0);
  EXPECT_EQ(c, Buffer(Rect{0, 0, 3, 1}));
}

TEST(Buffer, StyleClearAndOffsetArea) {
  Buffer b(Rect{10, 5, 4, 3});
  b.set_string(10, 5, "abcd", fg(Color::red));
  b.set_string(11, 6, "日", add_modifier(Modifier::bold));
  b.set_style(Rect{0, 0, 12, 6}, bg(Color::blue));
  EXPECT_EQ(b.at(11, 5).bg, Color::blue);
  EXPECT_EQ(b.at(12, 5).bg, Color{});
  EXPECT_EQ(b.at(12, 6).modifiers, Modifier::bold);  // the covered cell shares the style
  b.clear(Rect{12, 5, 10, 2});
  EXPECT_EQ(b.at(12, 5), Cell{});
  EXPECT_EQ(b.at(11, 6).symbol(), " ");  // lost its covered half
  EXPECT_EQ(b.at(11, 5).symbol(), "b");
  EXPECT_EQ(b.at(11, 5).fg, Color::red);
  b.reset();
  EXPECT_EQ(b, Buffer(Rect{10, 5, 4, 3}));
}

TEST(Buffer, SetLinePatchesSpanStylesOverTheLineStyle) {
  Buffer b(Rect{0, 0, 6, 1});
  Line line({Span{"ab", fg(Color::red)}, Span{"日c", {}}, Span{"d", {}}}, bg(Color::blue));
  EXPECT_EQ(b.set_line(0, 0, line, 4), 4);
  EXPECT_EQ(symbols_of_row(b, 0), (std::vector<std::string>{"a", "b", "日", "", " ", " "}));
  EXPECT_EQ(b.at(0, 0).fg, Color::red);
  EXPECT_EQ(b.at(0, 0).bg, Color::blue);
  EXPECT_EQ(b.at(2, 0).fg, Color{});
  EXPECT_EQ(b.at(2, 0).bg, Color::blue);
  // A wide symbol that does not fit ends the line: nothing narrower after it is drawn.
  Buffer c(Rect{0, 0, 3, 1});
  c.set_line(0, 0, Line({Span{"a日", {}}, Span{"b", {}}}), 2);
  EXPECT_EQ(symbols_of_row(c, 0), (std::vector<std::string>{"a", " ", " "}));
}

TEST(Text, LinesFromText) {
  const auto texts = [](const std::vector<Line>& lines) {
    std::vector<std::string> out;
    for (const Line& l : lines) out.push_back(l.spans.at(0).content);
    return out;
  };
  EXPECT_TRUE(lines_from("").empty());
  EXPECT_EQ(texts(lines_from("a")), (std::vector<std::string>{"a"}));
  EXPECT_EQ(texts(lines_from("a\n")), (std::vector<std::string>{"a"}));
  EXPECT_EQ(texts(lines_from("a\r\n\nb")), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(texts(lines_from("\n")), (std::vector<std::string>{""}));
  EXPECT_EQ(lines_from("x", fg(Color::red)).at(0).spans.at(0).style, fg(Color::red));
  EXPECT_EQ(Line("日本 e\u0301").width(), 6u);
}

}  // namespace
}  // namespace orbelin::toolkit
