// Conversions of the tunnel state and of the endpoint types it holds.
#pragma once

#include <cstdint>  // std::int32_t

#include "management-interface/types/conversions/conversion.hpp"
#include "tunnel-types/endpoint.hpp"
#include "tunnel-types/transport_protocol.hpp"

namespace orbelin::management {

/// 0 Udp, 1 Tcp; any other number fails with "invalid transport protocol".
[[nodiscard]] Converted<tunnel::TransportProtocol> transport_protocol_try_from_i32(std::int32_t value);

/// The address as a socket address ("invalid endpoint address"), then the
/// protocol ("invalid transport protocol").
[[nodiscard]] Converted<tunnel::Endpoint> try_from_proto(proto::Endpoint&& endpoint);

}  // namespace orbelin::management
