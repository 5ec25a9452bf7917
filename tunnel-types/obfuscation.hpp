// Obfuscation in front of a tunnel: which kind, and the endpoints it uses.
#pragma once

#include <cstdint>      // std::uint8_t
#include <optional>     // std::optional
#include <string>       // std::string
#include <string_view>  // std::string_view
#include <variant>      // std::variant
#include <vector>       // std::vector

#include "tunnel-types/endpoint.hpp"

namespace orbelin::tunnel {

/// On the wire 0 to 3, in this order.
enum class ObfuscationType : std::uint8_t { Udp2Tcp, Shadowsocks, Quic, Lwo };

/// "Udp2Tcp", "Shadowsocks", "QUIC", "LWO".
[[nodiscard]] std::string_view display(ObfuscationType type) noexcept;
/// The variant name: "Udp2Tcp", "Shadowsocks", "Quic", "Lwo".
[[nodiscard]] std::string_view debug(ObfuscationType type) noexcept;

struct ObfuscationEndpoint {
  Endpoint endpoint;
  ObfuscationType obfuscation_type = ObfuscationType::Udp2Tcp;

  friend bool operator==(const ObfuscationEndpoint&, const ObfuscationEndpoint&) = default;
};

/// One obfuscator, or a multiplexer over a direct endpoint and several obfuscators.
struct ObfuscationInfo {
  struct Single {
    ObfuscationEndpoint endpoint;
    friend bool operator==(const Single&, const Single&) = default;
  };
  struct Multiplexer {
    std::optional<Endpoint> direct;
    std::vector<ObfuscationEndpoint> obfuscators;  // in the daemon's order
    friend bool operator==(const Multiplexer&, const Multiplexer&) = default;
  };

  std::variant<Single, Multiplexer> value;

  friend bool operator==(const ObfuscationInfo&, const ObfuscationInfo&) = default;
};

[[nodiscard]] std::string debug(const ObfuscationEndpoint& endpoint);
/// Single(ObfuscationEndpoint { .. }) or Multiplexer { direct: .., obfuscators: [..] }.
[[nodiscard]] std::string debug(const ObfuscationInfo& info);

}  // namespace orbelin::tunnel
