// Why the tunnel is in its error state, and whether blocking traffic failed too.
#pragma once

#include <cstdint>      // std::uint8_t
#include <optional>     // std::optional
#include <string>       // std::string
#include <string_view>  // std::string_view
#include <variant>      // std::variant

#include "tunnel-types/ip_version.hpp"

namespace orbelin::tunnel {

enum class FirewallPolicyError : std::uint8_t { Generic };

/// Why no tunnel parameters could be generated.
struct TunnelParameterError {
  struct NoMatchingRelayEntry {
    friend bool operator==(const NoMatchingRelayEntry&, const NoMatchingRelayEntry&) = default;
  };
  struct NoMatchingRelayExit {
    friend bool operator==(const NoMatchingRelayExit&, const NoMatchingRelayExit&) = default;
  };
  struct NoMatchingRelay {
    friend bool operator==(const NoMatchingRelay&, const NoMatchingRelay&) = default;
  };
  struct NoMatchingBridgeRelay {
    friend bool operator==(const NoMatchingBridgeRelay&, const NoMatchingBridgeRelay&) = default;
  };
  struct CustomTunnelHostResolutionError {
    friend bool operator==(const CustomTunnelHostResolutionError&,
                           const CustomTunnelHostResolutionError&) = default;
  };
  struct IpVersionUnavailable {
    IpVersion family = IpVersion::V4;
    friend bool operator==(const IpVersionUnavailable&, const IpVersionUnavailable&) = default;
  };

  std::variant<NoMatchingRelayEntry, NoMatchingRelayExit, NoMatchingRelay, NoMatchingBridgeRelay,
               CustomTunnelHostResolutionError, IpVersionUnavailable>
      value;

  friend bool operator==(const TunnelParameterError&, const TunnelParameterError&) = default;
};

struct ErrorStateCause {
  struct AuthFailed {
    std::optional<std::string> reason;
    friend bool operator==(const AuthFailed&, const AuthFailed&) = default;
  };
  struct Ipv6Unavailable {
    friend bool operator==(const Ipv6Unavailable&, const Ipv6Unavailable&) = default;
  };
  struct SetFirewallPolicyError {
    FirewallPolicyError error = FirewallPolicyError::Generic;
    friend bool operator==(const SetFirewallPolicyError&, const SetFirewallPolicyError&) = default;
  };
  struct SetDnsError {
    friend bool operator==(const SetDnsError&, const SetDnsError&) = default;
  };
  struct StartTunnelError {
    friend bool operator==(const StartTunnelError&, const StartTunnelError&) = default;
  };
  struct TunnelParameterError {
    tunnel::TunnelParameterError error;
    friend bool operator==(const TunnelParameterError&, const TunnelParameterError&) = default;
  };
  struct IsOffline {
    friend bool operator==(const IsOffline&, const IsOffline&) = default;
  };

  std::variant<AuthFailed, Ipv6Unavailable, SetFirewallPolicyError, SetDnsError, StartTunnelError,
               TunnelParameterError, IsOffline>
      value;

  friend bool operator==(const ErrorStateCause&, const ErrorStateCause&) = default;
};

struct ErrorState {
  ErrorStateCause cause;
  std::optional<FirewallPolicyError> block_failure;

  friend bool operator==(const ErrorState&, const ErrorState&) = default;
};

/// "Failed to set firewall policy".
[[nodiscard]] std::string_view display(FirewallPolicyError error) noexcept;
/// "Failure to select a matching entry tunnel relay", ...,
/// "The requested IP version (IPv4) is not available".
[[nodiscard]] std::string display(const TunnelParameterError& error);
/// The sentence the status page shows for the cause, e.g.
/// "Authentication with remote server failed: [EXPIRED_ACCOUNT]".
[[nodiscard]] std::string display(const ErrorStateCause& cause);

[[nodiscard]] std::string_view debug(FirewallPolicyError error) noexcept;
/// NoMatchingRelay, or IpVersionUnavailable { family: V4 }.
[[nodiscard]] std::string debug(const TunnelParameterError& error);
/// AuthFailed(Some("[Unknown]")), Ipv6Unavailable, SetFirewallPolicyError(Generic), ...
[[nodiscard]] std::string debug(const ErrorStateCause& cause);
/// ErrorState { cause: .., block_failure: None }.
[[nodiscard]] std::string debug(const ErrorState& state);

}  // namespace orbelin::tunnel
