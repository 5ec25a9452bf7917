#include "tunnel-types/tunnel_endpoint.hpp"

#include "types/debug_text.hpp"

namespace orbelin::tunnel {

std::string debug(const TunnelEndpoint& endpoint) {
  return types::DebugStruct("TunnelEndpoint")
      .field("endpoint", debug(endpoint.endpoint))
      .field("quantum_resistant", types::debug_bool(endpoint.quantum_resistant))
      .field("obfuscation",
             types::debug_optional(endpoint.obfuscation,
                                   [](const ObfuscationInfo& o) { return debug(o); }))
      .field("entry_endpoint", types::debug_optional(endpoint.entry_endpoint,
                                                     [](const Endpoint& e) { return debug(e); }))
      .field("tunnel_interface",
             types::debug_optional(endpoint.tunnel_interface, types::debug_quoted))
      .field("zemra", types::debug_bool(endpoint.zemra))
      .finish();
}

}  // namespace orbelin::tunnel
