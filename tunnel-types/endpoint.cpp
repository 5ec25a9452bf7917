/*
 * Formats an Endpoint for debugging as a named struct holding its address text and its protocol's
 * variant name.
 */
#include "tunnel-types/endpoint.hpp"

#include "types/debug_text.hpp"

namespace orbelin::tunnel {

std::string debug(const Endpoint& endpoint) {
  return types::DebugStruct("Endpoint")
      .field("address", endpoint.address.to_string())
      .field("protocol", debug(endpoint.protocol))
      .finish();
}

}  // namespace orbelin::tunnel
