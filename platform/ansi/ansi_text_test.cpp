/*
 * Tests the ANSI converter by table: each Case pairs an input text with the exact Lines that
 * to_lines must return. check runs every case and compares the whole result, so span boundaries
 * and merging count as much as styles. The small builders (line, plain, styled, fg, bg, attrs)
 * spell out the expected lines, and show prints both sides when they differ. One test feeds every
 * byte value after three prefixes to show that no control byte survives, and the last test checks
 * nearest_palette_index against fixed colours.
 */
#include "platform/ansi/ansi_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orbelin::ansi {
namespace {

using toolkit::Color;
using toolkit::Line;
using toolkit::Modifier;
using toolkit::Span;
using toolkit::Style;

// line({}) builds a line with no spans, which is what a blank line, or a line holding only escapes
// or controls, must produce.
Line line(std::vector<Span> spans) { return Line(std::move(spans)); }
Span plain(std::string text) { return Span{std::move(text), Style{}}; }
Span styled(std::string text, Style style) { return Span{std::move(text), style}; }
// fg and bg set one indexed colour and nothing else, so each expected style lists exactly what the
// sequence sets; an unset colour stays empty rather than taking a default index.
Style fg(std::uint8_t n) { return toolkit::fg(Color::indexed(n)); }
Style bg(std::uint8_t n) { return toolkit::bg(Color::indexed(n)); }
Style attrs(Modifier m) { return toolkit::add_modifier(m); }

// Renders lines for failure messages only: each span as its text in brackets, then the index of
// each colour that is set and the modifier bits as an integer, one output line per Line.
std::string show(const std::vector<Line>& lines) {
  std::string out;
  for (const Line& l : lines) {
    out += "line:";
    for (const Span& s : l.spans) {
      out += " [" + s.content + "]";
      if (s.style.fg) out += " fg=" + std::to_string(s.style.fg->index());
      if (s.style.bg) out += " bg=" + std::to_string(s.style.bg->index());
      if (s.style.underline_color) out += " ul=" + std::to_string(s.style.underline_color->index());
      out += " add=" + std::to_string(static_cast<int>(s.style.add));
    }
    out += "\n";
  }
  return out;
}

struct Case {
  const char* name;
  std::string text;
  std::vector<Line> lines;
};

// SCOPED_TRACE tags every failure with the case name, and the comparison covers the whole vector,
// so an extra empty line or a split span fails as well.
void check(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Line> got = to_lines(c.text);
    EXPECT_EQ(got, c.lines) << "got:\n" << show(got) << "want:\n" << show(c.lines);
  }
}

// A final line break adds no line, but each further break does: "a\r\rb" and "a\n\rb" both give a
// blank middle line, while CRLF counts as one break.
TEST(AnsiText, SplitsLines) {
  check({
      {"empty", "", {}},
      {"one line", "abc", {line({plain("abc")})}},
      {"line feed", "a\nb", {line({plain("a")}), line({plain("b")})}},
      {"final line feed", "a\n", {line({plain("a")})}},
      {"lone line feed", "\n", {line({})}},
      {"blank line between", "a\n\nb", {line({plain("a")}), line({}), line({plain("b")})}},
      {"CRLF", "a\r\nb", {line({plain("a")}), line({plain("b")})}},
      {"CR", "a\rb", {line({plain("a")}), line({plain("b")})}},
      {"CR CR", "a\r\rb", {line({plain("a")}), line({}), line({plain("b")})}},
      {"LF CR", "a\n\rb", {line({plain("a")}), line({}), line({plain("b")})}},
  });
}

// Direct colours expect the cube entry 16 + 36r + 6g + b with levels 0..5, e.g. 255,0,0 gives 16 +
// 180 = 196. In the 32-parameter case, 31 semicolons make 31 empty fields, each read as 0. That
// makes 31 the 32nd parameter, which sets red, and the following 32 is ignored.
TEST(AnsiText, SgrColours) {
  check({
      {"basic and reset",
       "\x1b[31mred\x1b[0m plain",
       {line({styled("red", fg(1)), plain(" plain")})}},
      {"bright",
       "\x1b[90mA\x1b[107mB",
       {line({styled("A", fg(8)), styled("B", fg(8).with_bg(Color::indexed(15)))})}},
      {"background and its reset", "\x1b[44mA\x1b[49mB", {line({styled("A", bg(4)), plain("B")})}},
      {"foreground reset keeps background",
       "\x1b[31;42mA\x1b[39mB",
       {line({styled("A", fg(1).with_bg(Color::indexed(2))), styled("B", bg(2))})}},
      {"256 colours",
       "\x1b[38;5;202;48;5;74mA",
       {line({styled("A", fg(202).with_bg(Color::indexed(74)))})}},
      {"256 colours, colon form", "\x1b[38:5:28mA", {line({styled("A", fg(28))})}},
      {"underline colour",
       "\x1b[58;5;9mA\x1b[59mB",
       {line({styled("A", Style{}.with_underline_color(Color::indexed(9))), plain("B")})}},
      {"direct colour", "\x1b[38;2;255;0;0mA", {line({styled("A", fg(196))})}},
      {"direct colour, colon form", "\x1b[48:2:0:255:0mA", {line({styled("A", bg(46))})}},
      {"direct colour with colour space", "\x1b[38:2::0:0:255mA", {line({styled("A", fg(21))})}},
      {"empty parameters reset", "\x1b[31m\x1b[mA", {line({plain("A")})}},
      {"empty field is 0", "\x1b[31;mA", {line({plain("A")})}},
      {"unknown code ignored", "\x1b[31;53mA", {line({styled("A", fg(1))})}},
      {"same style merges", "\x1b[31ma\x1b[31mb", {line({styled("ab", fg(1))})}},
      {"style without text adds nothing", "\x1b[31m\x1b[32mA", {line({styled("A", fg(2))})}},
      {"only the first 32 parameters count", "\x1b[" + std::string(31, ';') + "31;32mA",
       {line({styled("A", fg(1))})}},
      {"style carries to the next line",
       "\x1b[32ma\nb",
       {line({styled("a", fg(2))}), line({styled("b", fg(2))})}},
  });
}

