#include "platform/unicode/trim.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace orbelin::unicode {
namespace {

TEST(TrimWhiteSpace, DropsUnicodeWhiteSpaceAtBothEndsOnly) {
  struct Case {
    std::string_view text;
    std::string_view expected;
  };
  const Case cases[] = {
      {"", ""},
      {"   ", ""},
      {"abc", "abc"},
      {" \t\n\r\v\fabc \t", "abc"},
      {"a b", "a b"},
      {"\u00A0\u2003\u3000 12 34\u2029\u0085", "12 34"},  // no-break, em and ideographic spaces
      {"\u200Babc", "\u200Babc"},                          // zero width space is not White_Space
      {" \xFF ", "\xFF"},                                  // an invalid byte is text
      {"\xE2\x80 x", "\xE2\x80 x"},                        // so is a truncated sequence
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(trim_white_space(c.text), c.expected);
  }
}

}  // namespace
}  // namespace orbelin::unicode
