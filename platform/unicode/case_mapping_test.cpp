/*
 * Checks upper_mapping and lower_mapping on single code points: ASCII, code points already in the
 * target case, expansions to two or three code points, and code points beyond the Basic
 * Multilingual Plane. It also checks whole-text conversion with invalid and empty input, and that
 * the append functions extend an existing string.
 */
#include "platform/unicode/case_mapping.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace orbelin::unicode {
namespace {

TEST(CaseMapping, UpperTable) {
  struct Case {
    char32_t cp;
    std::u32string expected;
  };
  // The cases cover the ASCII branch, the multi-code-point table and the run lookup, including
  // code points with no mapping that must come back unchanged.
  const std::vector<Case> cases = {
      {U'a', U"A"},
      {U'z', U"Z"},
      {U'A', U"A"},
      {U'1', U"1"},
      {U'\u00E9', U"\u00C9"},
      {U'\u00FF', U"\u0178"},
      {U'\u00DF', U"SS"},
      {U'\uFB03', U"FFI"},
      {U'\u0149', U"\u02BCN"},
      {U'\u0390', U"\u0399\u0308\u0301"},
      {U'\u0101', U"\u0100"},
      {U'\u0100', U"\u0100"},
      {U'\u01C5', U"\u01C4"},
      {U'\u0131', U"I"},
      {U'\u03C2', U"\u03A3"},
      {U'\u0434', U"\u0414"},
      {U'\u0561', U"\u0531"},
      {U'\u1F80', U"\u1F08\u0399"},
      {U'\u2170', U"\u2160"},
      {U'\u24D0', U"\u24B6"},
      {U'\uFF41', U"\uFF21"},
      {U'\U00010428', U"\U00010400"},
      {U'\U0001E922', U"\U0001E900"},
      {U'\u4E00', U"\u4E00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.cp));
    EXPECT_EQ(upper_mapping(c.cp).view(), c.expected);
  }
}

TEST(CaseMapping, LowerTable) {
  struct Case {
    char32_t cp;
    std::u32string expected;
  };
  // U+00DF appears here as a code point with no lower mapping, so it maps to itself even though
  // its upper mapping expands.
  const std::vector<Case> cases = {
      {U'A', U"a"},
      {U'a', U"a"},
      {U'\u00C9', U"\u00E9"},
      {U'\u0178', U"\u00FF"},
      {U'\u0130', U"i\u0307"},
      {U'\u0100', U"\u0101"},
      {U'\u0101', U"\u0101"},
      {U'\u01C5', U"\u01C6"},
      {U'\u03A3', U"\u03C3"},
      {U'\u0414', U"\u0434"},
      {U'\u1E9E', U"\u00DF"},
      {U'\u2126', U"\u03C9"},
      {U'\u212A', U"k"},
      {U'\uFF21', U"\uFF41"},
      {U'\U00010400', U"\U00010428"},
      {U'\u00DF', U"\u00DF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.cp));
    EXPECT_EQ(lower_mapping(c.cp).view(), c.expected);
  }
}

TEST(CaseMapping, WholeTexts) {
  EXPECT_EQ(to_upper("straße"), "STRASSE");
  EXPECT_EQ(to_upper("ﬁne día"), "FINE DÍA");
  EXPECT_EQ(to_lower("SE-GOT-WG-001.Relays.EXAMPLE"), "se-got-wg-001.relays.example");
  EXPECT_EQ(to_lower("ÅÄÖ İ"), "åäö i\u0307");
  // The invalid byte becomes U+FFFD, and the letters before it are still mapped.
  EXPECT_EQ(to_upper("bad\xFF"), "BAD\uFFFD");
  EXPECT_EQ(to_upper(""), "");
  // Starting from "x" shows that append_upper and append_lower add to the string rather than
  // replace it.
  std::string out = "x";
  append_upper(out, U'ß');
  append_lower(out, U'Σ');
  EXPECT_EQ(out, "xSSσ");
}

}  // namespace
}  // namespace orbelin::unicode
