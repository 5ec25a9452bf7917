#include "orbelin-tui/integration/log_entry.hpp"

#include <ctime>  // clock_gettime, localtime_r

namespace orbelin::integration {

LocalDateTime LocalDateTime::now() noexcept {
  timespec instant{};
  clock_gettime(CLOCK_REALTIME, &instant);
  LocalDateTime result;
  result.unix_seconds = instant.tv_sec;
  result.nanosecond = static_cast<std::uint32_t>(instant.tv_nsec);
  std::tm local{};
  const std::time_t seconds = instant.tv_sec;
  if (localtime_r(&seconds, &local) != nullptr)
    result.utc_offset_seconds = static_cast<std::int32_t>(local.tm_gmtoff);
  return result;
}

}  // namespace orbelin::integration
