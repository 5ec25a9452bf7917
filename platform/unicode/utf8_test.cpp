/*
 * Tests the UTF-8 helpers: single decode steps with their consumed lengths, one U+FFFD per maximal
 * subpart over a mixed string, encoding round trips at each length boundary, and removal of whole
 * code points from the end.
 */
#include "platform/unicode/utf8.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orbelin::unicode {
namespace {

// Collects for_each_code_point's output, so a whole string can be compared to an expected code
// point sequence.
std::u32string decode_all(std::string_view bytes) {
  std::u32string out;
  for_each_code_point(bytes, [&](char32_t cp) { out.push_back(cp); });
  return out;
}

TEST(Utf8, DecodeNextTable) {
  struct Case {
    const char* name;
    std::string bytes;
    Decoded expected;
  };
  constexpr char32_t bad = replacement_character;
  // A rejection at the second byte consumes only the lead, because the lead table narrows that
  // byte's range, as in E0 80 or ED A0. A truncation consumes every byte accepted so far, so E2 82
  // gives length 2 even when an A follows.
  const std::vector<Case> cases = {
      {"ascii", "A", {U'A', 1, true}},
      {"nul", std::string(1, '\0'), {0, 1, true}},
      {"two bytes", "\xC3\xA9", {U'\u00E9', 2, true}},
      {"three bytes", "\xE2\x82\xAC", {U'\u20AC', 3, true}},
      {"four bytes", "\xF0\x9F\x98\x80", {U'\U0001F600', 4, true}},
      {"largest", "\xF4\x8F\xBF\xBF", {U'\U0010FFFF', 4, true}},
      {"stray continuation", "\x80z", {bad, 1, false}},
      {"overlong two-byte lead C0", "\xC0\xAF", {bad, 1, false}},
      {"overlong three-byte", "\xE0\x80\xAF", {bad, 1, false}},
      {"overlong four-byte", "\xF0\x8F\xBF\xBF", {bad, 1, false}},
      {"surrogate", "\xED\xA0\x80", {bad, 1, false}},
      {"above U+10FFFF", "\xF4\x90\x80\x80", {bad, 1, false}},
      {"lead F5", "\xF5\x80", {bad, 1, false}},
      {"truncated three-byte", "\xE2\x82", {bad, 2, false}},
      {"truncated then ascii",
       "\xE2\x82"
       "A",
       {bad, 2, false}},
      {"truncated four-byte", "\xF0\x9F\x98", {bad, 3, false}},
      {"lone lead at end", "\xC3", {bad, 1, false}},
      {"empty", "", {bad, 0, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decode_next(c.bytes), c.expected);
  }
}

TEST(Utf8, EveryByteIsConsumedOnceWithMaximalSubparts) {
  // The standard's example: each maximal subpart becomes one U+FFFD.
  const std::string bytes = "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64";
  // F1 80 80 is cut short by E1, E1 80 is cut short by C2, and C2 is cut short by 62; each lone 80
  // or BF is its own subpart. That gives three replacements after a, one after b and two after c.
  EXPECT_EQ(decode_all(bytes), U"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd");
}

TEST(Utf8, EncodeRoundTripsAndReplacesInvalidValues) {
  // The values sit on both sides of every length boundary (7F/80, 7FF/800, FFFF/10000), plus
  // U+0000 and U+10FFFF. Each must decode back as valid, with the length utf8_length predicts.
  for (char32_t cp : {U'\0', U'A', U'\u007F', U'\u0080', U'\u07FF', U'\u0800', U'\uFFFF',
                      U'\U00010000', U'\U0010FFFF'}) {
    SCOPED_TRACE(static_cast<unsigned>(cp));
    const std::string bytes = encode_utf8(cp);
    EXPECT_EQ(bytes.size(), utf8_length(cp));
    EXPECT_EQ(decode_next(bytes), (Decoded{cp, bytes.size(), true}));
  }
  // EF BF BD is the UTF-8 form of U+FFFD.
  EXPECT_EQ(encode_utf8(0xD800), "\xEF\xBF\xBD");
  EXPECT_EQ(encode_utf8(0x110000), "\xEF\xBF\xBD");
  // The lone FF and the truncated E2 82 each become one U+FFFD.
  EXPECT_EQ(sanitize_utf8("ok\xFFok\xE2\x82"), "ok\uFFFDok\uFFFD");
}

TEST(Utf8, PopBackTakesAWholeCodePoint) {
  std::string text = "a\u00E9\u20AC\U0001F600";
  // Each pop removes four, three, two and then one byte; the final pop on the empty string leaves
  // it empty.
  const std::string_view expected[] = {"a\u00E9\u20AC", "a\u00E9", "a", "", ""};
  for (const std::string_view after : expected) {
    pop_back_code_point(text);
    EXPECT_EQ(text, after);
  }
}

}  // namespace
}  // namespace orbelin::unicode
