#include "orbelin-tui/tui/dates/local_dates.hpp"

#include <array>        // std::array
#include <string_view>  // std::string_view

#include <fmt/format.h>

#include "types/local_offset.hpp"

namespace orbelin::tui {
namespace {

constexpr std::array<std::string_view, 12> kMonthAbbreviations = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The wall-clock reading at the offset, carried as a UTC value of the same fields. At the
// very ends of the representable range the shifted reading may not exist; UTC is shown then.
types::UtcDateTime wall_clock(const types::UtcDateTime& time, std::int32_t utc_offset_seconds) {
  return types::utc_from_timestamp_seconds(time.unix_seconds() + utc_offset_seconds).value_or(time);
}

}  // namespace

std::string format_day(const types::UtcDateTime& time, std::int32_t utc_offset_seconds) {
  const types::CivilDate date = wall_clock(time, utc_offset_seconds).date();
  return fmt::format("{}-{:02}-{:02}", date.year, date.month, date.day);
}

std::string format_date_time(const types::UtcDateTime& time, std::int32_t utc_offset_seconds) {
  const types::UtcDateTime local = wall_clock(time, utc_offset_seconds);
  const types::CivilDate date = local.date();
  const std::uint32_t hour = local.hour();
  const std::uint32_t twelve_hour = hour % 12 == 0 ? 12 : hour % 12;
  return fmt::format("{} {}, {} {}:{:02} {}", kMonthAbbreviations[date.month - 1U], date.day, date.year,
                     twelve_hour, local.minute(), hour < 12 ? "AM" : "PM");
}

std::string format_local_day(const types::UtcDateTime& time) {
  return format_day(time, types::utc_offset_at(time.unix_seconds()));
}

std::string format_local_date_time(const types::UtcDateTime& time) {
  return format_date_time(time, types::utc_offset_at(time.unix_seconds()));
}

}  // namespace orbelin::tui
