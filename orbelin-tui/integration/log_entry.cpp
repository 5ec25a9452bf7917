/*
 * Takes the current wall-clock time as whole seconds plus nanoseconds, with the local UTC offset
 * in effect at that second.
 */
#include "orbelin-tui/integration/log_entry.hpp"

#include <ctime>  // clock_gettime

#include "types/local_offset.hpp"

namespace orbelin::integration {

LocalDateTime LocalDateTime::now() noexcept {
  timespec instant{};
  clock_gettime(CLOCK_REALTIME, &instant);
  LocalDateTime result;
  result.unix_seconds = instant.tv_sec;
  result.nanosecond = static_cast<std::uint32_t>(instant.tv_nsec);
  result.utc_offset_seconds = types::utc_offset_at(instant.tv_sec);
  return result;
}

}  // namespace orbelin::integration
