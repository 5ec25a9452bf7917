/*
 * Checks the property queries of properties.hpp against fixed code points: the width class and the
 * column count that follows from it, control and white-space membership, default-ignorable
 * membership, and the display width of whole UTF-8 strings. Each loop sets SCOPED_TRACE to the
 * numeric code point, so a failing expectation names its case.
 */
#include "platform/unicode/properties.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace orbelin::unicode {
namespace {

// The rows cover C0 and C1 controls, combining and enclosing marks, Hangul jamo, zero-width format
// characters, wide and fullwidth forms, emoji, plane-2 ideographs, and tag and variation
// selectors. The last two rows are U+10FFFF and 0x110000, which lies past the code space; both are
// expected to be narrow.
TEST(Properties, WidthClassTable) {
  struct Case {
    char32_t cp;
    WidthClass expected;
  };
  const std::vector<Case> cases = {
      {U'\0', WidthClass::control},        {0x1B, WidthClass::control},
      {0x1F, WidthClass::control},         {0x7F, WidthClass::control},
      {0x80, WidthClass::control},         {0x9B, WidthClass::control},
      {0x9F, WidthClass::control},         {U' ', WidthClass::narrow},
      {U'a', WidthClass::narrow},          {U'\u00A0', WidthClass::narrow},
      {U'\u00AD', WidthClass::narrow},                                     // soft hyphen is visible
      {U'\u00E9', WidthClass::narrow},     {U'\u0300', WidthClass::zero},  // combining grave
      {U'\u0488', WidthClass::zero},                                       // enclosing mark (Me)
      {U'\u0600', WidthClass::narrow},  // prepended concatenation mark
      {U'\u1160', WidthClass::zero},       {U'\u11FF', WidthClass::zero},
      {U'\u1100', WidthClass::wide},  // Hangul leading consonant
      {U'\u200B', WidthClass::zero},       {U'\u200D', WidthClass::zero},
      {U'\u2060', WidthClass::zero},       {U'\uFE0F', WidthClass::zero},
      {U'\uFEFF', WidthClass::zero},       {U'\u2022', WidthClass::narrow},
      {U'\u2500', WidthClass::narrow},     {U'\u2588', WidthClass::narrow},
      {U'\u280B', WidthClass::narrow},     {U'\u231A', WidthClass::wide},  // watch, emoji
      {U'\u3000', WidthClass::wide},       {U'\u3099', WidthClass::zero},  // combining kana
      {U'\u4E00', WidthClass::wide},       {U'\u9FFF', WidthClass::wide},  // unassigned CJK
      {U'\uAC00', WidthClass::wide},       {U'\uFF21', WidthClass::wide},  // fullwidth A
      {U'\uFF61', WidthClass::narrow},                                     // halfwidth
      {U'\U0001F600', WidthClass::wide},   {U'\U0001F1E6', WidthClass::wide},
      {U'\U00020000', WidthClass::wide},   {U'\U0002FFFD', WidthClass::wide},
      {U'\U000E0001', WidthClass::zero},   {U'\U000E0100', WidthClass::zero},
      {U'\U0010FFFF', WidthClass::narrow}, {0x110000, WidthClass::narrow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.cp));
    EXPECT_EQ(width_class(c.cp), c.expected);
    // The column count depends only on the class: zero gives 0, wide gives 2, and anything else,
    // control included, gives 1. For example, 0x1B is control and so expects one column.
    const std::uint8_t columns = c.expected == WidthClass::zero   ? 0
                                 : c.expected == WidthClass::wide ? 2
                                                                  : 1;
    EXPECT_EQ(column_width(c.cp), columns);
  }
  // 0x85 is a C1 control that is also white space, while U+00A0 is not a control, so the two
  // properties are checked separately.
  EXPECT_TRUE(is_control(0x85));
  EXPECT_FALSE(is_control(0xA0));
}

// Widths add up per code point: "e" plus a combining acute gives 1, two CJK ideographs give 2 each
// for 4, and each arrow gives 1.
TEST(Properties, DisplayWidthOfText) {
  EXPECT_EQ(display_width(""), 0u);
  EXPECT_EQ(display_width("orbelin-tui"), 11u);
  EXPECT_EQ(display_width("e\u0301"), 1u);
  EXPECT_EQ(display_width("日本"), 4u);
  EXPECT_EQ(display_width("↑↓←→"), 4u);
  EXPECT_EQ(display_width("a\tb"), 3u);  // a control is one replacement cell
  EXPECT_EQ(display_width("a\xFF"
                          "b"),
            3u);  // invalid byte is one U+FFFD
}

// The negatives sit right next to the set, such as 0x84 and 0x86 on either side of 0x85, as well
// as zero width space, joiner, word joiner and the byte order mark, which show nothing but are not
// White_Space.
TEST(Properties, WhiteSpaceIsTheUnicodeSet) {
  for (char32_t cp : {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x2000, 0x200A,
                      0x2028, 0x2029, 0x202F, 0x205F, 0x3000}) {
    SCOPED_TRACE(static_cast<unsigned>(cp));
    EXPECT_TRUE(is_white_space(cp));
  }
  for (char32_t cp : {0x00, 0x08, 0x0E, 0x1F, 0x21, 0x84, 0x86, 0x180E, 0x200B, 0x200D, 0x2060,
                      0xFEFF, 0x3001, 0x10FFFF}) {
    SCOPED_TRACE(static_cast<unsigned>(cp));
    EXPECT_FALSE(is_white_space(cp));
  }
}

// The positives include soft hyphen, the bidi controls, variation selectors and the tag block up
// to U+E0FFF; U+E1000, just past that block, is a negative.
TEST(Properties, DefaultIgnorable) {
  for (char32_t cp : {0xAD, 0x034F, 0x061C, 0x200B, 0x200D, 0x200E, 0x202E, 0x2060, 0x2066, 0xFE0F,
                      0xFEFF, 0xE0001, 0xE0100, 0xE0FFF}) {
    SCOPED_TRACE(static_cast<unsigned>(cp));
    EXPECT_TRUE(is_default_ignorable(cp));
  }
  for (char32_t cp : {0x20, 0x41, 0x0300, 0x1F600, 0x2022, 0xE1000}) {
    SCOPED_TRACE(static_cast<unsigned>(cp));
    EXPECT_FALSE(is_default_ignorable(cp));
  }
}

}  // namespace
}  // namespace orbelin::unicode
