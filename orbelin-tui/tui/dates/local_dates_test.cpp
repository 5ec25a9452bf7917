/*
 * Tests the date formatters, first at fixed offsets and then in the process's local zone set
 * through PinnedZone. The table cases check offset arithmetic that crosses day, month and year
 * boundaries, a half-hour offset, and a leap day past 32-bit time. The LocalZone fixture pins UTC0
 * when it is constructed and gives the process back its own TZ when it is destroyed, so a pin()
 * inside a test lasts only for that test.
 */
#include "orbelin-tui/tui/dates/local_dates.hpp"

#include <gtest/gtest.h>

#include <cstdint>  // std::int32_t, std::int64_t
#include <string>   // std::string

#include "orbelin-tui/tui/dates/pinned_zone.hpp"
#include "types/local_offset.hpp"

namespace orbelin::tui {
namespace {

// Converts Unix seconds to a UtcDateTime; value() needs an instant that can be represented, as
// every constant below is.
types::UtcDateTime at(std::int64_t unix_seconds) { return types::utc_from_timestamp_seconds(unix_seconds).value(); }

constexpr std::int64_t kJan5At0005 = 1767571500;   // 2026-01-05 00:05 UTC
constexpr std::int64_t kJan5At1200 = 1767614400;   // 2026-01-05 12:00 UTC
constexpr std::int64_t kJan5At2330 = 1767655800;   // 2026-01-05 23:30 UTC
constexpr std::int64_t kJan1At0300 = 1767236400;   // 2026-01-01 03:00 UTC
constexpr std::int64_t kJan15At1100 = 1768474800;  // 2026-01-15 11:00 UTC
constexpr std::int64_t kJul1At2230 = 1782945000;   // 2026-07-01 22:30 UTC
constexpr std::int64_t kMar29At0059 = 1774745940;  // 2026-03-29 00:59 UTC, a minute before summer time
constexpr std::int64_t kMar29At0100 = 1774746000;  // 2026-03-29 01:00 UTC
constexpr std::int64_t kFeb29In2040 = 2214135900;  // 2040-02-29 13:45 UTC, past 32-bit time

TEST(LocalDates, BothFormatsAtAGivenOffset) {
  struct Case {
    std::int64_t utc;
    std::int32_t offset;
    const char* day;
    const char* date_time;
  };
  // Offsets are seconds east of UTC: 3600 moves 23:30 on the 5th to 00:30 on the 6th, -5 h moves
  // 03:00 on Jan 1 back into 2025, 5 h 30 m turns noon into 5:30 PM, and 11 h carries Feb 29 2040
  // 13:45 into Mar 1.
  const Case cases[] = {
      {kJan5At0005, 0, "2026-01-05", "Jan 5, 2026 12:05 AM"},
      {kJan5At1200, 0, "2026-01-05", "Jan 5, 2026 12:00 PM"},
      {kJan5At2330, 0, "2026-01-05", "Jan 5, 2026 11:30 PM"},
      {kJan5At2330, 3600, "2026-01-06", "Jan 6, 2026 12:30 AM"},  // the next local day
      {kJan1At0300, -5 * 3600, "2025-12-31", "Dec 31, 2025 10:00 PM"},
      {kJan5At1200, 5 * 3600 + 1800, "2026-01-05", "Jan 5, 2026 5:30 PM"},
      {kFeb29In2040, 0, "2040-02-29", "Feb 29, 2040 1:45 PM"},
      {kFeb29In2040, 11 * 3600, "2040-03-01", "Mar 1, 2040 12:45 AM"},
  };
  for (const Case& c : cases) {
    // The expected date-time string names the failing case.
    SCOPED_TRACE(c.date_time);
    EXPECT_EQ(format_day(at(c.utc), c.offset), c.day);
    EXPECT_EQ(format_date_time(at(c.utc), c.offset), c.date_time);
  }
}

TEST(LocalDates, EveryMonthHasItsEnglishAbbreviation) {
  const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::int64_t mid_month = kJan15At1100;
  for (const char* month : months) {
    SCOPED_TRACE(month);
    // The prefix also needs a day from 10 to 19, so drifting out of mid-month fails the case
    // rather than passing under another month's name.
    EXPECT_TRUE(format_date_time(at(mid_month), 0).starts_with(std::string(month) + " 1"));
    mid_month += 30LL * 86400 + 10 * 3600;  // stays within days 14 to 18 of each month
  }
}

class LocalZone : public ::testing::Test {
 protected:
  // Built before each test and destroyed after it, so the machine's zone never leaks into the
  // results.
  testing::PinnedZone zone_{"UTC0"};
  static void pin(const char* zone) { testing::PinnedZone::pin(zone); }
};

TEST_F(LocalZone, UtcZone) {
  pin("UTC0");
  EXPECT_EQ(types::utc_offset_at(kJan5At0005), 0);
  EXPECT_EQ(format_local_date_time(at(kJan5At0005)), "Jan 5, 2026 12:05 AM");
  EXPECT_EQ(format_local_date_time(at(kJan5At1200)), "Jan 5, 2026 12:00 PM");
  EXPECT_EQ(format_local_day(at(kJan5At2330)), "2026-01-05");
  EXPECT_EQ(format_local_date_time(at(kFeb29In2040)), "Feb 29, 2040 1:45 PM");
}

TEST_F(LocalZone, ZoneWithDaylightSavingUsesTheOffsetInForceAtTheInstant) {
  pin("CET-1CEST,M3.5.0,M10.5.0/3");  // Central Europe, as a rule needing no zone files
  EXPECT_EQ(format_local_date_time(at(kJan15At1100)), "Jan 15, 2026 12:00 PM");
  // In July the zone is on CEST, two hours ahead, so 22:30 UTC is already the next local day.
  EXPECT_EQ(format_local_date_time(at(kJul1At2230)), "Jul 2, 2026 12:30 AM");
  EXPECT_EQ(format_local_date_time(at(kMar29At0059)), "Mar 29, 2026 1:59 AM");
  // Summer time starts at 01:00 UTC, so the local clock jumps from 1:59 to 3:00 AM.
  EXPECT_EQ(format_local_date_time(at(kMar29At0100)), "Mar 29, 2026 3:00 AM");
  // In January the zone is one hour ahead, so 23:30 UTC falls on the next local day.
  EXPECT_EQ(format_local_day(at(kJan5At2330)), "2026-01-06");
  // February 2040 is in winter time, so the offset is one hour.
  EXPECT_EQ(format_local_date_time(at(kFeb29In2040)), "Feb 29, 2040 2:45 PM");
}

TEST_F(LocalZone, AnUnknownZoneReadsAsUtc) {
  // A zone name that cannot be resolved gives an offset of 0, so the local reading equals UTC.
  pin("No/Such_Zone");
  EXPECT_EQ(types::utc_offset_at(kJul1At2230), 0);
  EXPECT_EQ(format_local_date_time(at(kJul1At2230)), "Jul 1, 2026 10:30 PM");
}

}  // namespace
}  // namespace orbelin::tui
