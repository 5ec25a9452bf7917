/*
 * Runs wrap_text over a table of texts, comparing the rows for both trim settings. A second test
 * checks that line_symbols keeps each symbol's span index and that wrap_symbols returns rows as
 * index ranges into those symbols.
 */
#include "platform/tui/wrap.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orbelin::toolkit {
namespace {

using Rows = std::vector<std::string>;

TEST(Wrap, RowsTable) {
  struct Case {
    const char* name;
    std::string text;
    std::uint16_t width;
    Rows trimmed;
    Rows untrimmed;
  };
  // Each case is checked trimmed and untrimmed. In "long word after indentation" without trimming,
  // the two spaces fill columns 0 and 1. Because the row holds no word yet, "abcdef" is cut there:
  // "ab" completes "  ab" and "cdef" fills the next row.
  const std::vector<Case> cases = {
      {"break between words", "hello world", 5, {"hello", "world"}, {"hello", "world"}},
      {"exact fit", "hello world", 11, {"hello world"}, {"hello world"}},
      {"wide row", "hello world", 40, {"hello world"}, {"hello world"}},
      {"several words a row", "a bb ccc dddd", 6, {"a bb", "ccc", "dddd"}, {"a bb", "ccc", "dddd"}},
      {"indentation",
       "    (no active endpoint)",
       30,
       {"(no active endpoint)"},
       {"    (no active endpoint)"}},
      {"indentation wraps with the text",
       "  indented text",
       10,
       {"indented", "text"},
       {"  indented", "text"}},
      {"long word is cut", "abcdefghij", 4, {"abcd", "efgh", "ij"}, {"abcd", "efgh", "ij"}},
      {"long word starts a new row",
       "ab abcdefghij",
       4,
       {"ab", "abcd", "efgh", "ij"},
       {"ab", "abcd", "efgh", "ij"}},
      {"long word after indentation", "  abcdef", 4, {"abcd", "ef"}, {"  ab", "cdef"}},
      {"indentation wider than a row", "      x", 4, {"x"}, {"    ", "  x"}},
      {"white space at a break is dropped", "ab    cd", 4, {"ab", "cd"}, {"ab", "cd"}},
      {"trailing white space", "ab   ", 4, {"ab"}, {"ab  "}},
      {"inner white space kept", "a  b", 4, {"a  b"}, {"a  b"}},
      {"empty line", "", 5, {""}, {""}},
      {"white space only", "   ", 2, {""}, {"  ", " "}},
      {"width 0", "text", 0, {}, {}},
      {"width 0, empty", "", 0, {}, {}},
      {"width 1", "ab c", 1, {"a", "b", "c"}, {"a", "b", "c"}},
      {"width 1 drops wide symbols", "a日b", 1, {"a", "b"}, {"a", "b"}},
      {"wide symbols", "日本語 テスト", 6, {"日本語", "テスト"}, {"日本語", "テスト"}},
      {"wide symbols cut at an odd width",
       "日本語 テスト",
       5,
       {"日本", "語", "テス", "ト"},
       {"日本", "語", "テス", "ト"}},
      {"wide white space", "a\u3000b", 3, {"a", "b"}, {"a", "b"}},
      {"tab is white space", "a\tb", 1, {"a", "b"}, {"a", "b"}},
      {"combining marks stay with their letter",
       "e\u0301e\u0301e\u0301",
       2,
       {"e\u0301e\u0301", "e\u0301"},
       {"e\u0301e\u0301", "e\u0301"}},
      {"control characters are symbols",
       "a\x1b[1m b",
       3,
       {"a\uFFFD[", "1m", "b"},
       {"a\uFFFD[", "1m", "b"}},
  };
  // SCOPED_TRACE names the case in any failure, because both expectations share one loop.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(wrap_text(c.text, c.width, true), c.trimmed);
    EXPECT_EQ(wrap_text(c.text, c.width, false), c.untrimmed);
  }
}

// The line's second span follows the first with no space between them, so "c" and "de" form one
// word that crosses spans.
TEST(Wrap, RowsAreRangesOfTheLineSymbols) {
  const Line line({Span{"ab c", {}}, Span{"de", fg(Color::red)}});
  std::vector<LineSymbol> symbols;
  std::vector<WrappedRow> rows;
  line_symbols(line, 3, symbols);
  // "ab c" yields four symbols and "de" two, so index 4 is "d", the first symbol of span 1.
  ASSERT_EQ(symbols.size(), 6u);
  EXPECT_EQ(symbols[4].span, 1u);
  wrap_symbols(symbols, 3, true, rows);
  // Row 0 is "ab", width 2. The word at 3..6 is 3 wide and 2 + 1 + 3 > 3, so it starts row 1.
  // Index 2, the space at the break, belongs to no row.
  EXPECT_EQ(rows, (std::vector<WrappedRow>{{0, 2, 2}, {3, 6, 3}}));
}

}  // namespace
}  // namespace orbelin::toolkit
