/*
 * Converts Unix timestamps to UTC date-times within the years -262143 to 262142 and formats them.
 * utc_from_timestamp_seconds splits the seconds into whole days and a second of the day and checks
 * the range through civil_from_days. utc_from_timestamp then adds a nanosecond part.
 */
#include "types/utc_date_time.hpp"

#include <fmt/format.h>  // fmt::format

#include <cstdlib>  // std::abs
#include <limits>   // std::numeric_limits

namespace orbelin::types {
namespace {

constexpr std::int64_t kDaysPerEra = 146'097;  // 400 Gregorian years
// Day number 1 is 0001-01-01, so 1970-01-01 is day 719 163.
constexpr std::int64_t kEpochDayNumber = 719'163;

std::int64_t floor_div(std::int64_t a, std::int64_t b) noexcept {
  const std::int64_t quotient = a / b;
  // Turns truncation into floor division: floor_div(-1, 146097) gives quotient 0 with remainder -1
  // and differing signs, so the result is -1.
  return (a % b != 0 && (a < 0) != (b < 0)) ? quotient - 1 : quotient;
}

}  // namespace

CivilDate civil_from_days(std::int64_t days) noexcept {
  // Counted from 0000-03-01, so that the leap day ends each 4-year cycle and
  // the month lengths repeat from March on.
  const std::int64_t shifted = days + 719'468;
  const std::int64_t era = floor_div(shifted, kDaysPerEra);
  const std::int64_t day_of_era = shifted - era * kDaysPerEra;  // 0 to 146096
  // Traced for days 0: shifted is 719 468, era 4, day_of_era 135 080, year_of_era 369, day_of_year
  // 306 and march_month 10, giving day 1, month 1 and year 369 + 1600 + 1 = 1970.
  const std::int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36'524 - day_of_era / 146'096) /
      365;  // 0 to 399
  const std::int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t march_month = (5 * day_of_year + 2) / 153;  // 0 is March
  const auto day = static_cast<std::uint8_t>(day_of_year - (153 * march_month + 2) / 5 + 1);
  const auto month =
      static_cast<std::uint8_t>(march_month < 10 ? march_month + 3 : march_month - 9);
  const std::int64_t year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
  return CivilDate{static_cast<std::int32_t>(year), month, day};
}

std::optional<UtcDateTime> utc_from_timestamp_seconds(std::int64_t seconds) noexcept {
  // Floor division by way of the remainder: days × 86400 alone could overflow.
  std::int64_t days = seconds / UtcDateTime::kSecondsPerDay;
  std::int64_t second_of_day = seconds % UtcDateTime::kSecondsPerDay;
  // C++ division truncates toward zero, so -1 gives days 0 and remainder -1; adding a day gives
  // second 86 399 of day -1, which is 1969-12-31T23:59:59.
  if (second_of_day < 0) {
    second_of_day += UtcDateTime::kSecondsPerDay;
    --days;
  }
  const std::int64_t day_number = days + kEpochDayNumber;
  // Keeps days small enough that the year civil_from_days returns fits 32 bits; kInt64Max seconds
  // stops here, while 2^47 seconds passes and then fails the year check.
  if (day_number < std::numeric_limits<std::int32_t>::min() ||
      day_number > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  const CivilDate date = civil_from_days(days);
  if (date.year < UtcDateTime::kMinYear || date.year > UtcDateTime::kMaxYear) return std::nullopt;

  UtcDateTime result;
  result.days_ = days;
  result.second_of_day_ = static_cast<std::uint32_t>(second_of_day);
  return result;
}

std::optional<UtcDateTime> utc_from_timestamp(std::int64_t seconds, std::int32_t nanos) noexcept {
  auto result = utc_from_timestamp_seconds(seconds);
  if (!result) return std::nullopt;
  // Read as unsigned, a negative nanos such as -1 becomes 4 294 967 295 and fails the next check.
  const auto nanosecond = static_cast<std::uint32_t>(nanos);
  if (nanosecond > 1'999'999'999U) return std::nullopt;
  if (nanosecond >= 1'000'000'000U && result->second() != 59) return std::nullopt;
  result->nanosecond_ = nanosecond;
  return result;
}

std::string UtcDateTime::to_iso8601() const {
  const CivilDate civil = date();
  std::string year;
  if (civil.year >= 0 && civil.year <= 9999) {
    year = fmt::format("{:04}", civil.year);
  } else {
    year = fmt::format("{}{:04}", civil.year < 0 ? '-' : '+', std::abs(civil.year));
  }
  return fmt::format("{}-{:02}-{:02}T{:02}:{:02}:{:02}Z", year, civil.month, civil.day, hour(),
                     minute(), second());
}

}  // namespace orbelin::types
