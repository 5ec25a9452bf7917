/*
 * Tests the debug notation helpers against exact expected strings: escaping in quoted texts, float
 * forms that always read as floats, the struct builder with and without fields, and the nesting of
 * optionals, tuples and lists.
 */
#include "types/debug_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace orbelin::types {
namespace {

TEST(DebugQuoted, EscapesQuotesBackslashesAndControlCharacters) {
  struct Case {
    std::string text;
    std::string form;
  };
  const Case cases[] = {
      {"", R"("")"},
      {"plain text", R"("plain text")"},
      {R"(say "hi")", R"("say \"hi\"")"},
      {R"(C:\dir)", R"("C:\\dir")"},
      {"a\nb\rc\td", R"("a\nb\rc\td")"},
      {std::string("nul\0end", 7), R"("nul\0end")"},
      {"\x1b[31m", R"("\u{1b}[31m")"},
      {"\x7f", R"("\u{7f}")"},
      {"\xc2\x9b"
       "2J",
       R"("\u{9b}2J")"},                           // C1 control (CSI) in UTF-8
      {"Zürich \xc2\xa0", "\"Zürich \xc2\xa0\""},  // other non-ASCII stays
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    EXPECT_EQ(debug_quoted(c.text), c.form);
  }
}

TEST(DebugFloat, AlwaysReadsAsAFloat) {
  struct Case {
    double value;
    const char* form;
  };
  // 1e15 still prints in full with ".0" while 1e16 switches to an exponent, and 0.1 + 0.2 shows
  // the shortest digits that round-trip rather than a rounded value.
  const Case cases[] = {
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {1.0, "1.0"},
      {-33.5, "-33.5"},
      {59.3293, "59.3293"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1e15, "1000000000000000.0"},
      {1e16, "1e16"},
      {1.5e-7, "1.5e-7"},
      {0.0001, "0.0001"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    EXPECT_EQ(debug_float(c.value), c.form);
  }
}

TEST(DebugStruct, JoinsFieldsInBracesAndDropsThemWhenThereAreNone) {
  EXPECT_EQ(DebugStruct("Disconnected")
                .field("location", "None")
                .field("locked_down", debug_bool(true))
                .finish(),
            "Disconnected { location: None, locked_down: true }");
  // Without fields the name stands alone, with no braces.
  EXPECT_EQ(DebugStruct("Empty").finish(), "Empty");
}

TEST(DebugComposition, NestsOptionalsTuplesAndLists) {
  const std::optional<std::string> reason = "[Unknown]";
  const std::optional<std::string> none;
  const auto quoted = [](const std::string& text) { return debug_quoted(text); };
  EXPECT_EQ(debug_tuple("AuthFailed", debug_optional(reason, quoted)),
            R"(AuthFailed(Some("[Unknown]")))");
  // An absent optional prints None without a Some wrapper, inside the same tuple.
  EXPECT_EQ(debug_tuple("AuthFailed", debug_optional(none, quoted)), "AuthFailed(None)");
  EXPECT_EQ(DebugList().entry(R"("a")").entry(R"("b")").finish(), R"(["a", "b"])");
  // An empty list still gets both brackets, unlike an empty struct.
  EXPECT_EQ(DebugList().finish(), "[]");
}

}  // namespace
}  // namespace orbelin::types
