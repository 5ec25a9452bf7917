// One WireGuard server configured by the user in place of the daemon's relay
// choice. The program never makes one: it keeps the daemon's and sends it back.
#pragma once

#include <array>        // std::array
#include <cstddef>      // std::size_t
#include <cstdint>      // std::uint8_t
#include <optional>     // std::optional
#include <string>       // std::string
#include <string_view>  // std::string_view
#include <vector>       // std::vector

#include "platform/net/ip_addr.hpp"
#include "platform/net/ip_network.hpp"
#include "platform/net/socket_addr.hpp"
#include "types/public_key.hpp"

namespace orbelin::types {

/// A WireGuard private key: exactly 32 bytes. A secret: it has no display
/// form and its debug form hides the bytes.
class PrivateKey {
 public:
  static constexpr std::size_t kSize = 32;
  using Bytes = std::array<std::uint8_t, kSize>;

  constexpr explicit PrivateKey(const Bytes& bytes) noexcept : bytes_(bytes) {}

  /// The key held by `bytes`, or none unless it holds exactly 32 bytes.
  [[nodiscard]] static std::optional<PrivateKey> from_bytes(std::string_view bytes) noexcept;

  [[nodiscard]] constexpr const Bytes& bytes() const noexcept { return bytes_; }

  friend constexpr bool operator==(const PrivateKey&, const PrivateKey&) = default;

 private:
  Bytes bytes_;
};

/// "PrivateKey(<redacted>)": the bytes never reach a log.
[[nodiscard]] std::string debug(const PrivateKey& key);

/// The local side of the tunnel.
struct TunnelConfig {
  PrivateKey private_key;
  std::vector<net::IpAddr> addresses;

  friend bool operator==(const TunnelConfig&, const TunnelConfig&) = default;
};

/// The server side: its key, the networks routed to it and where it listens.
struct PeerConfig {
  PublicKey public_key;
  /// Host bits may be set: these are taken as the daemon sent them.
  std::vector<net::IpNetwork> allowed_ips;
  net::SocketAddr endpoint;

  friend bool operator==(const PeerConfig&, const PeerConfig&) = default;
};

struct ConnectionConfig {
  TunnelConfig tunnel;
  PeerConfig peer;
  net::Ipv4Addr ipv4_gateway;
  std::optional<net::Ipv6Addr> ipv6_gateway;

  friend bool operator==(const ConnectionConfig&, const ConnectionConfig&) = default;
};

struct CustomTunnelEndpoint {
  std::string host;
  ConnectionConfig config;

  friend bool operator==(const CustomTunnelEndpoint&, const CustomTunnelEndpoint&) = default;
};

}  // namespace orbelin::types
