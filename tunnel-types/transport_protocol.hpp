// The transport protocol of an endpoint.
#pragma once

#include <cstdint>      // std::uint8_t
#include <string_view>  // std::string_view

namespace orbelin::tunnel {

/// On the wire 0 is UDP and 1 is TCP.
enum class TransportProtocol : std::uint8_t { Udp, Tcp };

/// "UDP" or "TCP".
[[nodiscard]] std::string_view display(TransportProtocol protocol) noexcept;
/// "Udp" or "Tcp".
[[nodiscard]] std::string_view debug(TransportProtocol protocol) noexcept;

}  // namespace orbelin::tunnel