// 21 and 4:n are expected as plain underlined, and 4:0 as its removal, because the style has a
// single underline modifier.
TEST(AnsiText, SgrAttributes) {
  // Every attribute that a code in 23..29 turns off, so the second half of the on-and-off case
  // must clear all of them.
  const Modifier all = Modifier::italic | Modifier::underlined | Modifier::slow_blink |
                       Modifier::reversed | Modifier::hidden | Modifier::crossed_out;
  check({
      {"combined with a colour",
       "\x1b[1;4;38;5;202mX",
       {line({styled("X", fg(202).with_added(Modifier::bold | Modifier::underlined))})}},
      {"bold off", "\x1b[1mA\x1b[22mB", {line({styled("A", attrs(Modifier::bold)), plain("B")})}},
      {"22 clears bold and dim",
       "\x1b[1;2mA\x1b[22mB",
       {line({styled("A", attrs(Modifier::bold | Modifier::dim)), plain("B")})}},
      {"on and off",
       "\x1b[3;4;5;7;8;9mA\x1b[23;24;25;27;28;29mB",
       {line({styled("A", attrs(all)), plain("B")})}},
      {"rapid blink off",
       "\x1b[6mA\x1b[25mB",
       {line({styled("A", attrs(Modifier::rapid_blink)), plain("B")})}},
      {"underline styles",
       "\x1b[4:3mA\x1b[4:0mB",
       {line({styled("A", attrs(Modifier::underlined)), plain("B")})}},
      {"double underline", "\x1b[21mA", {line({styled("A", attrs(Modifier::underlined))})}},
      {"reset clears everything",
       "\x1b[1;31;44mA\x1b[0mB",
       {line({styled("A", fg(1).with_bg(Color::indexed(4)).with_added(Modifier::bold)),
              plain("B")})}},
  });
}

// A malformed 38, 48 or 58 in semicolon form stops the whole sequence, so codes after it (the ;1
// for bold) are lost while codes before it still apply. In colon form only that one parameter is
// skipped.
TEST(AnsiText, MalformedExtendedColoursEndTheSequence) {
  check({
      {"index missing", "\x1b[38;5mA", {line({plain("A")})}},
      {"index too large", "\x1b[38;5;300;1mA", {line({plain("A")})}},
      {"unknown mode", "\x1b[38;7;1mA", {line({plain("A")})}},
      {"direct colour cut short", "\x1b[48;2;1;2mA", {line({plain("A")})}},
      {"codes before it still apply",
       "\x1b[1;38;5mA",
       {line({styled("A", attrs(Modifier::bold))})}},
      {"bad colon form skips only itself",
       "\x1b[38:5:999;1mA",
       {line({styled("A", attrs(Modifier::bold))})}},
  });
}

