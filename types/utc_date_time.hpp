// A UTC date-time as the daemon's timestamps give it: a proleptic Gregorian
// date in the years -262143 to 262142, a second of the day and a nanosecond
// part that may mark a leap second. Built without the C library's calendar, so
// it behaves the same on every target and for every year in range.
#pragma once

#include <compare>   // operator<=>
#include <cstdint>   // std::int32_t, std::int64_t, std::uint32_t, std::uint8_t
#include <optional>  // std::optional
#include <string>    // std::string

namespace orbelin::types {

/// A day of the proleptic Gregorian calendar.
struct CivilDate {
  std::int32_t year = 1970;
  std::uint8_t month = 1;  ///< 1 to 12
  std::uint8_t day = 1;    ///< 1 to 31

  friend constexpr auto operator<=>(const CivilDate&, const CivilDate&) = default;
};

/// The civil date of `days` since 1970-01-01 (negative before it). Valid for
/// every `days` whose year fits 32 bits.
[[nodiscard]] CivilDate civil_from_days(std::int64_t days) noexcept;

class UtcDateTime {
 public:
  static constexpr std::int32_t kMinYear = -262143;
  static constexpr std::int32_t kMaxYear = 262142;
  /// The first and last whole seconds in range: -262143-01-01T00:00:00Z and
  /// 262142-12-31T23:59:59Z.
  static constexpr std::int64_t kMinSeconds = -8'334'601'228'800;
  static constexpr std::int64_t kMaxSeconds = 8'210'266'876'799;

  /// 1970-01-01T00:00:00Z.
  constexpr UtcDateTime() noexcept = default;

  /// Seconds since 1970-01-01T00:00:00Z, leap seconds not counted.
  [[nodiscard]] constexpr std::int64_t unix_seconds() const noexcept {
    return days_ * kSecondsPerDay + second_of_day_;
  }
  /// 0 to 1 999 999 999; 1 000 000 000 or more only in the 59th second of a
  /// minute, where it marks a leap second.
  [[nodiscard]] constexpr std::uint32_t nanosecond() const noexcept { return nanosecond_; }

  [[nodiscard]] CivilDate date() const noexcept { return civil_from_days(days_); }
  [[nodiscard]] constexpr std::uint32_t second_of_day() const noexcept { return second_of_day_; }
  [[nodiscard]] constexpr std::uint32_t hour() const noexcept { return second_of_day_ / 3600; }
  [[nodiscard]] constexpr std::uint32_t minute() const noexcept { return second_of_day_ / 60 % 60; }
  [[nodiscard]] constexpr std::uint32_t second() const noexcept { return second_of_day_ % 60; }

  /// "1970-01-01T00:00:00Z": whole seconds; a year outside 0 to 9999 carries
  /// its sign and at least four digits ("+10000", "-0001").
  [[nodiscard]] std::string to_iso8601() const;

  friend constexpr auto operator<=>(const UtcDateTime&, const UtcDateTime&) = default;

 private:
  static constexpr std::int64_t kSecondsPerDay = 86'400;

  friend std::optional<UtcDateTime> utc_from_timestamp_seconds(std::int64_t seconds) noexcept;
  friend std::optional<UtcDateTime> utc_from_timestamp(std::int64_t seconds,
                                                       std::int32_t nanos) noexcept;

  std::int64_t days_ = 0;  // since 1970-01-01
  std::uint32_t second_of_day_ = 0;
  std::uint32_t nanosecond_ = 0;
};

/// The date-time `seconds` after 1970-01-01T00:00:00Z with no sub-second
/// part; none outside kMinSeconds to kMaxSeconds.
[[nodiscard]] std::optional<UtcDateTime> utc_from_timestamp_seconds(std::int64_t seconds) noexcept;

/// As utc_from_timestamp_seconds, with `nanos` read as unsigned 32 bits (a
/// negative value is above 2^31): none above 1 999 999 999, and none at or
/// above 1 000 000 000 unless the second of the minute is 59.
[[nodiscard]] std::optional<UtcDateTime> utc_from_timestamp(std::int64_t seconds,
                                                            std::int32_t nanos) noexcept;

}  // namespace orbelin::types
