/*
 * Converts TransportProtocol to its user text, "UDP" or "TCP", or to its variant name; any value
 * but Udp counts as TCP.
 */
#include "tunnel-types/transport_protocol.hpp"

namespace orbelin::tunnel {

std::string_view display(TransportProtocol protocol) noexcept {
  return protocol == TransportProtocol::Udp ? "UDP" : "TCP";
}

std::string_view debug(TransportProtocol protocol) noexcept {
  return protocol == TransportProtocol::Udp ? "Udp" : "Tcp";
}

}  // namespace orbelin::tunnel