// Each case checks both that the sequence vanishes and where it ends. An OSC ends at BEL, ST or
// CAN, or at the next ESC, which then starts a sequence of its own. A line feed inside a CSI still
// breaks the line.
TEST(AnsiText, OtherSequencesAreDropped) {
  check({
      {"erase and cursor", "\x1b[2J\x1b[HA\x1b[?25l", {line({plain("A")})}},
      {"cursor position", "\x1b[1;31HA", {line({plain("A")})}},
      {"private m", "\x1b[?1;2mA", {line({plain("A")})}},
      {"intermediate before m", "\x1b[1 mA", {line({plain("A")})}},
      {"OSC with BEL",
       "\x1b]0;title\x07"
       "A",
       {line({plain("A")})}},
      {"OSC hyperlink with ST",
       "\x1b]8;;http://x\x1b\\link\x1b]8;;\x1b\\",
       {line({plain("link")})}},
      {"OSC cancelled",
       "\x1b]0;x\x18"
       "A",
       {line({plain("A")})}},
      {"OSC cut by a new sequence", "\x1b]0;x\x1b[31mA", {line({styled("A", fg(1))})}},
      {"DCS", "\x1bPqdata\x1b\\A", {line({plain("A")})}},
      {"APC", "\x1b_x\x1b\\A", {line({plain("A")})}},
      {"two-byte escapes",
       "\x1b"
       "7A\x1b"
       "8\x1b"
       "c",
       {line({plain("A")})}},
      {"charset selection", "\x1b(BA", {line({plain("A")})}},
      {"unterminated CSI", "A\x1b[31", {line({plain("A")})}},
      {"unterminated OSC", "A\x1b]0;x", {line({plain("A")})}},
      {"lone ESC at the end", "A\x1b", {line({plain("A")})}},
      {"CSI broken by a line feed", "\x1b[31\nA", {line({}), line({plain("A")})}},
      {"ESC before UTF-8", "\x1b\xc3\xa9", {line({plain("\xc3\xa9")})}},
      {"only a sequence", "\x1b[31m", {line({})}},
  });
}

// The embedded NUL needs the explicit length 9, or the literal would end at it. C1 controls arrive
// as two-byte UTF-8 and are dropped as characters, so the ASCII after C2 9B is kept as text rather
// than read as a CSI. The overlong C0 AF yields one U+FFFD per byte.
TEST(AnsiText, ControlBytesAndUtf8) {
  check({
      {"C0 and DEL dropped",
       std::string("a\x07"
                   "b\x08"
                   "c\0d\x7f"
                   "e",
                   9),
       {line({plain("abcde")})}},
      {"only controls", "\x01\x1f", {line({})}},
      {"tab is a space", "a\tb", {line({plain("a b")})}},
      {"C1 CSI dropped",
       "a\xc2\x9b"
       "31mb",
       {line({plain("a31mb")})}},
      {"NEL dropped",
       "a\xc2\x85"
       "b",
       {line({plain("ab")})}},
      {"invalid byte",
       "a\xff"
       "b",
       {line({plain("a\xef\xbf\xbd"
                    "b")})}},
      {"truncated sequence", "\xe2\x82", {line({plain("\xef\xbf\xbd")})}},
      {"overlong", "\xc0\xaf", {line({plain("\xef\xbf\xbd\xef\xbf\xbd")})}},
      {"valid UTF-8",
       "\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80",
       {line({plain("\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80")})}},
  });
}

// Whatever byte sits between two letters, no control byte reaches a span.
TEST(AnsiText, NoControlByteEverPasses) {
  // Tries all 256 byte values raw, after ESC and after ESC [, with text on both sides, so a byte
  // that starts, ends or breaks a sequence is tested in each of these states.
  for (int b = 0; b < 256; ++b) {
    for (const std::string& prefix : {std::string(), std::string("\x1b"), std::string("\x1b[")}) {
      // The trailing ESC [ 0 m completes any CSI the byte left open, so an unterminated sequence
      // cannot hide what follows it.
      const std::string text = "x" + prefix + static_cast<char>(b) + "y\x1b[0m";
      for (const Line& l : to_lines(text)) {
        for (const Span& s : l.spans) {
          for (const char c : s.content) {
            const auto u = static_cast<unsigned char>(c);
            // Only C0 bytes and DEL are checked here. A lone byte from 0x80 up is invalid UTF-8
            // and comes out as U+FFFD, whose bytes are all at least 0x80.
            EXPECT_TRUE(u >= 0x20 && u != 0x7F) << "byte " << b << " let " << int{u} << " through";
          }
        }
      }
    }
  }
}

// Grey entries 232..255 stand for levels 8 + 10i: 128,128,128 gives i = 12, index 244, and
// 100,100,100 takes 241 (level 98) over the cube level 95. 95,135,175 hits cube levels 1,2,3
// exactly: 16 + 36 + 12 + 3 = 67.
TEST(AnsiText, NearestPaletteIndex) {
  struct Rgb {
    int r, g, b;
    int index;
  };
  // 250,10,10 checks rounding to the nearest entry: it is still closest to 255,0,0, so the
  // expected index is 196.
  const Rgb cases[] = {
      {0, 0, 0, 16},      {255, 255, 255, 231}, {255, 0, 0, 196}, {0, 0, 255, 21},
      {95, 135, 175, 67}, {128, 128, 128, 244}, {8, 8, 8, 232},   {238, 238, 238, 255},
      {250, 10, 10, 196}, {100, 100, 100, 241}, {0, 255, 0, 46},
  };
  for (const Rgb& c : cases) {
    EXPECT_EQ(nearest_palette_index(static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                                    static_cast<std::uint8_t>(c.b)),
              c.index)
        << c.r << "," << c.g << "," << c.b;
  }
}

}  // namespace
}  // namespace orbelin::ansi
