/*
 * Tests timestamp conversion at the range edges and under the nanosecond rules, the time-of-day
 * fields and ordering, and civil_from_days against a day-by-day walk of the Gregorian calendar.
 */
#include "types/utc_date_time.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

namespace orbelin::types {
namespace {

// The extremes of the 64-bit seconds, which must give no date-time.
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

TEST(UtcFromTimestamp, LimitsAndNanosecondRules) {
  struct Case {
    std::int64_t seconds;
    std::int32_t nanos;
    std::optional<const char*> iso;  // none: no date-time
    // The expected nanosecond part, checked only when a date-time is produced.
    std::uint32_t nanosecond = 0;
  };
  const Case cases[] = {
      {0, 0, "1970-01-01T00:00:00Z"},
      {0, 999, "1970-01-01T00:00:00Z", 999},
      {-1, 0, "1969-12-31T23:59:59Z"},
      {951'827'696, 0, "2000-02-29T12:34:56Z"},
      {-2'203'891'200, 0, "1900-03-01T00:00:00Z"},
      {-62'135'596'800, 0, "0001-01-01T00:00:00Z"},
      {-62'167'219'200, 0, "0000-01-01T00:00:00Z"},
      {-62'167'219'201, 0, "-0001-12-31T23:59:59Z"},
      {253'402'300'799, 0, "9999-12-31T23:59:59Z"},
      {253'402'300'800, 0, "+10000-01-01T00:00:00Z"},
      // The exact range: years -262143 to 262142.
      {8'210'266'876'799, 0, "+262142-12-31T23:59:59Z"},
      {8'210'266'876'800, 0, std::nullopt},
      {-8'334'601'228'800, 0, "-262143-01-01T00:00:00Z"},
      {-8'334'601'228'801, 0, std::nullopt},
      // Day numbers beyond 32 bits, and the extremes of the wire type.
      {std::int64_t{1} << 47, 0, std::nullopt},
      {kInt64Max, 0, std::nullopt},
      {kInt64Min, 0, std::nullopt},
      // Nanoseconds: up to 1 999 999 999, the leap range only in second 59.
      {0, 999'999'999, "1970-01-01T00:00:00Z", 999'999'999},
      {59, 1'500'000'000, "1970-01-01T00:00:59Z", 1'500'000'000},
      {1'735'689'599, 1'999'999'999, "2024-12-31T23:59:59Z", 1'999'999'999},
      {58, 1'500'000'000, std::nullopt},
      {60, 1'000'000'000, std::nullopt},
      {59, 2'000'000'000, std::nullopt},
      {59, -1, std::nullopt},  // 4 294 967 295 as unsigned
      {59, std::numeric_limits<std::int32_t>::min(), std::nullopt},
      {8'210'266'876'800, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.seconds << " s, " << c.nanos << " ns");
    const auto time = utc_from_timestamp(c.seconds, c.nanos);
    // A date-time must exist exactly when the row gives a text; rows with none stop here.
    ASSERT_EQ(time.has_value(), c.iso.has_value());
    if (!time) continue;
    EXPECT_EQ(time->to_iso8601(), *c.iso);
    EXPECT_EQ(time->nanosecond(), c.nanosecond);
    // Every accepted timestamp must round-trip to the same Unix seconds, with or without leap
    // nanoseconds.
    EXPECT_EQ(time->unix_seconds(), c.seconds);
  }
}

TEST(UtcFromTimestamp, SecondsOnlyIgnoresTheNanoseconds) {
  const auto time = utc_from_timestamp_seconds(0);
  ASSERT_TRUE(time);
  EXPECT_EQ(time->nanosecond(), 0U);
  EXPECT_EQ(time->to_iso8601(), "1970-01-01T00:00:00Z");
  // One second past each end of the range gives none, and the end itself gives a date-time.
  EXPECT_FALSE(utc_from_timestamp_seconds(8'210'266'876'800));
  EXPECT_FALSE(utc_from_timestamp_seconds(-8'334'601'228'801));
  EXPECT_TRUE(utc_from_timestamp_seconds(8'210'266'876'799));
  EXPECT_TRUE(utc_from_timestamp_seconds(-8'334'601'228'800));
}

TEST(UtcFromTimestamp, TimeOfDayFields) {
  const auto time = utc_from_timestamp_seconds(951'827'696);
  ASSERT_TRUE(time);
  // 951 827 696 seconds is 11 016 whole days, which reaches 2000-02-29, plus 45 296 seconds, which
  // is 12:34:56.
  EXPECT_EQ(time->date(), (CivilDate{2000, 2, 29}));
  EXPECT_EQ(time->hour(), 12U);
  EXPECT_EQ(time->minute(), 34U);
  EXPECT_EQ(time->second(), 56U);
  // Comparison goes through days, then the second of the day, then the nanosecond, so a leap
  // nanosecond sorts after the largest ordinary one in the same second.
  EXPECT_LT(*utc_from_timestamp(59, 999'999'999), *utc_from_timestamp(59, 1'000'000'000));
}

// Walks day by day over four 400-year cycles on both sides of the epoch and
// checks that each date follows the one before by the Gregorian rules.
TEST(CivilFromDays, EveryDayFollowsThePreviousOne) {
  // Leap years by the Gregorian rule: 2000 is one, 1900 is not.
  auto is_leap = [](std::int32_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; };
  auto month_length = [&](std::int32_t y, int m) {
    constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && is_leap(y) ? 29 : kLengths[m - 1];
  };
  ASSERT_EQ(civil_from_days(0), (CivilDate{1970, 1, 1}));
  // Two 400-year eras of 146 097 days on each side of 1970-01-01.
  constexpr std::int64_t kSpan = 2 * 146'097;
  // Starts from the day before the walk, so the walk's first day is checked as well.
  CivilDate previous = civil_from_days(-kSpan - 1);
  for (std::int64_t days = -kSpan; days <= kSpan; ++days) {
    const CivilDate date = civil_from_days(days);
    CivilDate expected = previous;
    // The expected date is the previous one advanced by one day, rolling over at the end of the
    // month and then at the end of the year.
    if (expected.day < month_length(expected.year, expected.month)) {
      ++expected.day;
    } else if (expected.month < 12) {
      ++expected.month;
      expected.day = 1;
    } else {
      expected = CivilDate{expected.year + 1, 1, 1};
    }
    ASSERT_EQ(date, expected) << "day " << days;
    previous = date;
  }
}

}  // namespace
}  // namespace orbelin::types
