// Dates the user reads: a UTC instant shown in the local time zone, with English month
// names and AM/PM whatever the locale.
#pragma once

#include <cstdint>  // std::int32_t
#include <string>   // std::string

#include "types/utc_date_time.hpp"

namespace orbelin::tui {

/// "2026-03-05": the date of `time` at `utc_offset_seconds` east of UTC.
[[nodiscard]] std::string format_day(const types::UtcDateTime& time, std::int32_t utc_offset_seconds);

/// "Mar 5, 2026 3:07 PM": abbreviated month, day and 12-hour hour without a leading zero,
/// two-digit minutes; midnight is 12:00 AM and noon 12:00 PM.
[[nodiscard]] std::string format_date_time(const types::UtcDateTime& time, std::int32_t utc_offset_seconds);

/// The same in the local time zone, at the offset in force at `time`.
[[nodiscard]] std::string format_local_day(const types::UtcDateTime& time);
[[nodiscard]] std::string format_local_date_time(const types::UtcDateTime& time);

}  // namespace orbelin::tui
