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

// Writes `text` symbol by symbol, the way set_string is specified: stops at the first symbol
// that does not fit before `limit`. Returns the column after the last one written.
unsigned write_symbol_by_symbol(Buffer& b, std::uint16_t x, std::uint16_t y, std::string_view text,
                                const Style& style, unsigned limit) {
  unsigned column = x;
  bool stopped = false;
  for_each_symbol(text, [&](const Symbol& s) {
    if (stopped || column + s.width > limit) {
      stopped = true;
      return;
    }
    b.set_symbol(static_cast<std::uint16_t>(column), y, s, style);
    column += s.width;
  });
  return column;
}

// Printable ASCII is written a run at a time; the cells must be those of writing each symbol
// on its own, over blank cells, styled cells and wide symbols, clipped anywhere.
TEST(Buffer, SetStringWritesTheCellsOfItsSymbolsOneByOne) {
  const std::vector<std::string> pieces = {
      "a", "abcdefgh", "0123456789abcdefghij", " ",  "\x7f", "\t",     "\x1b[2J", "\x9b", "\xff",
      "é", "e\u0301",  "~\u0301\u0302",        "日", "🙂", "\u200d", "•",       "─",    "\x00"};
  const std::vector<Style> styles = {
      Style{}, fg(Color::yellow),
      bg(Color::indexed(237)).with_added(Modifier::bold).with_removed(Modifier::underlined),
      Style{Color::red, Color::blue, Color::green, Modifier::italic, Modifier::all}};
  const auto prepared = [](int kind) {
    Buffer b(Rect{2, 1, 12, 1});
    if (kind == 1) b.set_string(2, 1, "日本語 x 中文字", fg(Color::cyan));
    if (kind == 2) b.set_string(3, 1, "abc日defg本", bg(Color::magenta).with_added(Modifier::dim));
    return b;
  };
  std::uint32_t seed = 12345;
  const auto next = [&seed](std::uint32_t bound) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % bound;
  };
  for (int round = 0; round < 400; ++round) {
    std::string text;
    for (std::uint32_t n = 1 + next(8); n > 0; --n) text += pieces[next(pieces.size())];
    const Style& style = styles[next(styles.size())];
    const int kind = static_cast<int>(next(3));
    const auto x = static_cast<std::uint16_t>(2 + next(4));
    const std::uint16_t max_widths[] = {0xFFFF, 0, 1, 3, 7};
    const std::uint16_t max_width = max_widths[next(5)];
    SCOPED_TRACE(testing::Message() << "text \"" << text << "\" prepared " << kind << " x " << x
                                    << " max " << max_width);
    Buffer fast = prepared(kind);
    Buffer slow = prepared(kind);
    EXPECT_EQ(
        fast.set_string(x, 1, text, style, max_width),
        write_symbol_by_symbol(slow, x, 1, text, style, std::min(14u, unsigned{x} + max_width)));
    EXPECT_TRUE(buffers_equal(fast, slow));
  }
}

