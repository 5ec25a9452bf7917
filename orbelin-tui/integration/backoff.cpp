/*
 * Supplies the program's back-off wait, which a stop request cuts short.
 */
#include "orbelin-tui/integration/backoff.hpp"

namespace orbelin::integration {

bool sleep_unless_stopped(std::chrono::seconds delay, const runtime::StopToken& stop) {
  return !stop.wait_for(delay);
}

}  // namespace orbelin::integration
