// The state of the VPN tunnel as the daemon reports it.
#pragma once

#include <cstdint>      // std::uint8_t
#include <optional>     // std::optional
#include <string>       // std::string
#include <string_view>  // std::string_view
#include <variant>      // std::variant

#include "tunnel-types/error_state.hpp"
#include "tunnel-types/feature_indicators.hpp"
#include "tunnel-types/geo_ip_location.hpp"
#include "tunnel-types/tunnel_endpoint.hpp"

namespace orbelin::tunnel {

/// What follows a disconnect; on the wire 0, 1, 2.
enum class ActionAfterDisconnect : std::uint8_t { Nothing, Block, Reconnect };

[[nodiscard]] std::string_view debug(ActionAfterDisconnect action) noexcept;

/// The fields a connecting and a connected tunnel share.
struct TunnelConnection {
  TunnelEndpoint endpoint;
  std::optional<GeoIpLocation> location;
  FeatureIndicators feature_indicators;

  friend bool operator==(const TunnelConnection&, const TunnelConnection&) = default;
};

struct TunnelState {
  struct Disconnected {
    std::optional<GeoIpLocation> location;
    bool locked_down = false;
    friend bool operator==(const Disconnected&, const Disconnected&) = default;
  };
  struct Connecting : TunnelConnection {
    friend bool operator==(const Connecting&, const Connecting&) = default;
  };
  struct Connected : TunnelConnection {
    friend bool operator==(const Connected&, const Connected&) = default;
  };
  struct Disconnecting {
    ActionAfterDisconnect after_disconnect = ActionAfterDisconnect::Nothing;
    friend bool operator==(const Disconnecting&, const Disconnecting&) = default;
  };
  struct Error {
    ErrorState state;
    friend bool operator==(const Error&, const Error&) = default;
  };

  std::variant<Disconnected, Connecting, Connected, Disconnecting, Error> value;

  friend bool operator==(const TunnelState&, const TunnelState&) = default;
};

/// The one-line diagnostic form, e.g.
/// Error(ErrorState { cause: AuthFailed(Some("[INVALID_ACCOUNT]")), block_failure: None }).
[[nodiscard]] std::string debug(const TunnelState& state);

}  // namespace orbelin::tunnel
