#include "types/title_case.hpp"

#include <gtest/gtest.h>

namespace orbelin::types {
namespace {

TEST(TitleCase, Table) {
  struct Case {
    const char* input;
    const char* expected;
  };
  const Case cases[] = {
      {"happy koala", "Happy Koala"},
      {"  happy   koala  ", "Happy Koala"},
      {"hAPPY kOALA", "HAPPY KOALA"},
      {"", ""},
      {" \t\n ", ""},
      {"happy\tkoala", "Happy Koala"},
      {"happy\nkoala", "Happy Koala"},
      {"happy\r\n\v\fkoala", "Happy Koala"},
      {"1st (koala) -x", "1st (koala) -x"},
      {"\xC3\x9F"
       "bar",
       "SSbar"},  // ß: two capital letters S
      {"\xEF\xAC\x83"
       "x",
       "FFIx"},                                    // U+FB03 ﬃ: three characters
      {"\xC3\xA9t\xC3\xA9", "\xC3\x89t\xC3\xA9"},  // é only first
      {"\xCE\x90", "\xCE\x99\xCC\x88\xCC\x81"},    // U+0390: one becomes three
      // Every White_Space character separates words.
      {"a\xC2\x85"
       "b\xC2\xA0"
       "c\xE1\x9A\x80"
       "d\xE2\x80\x80"
       "e\xE2\x80\x8A"
       "f\xE2\x80\xA8"
       "g\xE2\x80\xA9"
       "h\xE2\x80\xAF"
       "i\xE2\x81\x9F"
       "j\xE3\x80\x80"
       "k",
       "A B C D E F G H I J K"},
      // Not White_Space: zero-width space U+200B, U+180E and U+FEFF stay inside the word.
      {"a\xE2\x80\x8B"
       "b \xE1\xA0\x8E"
       "c \xEF\xBB\xBF"
       "d",
       "A\xE2\x80\x8B"
       "b \xE1\xA0\x8E"
       "c \xEF\xBB\xBF"
       "d"},
      // Invalid UTF-8 is kept byte for byte.
      {"\xFF"
       "abc \x80x",
       "\xFF"
       "abc \x80x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(title_case(c.input), c.expected);
  }
}

}  // namespace
}  // namespace orbelin::types
