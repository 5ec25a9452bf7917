/*
 * Tests Paragraph drawing and row counts: each case renders into a fresh blank buffer and compares
 * it cell by cell with rows built by buffer_from_rows, or compares line_count with known counts.
 */
#include "platform/tui/paragraph.hpp"

#include <gtest/gtest.h>

#include "platform/tui/snapshot.hpp"

namespace orbelin::toolkit {
namespace {

Buffer render(const Paragraph& p, Rect area, Rect buffer_area) {
  Buffer b(buffer_area);
  p.render(area, b);
  return b;
}

TEST(Paragraph, UnwrappedLinesAreCutAtTheRightEdge) {
  const Paragraph p{.lines = {Line("Terminal too small"), Line("ok")}};
  // "Terminal too small" is cut to its first 8 symbols at x 1; with two lines the third row stays
  // blank.
  EXPECT_TRUE(buffers_equal(render(p, {1, 0, 8, 3}, {0, 0, 10, 3}),
                            buffer_from_rows({" Terminal ", " ok       ", "          "})));
  EXPECT_EQ(p.line_count(8), 2u);
  EXPECT_EQ(p.line_count(0), 0u);
}

TEST(Paragraph, AlignmentPerParagraphAndPerLine) {
  Line right("r");
  right.alignment = Alignment::right;
  const Paragraph p{.lines = {Line("abc"), Line("ab"), right, Line("toolong")},
                    .alignment = Alignment::center};
  // Centred in 6 columns: "abc" leaves 3 free and starts at 1; "ab" starts at 2; "r" keeps its
  // right alignment at 5; "toolong" has no free column and is cut to "toolon".
  EXPECT_TRUE(buffers_equal(render(p, {0, 0, 6, 4}, {0, 0, 6, 4}),
                            buffer_from_rows({" abc  ", "  ab  ", "     r", "toolon"})));
}

TEST(Paragraph, WrapsTrimmedAndCountsTheSameRows) {
  const Paragraph p{.lines = lines_from("Lockdown mode is enabled.\n    (no active endpoint)"),
                    .wrap = Wrap{.trim = true}};
  const Buffer b = render(p, {0, 0, 12, 6}, {0, 0, 12, 6});
  EXPECT_TRUE(buffers_equal(b, buffer_from_rows({"Lockdown    ", "mode is     ", "enabled.    ",
                                                 "(no active  ", "endpoint)   ", "            "})));
  EXPECT_EQ(p.line_count(12), 5u);
  // 22 visible symbols in the first line plus 18 in the second.
  EXPECT_EQ(p.line_count(1), 40u);  // one row per visible symbol
}

TEST(Paragraph, UntrimmedKeepsIndentationAndScrolls) {
  Paragraph p{.lines = lines_from("one two three\n  four"), .wrap = Wrap{.trim = false}};
  // With trim off the rows are "one two", "three" and "  four"; scroll 1 skips the first, and
  // scroll 9, past every row, draws nothing.
  EXPECT_EQ(p.line_count(7), 3u);
  p.scroll = 1;
  EXPECT_TRUE(buffers_equal(render(p, {0, 0, 7, 3}, {0, 0, 7, 3}),
                            buffer_from_rows({"three  ", "  four ", "       "})));
  p.scroll = 9;
  EXPECT_TRUE(buffers_equal(render(p, {0, 0, 7, 3}, {0, 0, 7, 3}), Buffer(Rect{0, 0, 7, 3})));
}

TEST(Paragraph, LineRowCountsAddUpToTheLineCount) {
  // Mixes wide and combining symbols and an empty line, at widths down to 0.
  const std::vector<Line> lines = lines_from("one two three\n  four\n\n日本語 e\u0301 x");
  for (const std::optional<Wrap> wrap : {std::optional<Wrap>{}, std::optional(Wrap{.trim = true}),
                                         std::optional(Wrap{.trim = false})}) {
    const Paragraph p{.lines = lines, .wrap = wrap};
    for (const std::uint16_t width : {0, 1, 2, 5, 7, 80}) {
      SCOPED_TRACE(testing::Message() << "wrap " << wrap.has_value() << " width " << width);
      std::size_t sum = 0;
      for (const Line& line : lines) sum += line_row_count(line, width, wrap);
      EXPECT_EQ(sum, p.line_count(width));
    }
  }
  // Width 7 holds "one two"; "three" wraps to a second row.
  EXPECT_EQ(line_row_count(Line("one two three"), 7, Wrap{}), 2u);
}

TEST(Paragraph, StylesLayerParagraphLineSpan) {
  Line line({Span{"ab", fg(Color::yellow)}, Span{"cd", {}}}, add_modifier(Modifier::underlined));
  const Paragraph p{.lines = {line}, .style = bg(Color::blue), .wrap = Wrap{}};
  // The buffer is one column wider than the area, so column 3 gets no background; "abcd" has no
  // space to break at and wraps after "abc".
  const Buffer b = render(p, {0, 0, 3, 2}, {0, 0, 4, 2});
  Buffer expected = buffer_from_rows({"abc ", "d   "});
  expected.set_style({0, 0, 3, 2}, bg(Color::blue));
  expected.set_style({0, 0, 2, 1}, fg(Color::yellow).with_added(Modifier::underlined));
  expected.set_style({2, 0, 1, 1}, add_modifier(Modifier::underlined));
  expected.set_style({0, 1, 1, 1}, add_modifier(Modifier::underlined));
  EXPECT_TRUE(buffers_equal(b, expected));
}

TEST(Paragraph, DrawsNothingOutsideItsArea) {
  const Paragraph p{.lines = {Line("日本語テキスト"), Line("x")}, .wrap = Wrap{}};
  Buffer b(Rect{0, 0, 6, 2});
  p.render(Rect{2, 1, 30, 30}, b);
  // Clipping leaves a 4-by-1 area at x 2, y 1: only the first row fits, and two wide symbols fill
  // its four columns.
  EXPECT_TRUE(buffers_equal(b, buffer_from_rows({"      ", "  日本"})));
  p.render(Rect{6, 0, 3, 3}, b);  // entirely outside
  EXPECT_TRUE(buffers_equal(b, buffer_from_rows({"      ", "  日本"})));
}

}  // namespace
}  // namespace orbelin::toolkit
