/*
 * Checks that detail::next_short_symbol, a fast path for short non-ASCII symbols, accepts exactly
 * the texts that the test's own rule built from unicode::decode_next and width_class allows, and
 * rejects all others. When it accepts, its code point, advance, width and symbol text must match
 * what next_symbol produces for the same text.
 */
#include "platform/tui/symbol.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/unicode/properties.hpp"
#include "platform/unicode/utf8.hpp"

namespace orbelin::toolkit {
namespace {

// The short-symbol path decodes two- and three-byte sequences by itself; it must take only
// what the general decoder calls one valid narrow or wide code point not followed by a
// possible mark, and read it exactly as the general path does.
TEST(Symbol, ShortSymbolsAgreeWithTheGeneralDecoding) {
  // The list mixes accepted and rejected inputs: single and paired code points, white space, marks
  // after a letter, invalid and truncated byte runs, a four-byte sequence, ASCII and the empty
  // text.
  const std::vector<std::string> texts = {"é",
                                          "é ",
                                          "•x",
                                          "→",
                                          "─│",
                                          "日",
                                          "日本",
                                          "\u00a0",
                                          "\u3000",
                                          "\u2028",
                                          "\u0301",
                                          "\u200d",
                                          "\u00ad",
                                          "\xc2\x9b",
                                          "\xc2\x85",
                                          "e\u0301",
                                          "é\u0301",
                                          "•\u20dd",
                                          "\xc0\xaf",
                                          "\xc1\xbf",
                                          "\xe0\x80\xaf",
                                          "\xe0\x9f\xbf",
                                          "\xed\xa0\x80",
                                          "\xed\x9f\xbf",
                                          "\xef\xbf\xbf",
                                          "\xc3",
                                          "\xe2\x80",
                                          "\xe2\x28\xa1",
                                          "\xc3\x28",
                                          "\xf0\x9f\x99\x82",
                                          "\xff",
                                          "\x80",
                                          "a",
                                          ""};
  for (const std::string& text : texts) {
    SCOPED_TRACE(testing::Message() << "text \"" << text << "\"");
    std::size_t pos = 0;
    SymbolText symbol;
    std::uint8_t width = 0;
    // pos and width are outputs, and a return of 0 means the fast path declined the text.
    const char32_t cp = detail::next_short_symbol(text, pos, symbol, width);
    const unicode::Decoded d = unicode::decode_next(text);
    const bool followed_by_mark =
        d.length < text.size() && static_cast<unsigned char>(text[d.length]) >= 0x80;
    const unicode::WidthClass w = unicode::width_class(d.code_point);
    // The first byte must be non-ASCII, the decoding valid and at most 3 bytes long, with no
    // possible mark after it, and the width class narrow or wide. For "é " this gives acceptance
    // with length 2 and width 1; for "日本" the wide first code point is followed by a non-ASCII
    // byte, so the text is rejected.
    const bool expected = !text.empty() && static_cast<unsigned char>(text[0]) >= 0x80 && d.valid &&
                          d.length <= 3 && !followed_by_mark &&
                          (w == unicode::WidthClass::narrow || w == unicode::WidthClass::wide);
    // ASSERT rather than EXPECT, because the comparisons below make sense only when both sides
    // agree on acceptance.
    ASSERT_EQ(cp != 0, expected);
    if (!expected) {
      // A rejection must leave pos where it was, so the caller can retry the general path from the
      // same place.
      EXPECT_EQ(pos, 0u);
      continue;
    }
    EXPECT_EQ(cp, d.code_point);
    EXPECT_EQ(pos, d.length);
    EXPECT_EQ(width, w == unicode::WidthClass::wide ? 2 : 1);
    // The general path gives the same symbol.
    std::size_t general_pos = 0;
    Symbol general;
    // Every text the fast path accepts must also give a symbol on the general path.
    ASSERT_TRUE(next_symbol(text, general_pos, general));
    EXPECT_EQ(symbol, general.text);
    EXPECT_EQ(width, general.width);
    // The general symbol's white_space flag must equal the White_Space property of the decoded
    // code point.
    EXPECT_EQ(general.white_space, unicode::is_white_space(cp));
  }
}

}  // namespace
}  // namespace orbelin::toolkit
