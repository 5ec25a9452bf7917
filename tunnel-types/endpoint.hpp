// A socket address with its transport protocol: where a tunnel, an obfuscator
// or a proxy is reached.
#pragma once

#include <string>  // std::string

#include "platform/net/socket_addr.hpp"
#include "tunnel-types/transport_protocol.hpp"

namespace orbelin::tunnel {

struct Endpoint {
  net::SocketAddr address;
  TransportProtocol protocol = TransportProtocol::Udp;

  friend bool operator==(const Endpoint&, const Endpoint&) = default;
};

/// Endpoint { address: 10.0.0.1:51820, protocol: Udp }.
[[nodiscard]] std::string debug(const Endpoint& endpoint);

}  // namespace orbelin::tunnel
