/*
 * Tests Filter through its public interface. Each valid text must print in its canonical form and
 * parse back to an equal filter. Each malformed text must fail with the error of its bad piece.
 * level_for must pick the longest covering target, and max_level_hint and add_directive must
 * follow replacements. Cases are tables, with SCOPED_TRACE naming the input of any failure.
 */
#include "logging/filter.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace orbelin::logging {
namespace {

// canonical holds the expected to_string text, which also shows the order: longest target first
// and the directive for every target last.
struct ParseCase {
  std::string_view text;
  std::string_view canonical;  // to_string() of the parsed filter
};

TEST(Filter, ParsesValidTexts) {
  // "debug,info" becomes "info" because both pieces target everything and the later one replaces
  // the earlier one. Spaces around '=' and upper-case levels vanish in the canonical text.
  const ParseCase cases[] = {
      {"info", "info"},
      {"INFO", "info"},
      {"Warn", "warn"},
      {"off", "off"},
      {"", ""},
      {",,,", ""},
      {" \t ", ""},
      {"info,,orbelin_tui=debug,", "orbelin_tui=debug,info"},
      {" info , orbelin_tui = DEBUG ", "orbelin_tui=debug,info"},
      {"grpc=warn,grpc::http=trace,trace", "grpc::http=trace,grpc=warn,trace"},
      {"a=info,a=error", "a=error"},      // later replaces earlier for one target
      {"debug,info", "info"},             // also for the directive of every target
      {"orbelin-tui.x::y_1=off", "orbelin-tui.x::y_1=off"},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    const auto filter = Filter::parse(c.text);
    ASSERT_TRUE(filter.has_value());
    EXPECT_EQ(filter->to_string(), c.canonical);
    // The round trip is checked for every case, including the empty texts, whose filter prints as
    // "" and parses back to a filter with no directives.
    const auto again = Filter::parse(filter->to_string());
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again, *filter);
  }
}

TEST(Filter, OneMalformedPieceRejectsTheWholeText) {
  // "info\n" fails because a newline is not a blank that trim removes. The bytes after "caf" are
  // not segment characters. "a=b=info" fails on its level, because the level is taken after the
  // first '='.
  const struct {
    std::string_view text;
    FilterError error;
  } cases[] = {
      {"verbose", FilterError::InvalidLevel},
      {"info,orbelin_tui", FilterError::InvalidLevel},  // a bare target is not a directive
      {"info,orbelin_tui=", FilterError::InvalidLevel},
      {"info,orbelin_tui=loud", FilterError::InvalidLevel},
      {"a=b=info", FilterError::InvalidLevel},
      {"=info", FilterError::InvalidTarget},
      {"info,a::=info", FilterError::InvalidTarget},
      {"info,::a=info", FilterError::InvalidTarget},
      {"a:b=info", FilterError::InvalidTarget},
      {"a b=info", FilterError::InvalidTarget},
      {"caf\xc3\xa9=info", FilterError::InvalidTarget},
      {"info\n", FilterError::InvalidLevel},
      {"a[span]=debug", FilterError::FieldDirective},
      {"a[{id=1}]=debug,info", FilterError::FieldDirective},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    const auto filter = Filter::parse(c.text);
    // ASSERT stops the loop before error() is called on a filter that parsed after all, since
    // reading error() from an expected that holds a value is undefined.
    ASSERT_FALSE(filter.has_value());
    EXPECT_EQ(filter.error(), c.error);
  }
}

