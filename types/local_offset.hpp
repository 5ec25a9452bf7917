// The local time zone's offset from UTC, as the C library's zone rules give it.
#pragma once

#include <cstdint>  // std::int32_t, std::int64_t

namespace orbelin::types {

/// Seconds east of UTC that local time is ahead at the instant `unix_seconds`
/// (daylight saving included). 0 when the zone is unknown or the C library
/// cannot place the instant. Never fails.
[[nodiscard]] std::int32_t utc_offset_at(std::int64_t unix_seconds) noexcept;

}  // namespace orbelin::types