// A buffer that was drawn on and reset must draw exactly as a new one, whatever the order
// of the drawing calls and wherever the old content lay; drawing calls of any area,
// including zero-width ones at the right edge, stay inside the buffer.
TEST(Buffer, AResetBufferDrawsAsANewOne) {
  const Rect area{1, 2, 13, 3};
  const std::vector<std::string> texts = {"abcdefghij", "日本x",  "e\u0301z",   "•→ ok", "\t!",
                                          "0123456789abcdefghij", "─", "a\u0301\u0302", ""};
  const Style styles[] = {Style{}, fg(Color::yellow), bg(Color::indexed(237)).with_added(Modifier::bold),
                          Style{Color::red, Color::blue, Color::green, Modifier::italic, Modifier::all}};
  const Symbol line_symbol{{{'\xe2', '\x94', '\x80'}, 3}, 1, false};
  std::uint32_t seed = 777;
  const auto next = [&seed](std::uint32_t bound) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % bound;
  };
  const auto random_rect = [&] {
    const auto x = static_cast<std::uint16_t>(next(15));
    const auto y = static_cast<std::uint16_t>(1 + next(5));
    return Rect{x, y, static_cast<std::uint16_t>(next(15)), static_cast<std::uint16_t>(next(4))};
  };
  // One drawing call, the same on both buffers.
  const auto draw_one = [&](Buffer& a, Buffer& b) {
    const auto x = static_cast<std::uint16_t>(next(15));
    const auto y = static_cast<std::uint16_t>(1 + next(5));
    const Style& style = styles[next(std::size(styles))];
    const std::string& text = texts[next(texts.size())];
    const auto max_width = static_cast<std::uint16_t>(next(2) == 0 ? 0xFFFF : next(9));
    switch (next(8)) {
      case 0:
      case 1:
        EXPECT_EQ(a.set_string(x, y, text, style, max_width),
                  b.set_string(x, y, text, style, max_width));
        break;
      case 2: {
        const Line line({Span{text, style}, Span{texts[next(texts.size())], fg(Color::green)}});
        EXPECT_EQ(a.set_line(x, y, line, max_width), b.set_line(x, y, line, max_width));
        break;
      }
      case 3: {
        const Rect r = random_rect();
        a.fill_symbol(r, line_symbol, CellPaint(style));
        b.fill_symbol(r, line_symbol, CellPaint(style));
        break;
      }
      case 4:
        a.set_symbol(x, y, line_symbol, style);
        b.set_symbol(x, y, line_symbol, style);
        break;
      case 5: {
        const Rect r = random_rect();
        a.set_style(r, style);
        b.set_style(r, style);
        break;
      }
      case 6: {
        const Rect r = random_rect();
        a.clear(r);
        b.clear(r);
        break;
      }
      default:
        if (area.contains(x, y)) {
          a.at(x, y).apply(style);
          b.at(x, y).apply(style);
        }
        break;
    }
  };
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    Buffer reused(area);
    Buffer scratch(area);
    for (int k = static_cast<int>(next(12)); k > 0; --k) draw_one(reused, scratch);
    reused.reset();
    Buffer fresh(area);
    for (int k = 1 + static_cast<int>(next(12)); k > 0; --k) {
      draw_one(reused, fresh);
      // Reading one cell now and then settles part of the buffer mid-frame.
      if (next(6) == 0) {
        const auto x = static_cast<std::uint16_t>(area.x + next(area.width));
        const auto y = static_cast<std::uint16_t>(area.y + next(area.height));
        ASSERT_EQ(reused.at(x, y), fresh.at(x, y));
      }
    }
    ASSERT_TRUE(buffers_equal(reused, fresh));
  }
}

// Filling an area with one symbol gives the cells of writing it cell by cell, wide
// symbols under it repaired the same way, and clips at the buffer's edges.
TEST(Buffer, FillSymbolWritesTheCellsOfSetSymbol) {
  const Symbol line{{{'\xe2', '\x94', '\x80'}, 3}, 1, false};
  const Style style = fg(Color::light_green).with_added(Modifier::bold);
  const Rect areas[] = {{0, 0, 7, 1}, {1, 0, 1, 3}, {2, 1, 3, 2}, {5, 2, 9, 9}, {3, 0, 0, 2}};
  for (const Rect& area : areas) {
    SCOPED_TRACE(testing::Message()
                 << "area " << area.x << "," << area.y << " " << area.width << "x" << area.height);
    Buffer filled(Rect{0, 0, 7, 3});
    filled.set_string(0, 0, "日本x語", bg(Color::blue));
    filled.set_string(1, 1, "a中b文", {});
    filled.set_string(0, 2, "字字字x", fg(Color::red));
    Buffer expected = filled;
    filled.fill_symbol(area, line, CellPaint(style));
    for (std::uint16_t y = area.y; y < area.bottom(); ++y) {
      for (std::uint16_t x = area.x; x < area.right(); ++x) expected.set_symbol(x, y, line, style);
    }
    EXPECT_TRUE(buffers_equal(filled, expected));
  }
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