TEST(Filter, TargetsMatchByWholeSegmentPrefixAndTheMostSpecificWins) {
  // The directives sort as orbelin_tui::tui::pages, orbelin_tui::tui, orbelin_tui, then the empty
  // target. "orbelin_tui:" falls through to warn because ":" is not a "::" boundary. "ORBELIN_TUI"
  // falls through because case matters. The empty target is covered only by the empty directive.
  const auto filter = Filter::parse("warn,orbelin_tui=debug,orbelin_tui::tui=error,orbelin_tui::tui::pages=off");
  ASSERT_TRUE(filter.has_value());
  const struct {
    std::string_view target;
    LevelFilter level;
  } cases[] = {
      {"orbelin_tui", LevelFilter::Debug},
      {"orbelin_tui::app", LevelFilter::Debug},
      {"orbelin_tuix", LevelFilter::Warn},
      {"orbelin_tui:", LevelFilter::Warn},
      {"orbelin_tui::tui", LevelFilter::Error},
      {"orbelin_tui::tuix", LevelFilter::Debug},
      {"orbelin_tui::tui::pages::settings", LevelFilter::Off},
      {"ORBELIN_TUI", LevelFilter::Warn},
      {"", LevelFilter::Warn},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.target));
    EXPECT_EQ(filter->level_for(c.target), c.level);
  }
  // The hint here is Debug, the most verbose of warn, debug, error and off, so the Trace check
  // below is refused by the hint before any target is compared.
  EXPECT_TRUE(filter->enabled(Level::Debug, "orbelin_tui::app"));
  EXPECT_FALSE(filter->enabled(Level::Trace, "orbelin_tui::app"));
  EXPECT_FALSE(filter->enabled(Level::Info, "orbelin_tuix"));
  EXPECT_TRUE(filter->enabled(Level::Warn, "orbelin_tuix"));
  // orbelin_tui::tui::pages=off covers this target, so even Error is refused.
  EXPECT_FALSE(filter->enabled(Level::Error, "orbelin_tui::tui::pages::settings"));
}

TEST(Filter, WithoutADirectiveForEveryTargetOtherTargetsAreOff) {
  // There is no directive for every target, so any target outside orbelin_tui gets Off from
  // level_for.
  const auto filter = Filter::parse("orbelin_tui=trace");
  ASSERT_TRUE(filter.has_value());
  EXPECT_TRUE(filter->enabled(Level::Trace, "orbelin_tui::app"));
  EXPECT_FALSE(filter->enabled(Level::Error, "grpc"));
  // A default-constructed filter has no directives and a hint of Off, so it refuses even Error.
  EXPECT_FALSE(Filter().enabled(Level::Error, "grpc"));
}

TEST(Filter, OffEnablesNothingAtAnyLevel) {
  Filter filter = *Filter::parse("off");
  for (const Level level : {Level::Trace, Level::Debug, Level::Info, Level::Warn, Level::Error}) {
    EXPECT_FALSE(filter.enabled(level, "orbelin_tui"));
  }
  EXPECT_EQ(filter.max_level_hint(), LevelFilter::Off);
}

TEST(Filter, MaxLevelHintIsTheMostVerboseDirective) {
  const struct {
    std::string_view text;
    LevelFilter hint;
  } cases[] = {
      {"", LevelFilter::Off},
      {"off", LevelFilter::Off},
      {"error", LevelFilter::Error},
      {"info,grpc=warn", LevelFilter::Info},
      {"warn,orbelin_tui::app=trace", LevelFilter::Trace},
      {"orbelin_tui=debug,off", LevelFilter::Debug},
      {"grpc=trace,grpc=error", LevelFilter::Error},  // the replaced level no longer counts
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(Filter::parse(c.text)->max_level_hint(), c.hint);
  }
}

TEST(Filter, AddDirectiveReplacesTheSameTargetAndKeepsTheFilterOnFailure) {
  // Replacing grpc=trace with warn lowers the hint from Trace to Info, the level of the remaining
  // directive for every target.
  Filter filter = *Filter::parse("info,grpc=trace");
  ASSERT_TRUE(filter.add_directive("grpc=warn").has_value());
  EXPECT_EQ(filter.to_string(), "grpc=warn,info");
  EXPECT_EQ(filter.max_level_hint(), LevelFilter::Info);

  EXPECT_EQ(filter.add_directive("grpc=loud").error(), FilterError::InvalidLevel);
  // An empty directive is reported as a missing level. After both failures the filter still prints
  // exactly as before.
  EXPECT_EQ(filter.add_directive("").error(), FilterError::InvalidLevel);
  EXPECT_EQ(filter.to_string(), "grpc=warn,info");
}

TEST(Filter, LevelNamesRoundTrip) {
  for (const LevelFilter level : {LevelFilter::Trace, LevelFilter::Debug, LevelFilter::Info, LevelFilter::Warn,
                                  LevelFilter::Error, LevelFilter::Off}) {
    // Each name printed by level_filter_name must parse back to the same value.
    EXPECT_EQ(parse_level_filter(level_filter_name(level)), level);
  }
  // "WARNING" fails on its length alone, and numbers are never accepted as levels.
  EXPECT_EQ(parse_level_filter("WARNING"), std::nullopt);
  EXPECT_EQ(parse_level_filter("3"), std::nullopt);
}

}  // namespace
}  // namespace orbelin::logging
