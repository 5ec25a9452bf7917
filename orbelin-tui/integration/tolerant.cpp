/*
 * Gives the tolerant layer its only way to open a daemon connection.
 */
#include "orbelin-tui/integration/tolerant.hpp"

namespace orbelin::integration::tolerant {

std::expected<management::ManagementClient, management::ManagementError> connect() {
  return management::ManagementClient::connect();
}

}  // namespace orbelin::integration::tolerant
