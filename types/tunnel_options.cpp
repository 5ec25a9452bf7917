/*
 * Builds the rotation interval's error texts and checks a pair of seconds and nanoseconds against
 * its bounds.
 */
#include "types/tunnel_options.hpp"

#include <fmt/format.h>

namespace orbelin::types {

std::string display(RotationIntervalError error) {
  switch (error) {
    case RotationIntervalError::TooShort:
      // 86 400 seconds divided by 3600 gives the 24 in the text; the maximum gives 720 the same
      // way.
      return fmt::format("Rotation interval must be at least {} hours", RotationInterval::kMinSeconds / 3600);
    case RotationIntervalError::TooLong:
      return fmt::format("Rotation interval must be at most {} hours", RotationInterval::kMaxSeconds / 3600);
  }
  return {};
}

std::expected<RotationInterval, RotationIntervalError> RotationInterval::try_new(std::int64_t seconds,
                                                                                std::int32_t nanos) noexcept {
  if (seconds < kMinSeconds) return std::unexpected(RotationIntervalError::TooShort);
  // The maximum is inclusive only as a whole number of seconds: 2 592 000 seconds with any
  // positive nanos is too long, while at the minimum any nanos pass.
  if (seconds > kMaxSeconds || (seconds == kMaxSeconds && nanos > 0)) {
    return std::unexpected(RotationIntervalError::TooLong);
  }
  return RotationInterval{std::chrono::seconds{seconds} + std::chrono::nanoseconds{nanos}};
}

}  // namespace orbelin::types
