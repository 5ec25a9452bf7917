#include "management-interface/types/conversions/tunnel_state.hpp"

#include <string_view>

namespace orbelin::management {
namespace {

Converted<tunnel::Endpoint> endpoint_from_parts(std::string_view address, std::int32_t protocol,
                                                const char* address_failure) {
  auto parsed = net::SocketAddr::parse(address);
  if (!parsed) return conversion_failure(address_failure);
  auto transport = transport_protocol_try_from_i32(protocol);
  if (!transport) return std::unexpected(std::move(transport.error()));
  return tunnel::Endpoint{*parsed, *transport};
}

}  // namespace

Converted<tunnel::TransportProtocol> transport_protocol_try_from_i32(std::int32_t value) {
  switch (value) {
    case 0: return tunnel::TransportProtocol::Udp;
    case 1: return tunnel::TransportProtocol::Tcp;
    default: return conversion_failure("invalid transport protocol");
  }
}

Converted<tunnel::Endpoint> try_from_proto(proto::Endpoint&& endpoint) {
  return endpoint_from_parts(endpoint.address(), endpoint.protocol(), "invalid endpoint address");
}

}  // namespace orbelin::management
