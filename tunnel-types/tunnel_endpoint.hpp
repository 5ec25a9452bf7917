// The tunnel endpoint of a connecting or connected tunnel.
#pragma once

#include <optional>  // std::optional
#include <string>    // std::string

#include "tunnel-types/endpoint.hpp"
#include "tunnel-types/obfuscation.hpp"

namespace orbelin::tunnel {

struct TunnelEndpoint {
  Endpoint endpoint;
  bool quantum_resistant = false;
  std::optional<ObfuscationInfo> obfuscation;
  std::optional<Endpoint> entry_endpoint;       // the entry relay of a multihop tunnel
  std::optional<std::string> tunnel_interface;  // may be present and empty
  bool zemra = false;

  friend bool operator==(const TunnelEndpoint&, const TunnelEndpoint&) = default;
};

/// TunnelEndpoint { endpoint: .., quantum_resistant: .., obfuscation: .., entry_endpoint: ..,
/// tunnel_interface: .., zemra: .. }.
[[nodiscard]] std::string debug(const TunnelEndpoint& endpoint);

}  // namespace orbelin::tunnel
