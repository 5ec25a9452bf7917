// The IP family a connection or a relay constraint asks for.
#pragma once

#include <cstdint>      // std::uint8_t
#include <string_view>  // std::string_view

namespace orbelin::tunnel {

enum class IpVersion : std::uint8_t { V4, V6 };

/// "IPv4" or "IPv6".
[[nodiscard]] std::string_view display(IpVersion version) noexcept;
/// "V4" or "V6".
[[nodiscard]] std::string_view debug(IpVersion version) noexcept;

}  // namespace orbelin::tunnel
