#include "types/local_offset.hpp"

#include <ctime>   // localtime_r, std::time_t, std::tm
#include <limits>  // std::numeric_limits

namespace orbelin::types {

// Every target builds with a 64-bit time_t (armhf with _TIME_BITS=64); with a narrower one an
// instant it cannot hold reads as UTC rather than as some other instant.
std::int32_t utc_offset_at(std::int64_t unix_seconds) noexcept {
  if (unix_seconds < std::numeric_limits<std::time_t>::min() ||
      unix_seconds > std::numeric_limits<std::time_t>::max()) {
    return 0;
  }
  const auto seconds = static_cast<std::time_t>(unix_seconds);
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return 0;
  return static_cast<std::int32_t>(local.tm_gmtoff);
}

}  // namespace orbelin::types
