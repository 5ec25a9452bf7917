/*
 * Checks build_log_filter through the levels its result gives: the level of the program's own
 * target and of each in-house target and its children, library targets held down whatever the user
 * writes, in-house levels taken from the hint in order, and the size and distinctness of the fixed
 * lists. Also covers every step of one_level_quieter.
 */
#include "orbelin-tui/app/logs/log_filter.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace orbelin::app {
namespace {

using logging::LevelFilter;

struct Case {
  std::string_view name;
  std::optional<std::string_view> option;
  std::optional<std::string_view> env;
  // Expected level of orbelin_tui::app.
  LevelFilter own;       // level of orbelin_tui::app
  LevelFilter in_house;  // level of nftnl, udp_over_tcp and quenvik
};

// In-house expectations follow the hint after the library lists, which is at least warn: "nothing
// given" has hint info and gives warn, while "option error" has hint warn and gives error.
TEST(LogFilter, BaseFilterAndInHouseLevels) {
  // "env not UTF-8 but otherwise valid" fails the UTF-8 check before any parse and falls to info.
  // "empty text" is a given option, so the env is ignored, and the empty filter leaves the
  // program's own target off.
  const Case cases[] = {
      {"nothing given", std::nullopt, std::nullopt, LevelFilter::Info, LevelFilter::Warn},
      {"option trace", "trace", std::nullopt, LevelFilter::Trace, LevelFilter::Debug},
      {"option debug", "debug", std::nullopt, LevelFilter::Debug, LevelFilter::Info},
      {"option warn", "warn", std::nullopt, LevelFilter::Warn, LevelFilter::Error},
      {"option error", "error", std::nullopt, LevelFilter::Error, LevelFilter::Error},
      {"option off", "off", std::nullopt, LevelFilter::Off, LevelFilter::Error},
      {"env debug", std::nullopt, "debug", LevelFilter::Debug, LevelFilter::Info},
      {"option wins over env", "warn", "debug", LevelFilter::Warn, LevelFilter::Error},
      {"malformed option ignores a valid env", "debug,orbelin_tui=loud", "trace", LevelFilter::Info,
       LevelFilter::Warn},
      {"field directive in option", "orbelin_tui[span]=trace", std::nullopt, LevelFilter::Info, LevelFilter::Warn},
      {"malformed env", std::nullopt, "debug,=", LevelFilter::Info, LevelFilter::Warn},
      {"env not UTF-8", std::nullopt, "debug,orbelin_tui\xff=trace", LevelFilter::Info, LevelFilter::Warn},
      {"env not UTF-8 but otherwise valid", std::nullopt, "trace,\xc3=trace", LevelFilter::Info,
       LevelFilter::Warn},
      {"a module turned up", "warn,orbelin_tui::app=trace", std::nullopt, LevelFilter::Trace, LevelFilter::Debug},
      {"the user's word on an in-house target is replaced", "info,quenvik=off,nftnl=error", std::nullopt,
       LevelFilter::Info, LevelFilter::Warn},
      {"empty text enables none of our own", "", "debug", LevelFilter::Off, LevelFilter::Error},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    const logging::Filter filter = build_log_filter(c.option, c.env);
    EXPECT_EQ(filter.level_for("orbelin_tui::app"), c.own);
    for (const std::string_view target : kInHouseTargets) {
      SCOPED_TRACE(std::string(target));
      EXPECT_EQ(filter.level_for(target), c.in_house);
      // A child target such as "nftnl::inner" must follow its parent's directive.
      EXPECT_EQ(filter.level_for(std::string(target) + "::inner"), c.in_house);
    }
  }
}

// The user's trace directives come first and the fixed lists replace them, so grpc and grpc::http
// end at warn and grpc::call_error at error. "orbelin_tui" is in no fixed list and keeps trace.
TEST(LogFilter, LibraryTargetsStayQuietWhateverTheUserAsks) {
  const logging::Filter filter = build_log_filter("trace,grpc=trace,grpc::http=trace,protobuf=debug,grpc::call_error=trace",
                                                  std::nullopt);
  EXPECT_EQ(filter.level_for("grpc"), LevelFilter::Warn);
  EXPECT_EQ(filter.level_for("grpc::http"), LevelFilter::Warn);
  // A grpc target named in no list falls under the "grpc" directive.
  EXPECT_EQ(filter.level_for("grpc::anything_else"), LevelFilter::Warn);
  EXPECT_EQ(filter.level_for("protobuf"), LevelFilter::Warn);
  EXPECT_EQ(filter.level_for("grpc::call_error"), LevelFilter::Error);
  EXPECT_EQ(filter.level_for("grpc::op_failure"), LevelFilter::Error);
  EXPECT_TRUE(filter.enabled(logging::Level::Warn, "grpc"));
  EXPECT_FALSE(filter.enabled(logging::Level::Info, "grpc"));
  EXPECT_EQ(filter.level_for("orbelin_tui"), LevelFilter::Trace);
}

// An in-house target the user named at trace counts for the hint until its
// own directive replaces it, so the first in-house target gets debug and the
// two after it see debug as the most verbose level.
TEST(LogFilter, InHouseLevelsFollowTheHintOfTheFilterAtThatMoment) {
  const logging::Filter filter = build_log_filter("info,nftnl=trace", std::nullopt);
  EXPECT_EQ(filter.level_for("nftnl"), LevelFilter::Debug);
  EXPECT_EQ(filter.level_for("udp_over_tcp"), LevelFilter::Info);
  EXPECT_EQ(filter.level_for("quenvik"), LevelFilter::Info);
  // The hint ends at debug because nftnl's trace was replaced by debug.
  EXPECT_EQ(filter.max_level_hint(), LevelFilter::Debug);
}

TEST(LogFilter, FixedListsHoldDistinctValidTargets) {
  std::set<std::string_view> seen;
  const auto add_all = [&](const auto& targets) {
    for (const std::string_view target : targets) EXPECT_TRUE(seen.insert(target).second) << target;
  };
  add_all(kErrorSilencedTargets);
  add_all(kWarnSilencedTargets);
  add_all(kInHouseTargets);
  // 2 error-list plus 25 warn-list plus 3 in-house targets make 30 distinct names.
  EXPECT_EQ(seen.size(), 30u);
  // Every fixed directive parses (a failure would stop the program) and is in the filter.
  const logging::Filter filter = build_log_filter(std::nullopt, std::nullopt);
  // 31 directives are the 30 fixed ones plus the "info" from the default base.
  EXPECT_EQ(filter.directives().size(), 31u);
}

TEST(LogFilter, OneLevelQuieter) {
  EXPECT_EQ(one_level_quieter(LevelFilter::Trace), LevelFilter::Debug);
  EXPECT_EQ(one_level_quieter(LevelFilter::Debug), LevelFilter::Info);
  EXPECT_EQ(one_level_quieter(LevelFilter::Info), LevelFilter::Warn);
  EXPECT_EQ(one_level_quieter(LevelFilter::Warn), LevelFilter::Error);
  EXPECT_EQ(one_level_quieter(LevelFilter::Error), LevelFilter::Off);
  EXPECT_EQ(one_level_quieter(LevelFilter::Off), LevelFilter::Off);
}

}  // namespace
}  // namespace orbelin::app
