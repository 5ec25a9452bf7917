// API access methods: how the daemon reaches its provider's API (directly,
// through bridges, an encrypted DNS proxy, or a proxy the user configured).
#pragma once

#include <cstdint>      // std::uint16_t, std::uint8_t
#include <expected>     // std::expected
#include <optional>     // std::optional
#include <string>       // std::string
#include <string_view>  // std::string_view
#include <variant>      // std::variant
#include <vector>       // std::vector

#include "platform/net/socket_addr.hpp"
#include "platform/text/uuid.hpp"
#include "tunnel-types/endpoint.hpp"

namespace orbelin::types {

/// The id of an access method.
struct AccessMethodId {
  text::Uuid uuid;

  friend bool operator==(const AccessMethodId&, const AccessMethodId&) = default;
};

/// The 36-character hyphenated id in lower-case hexadecimal; also its wire text.
[[nodiscard]] std::string display(const AccessMethodId& id);

enum class BuiltInAccessMethod : std::uint8_t { Direct, Bridges, EncryptedDnsProxy };

/// A Shadowsocks cipher, always one of the 38 names the daemon knows.
class ShadowsocksCipher {
 public:
  /// The cipher that `name` names once lower-cased (the empty name is "table",
  /// "plain" is "none", "aes-128-cfb128" is "aes-128-cfb", ...); none for an
  /// unknown name.
  [[nodiscard]] static std::optional<ShadowsocksCipher> from_name(std::string_view name);

  /// The stored name, such as "aes-256-gcm".
  [[nodiscard]] std::string_view name() const noexcept { return name_; }

  friend bool operator==(const ShadowsocksCipher& a, const ShadowsocksCipher& b) noexcept {
    return a.name_ == b.name_;
  }

 private:
  explicit ShadowsocksCipher(std::string_view name) noexcept : name_(name) {}
  std::string_view name_;  // points into the static cipher table
};

/// Credentials of a remote SOCKS5 proxy. Secret: never logged.
class SocksAuth {
 public:
  /// Each text must be 1 to 255 bytes long; none otherwise.
  [[nodiscard]] static std::optional<SocksAuth> try_new(std::string username, std::string password);

  [[nodiscard]] const std::string& username() const noexcept { return username_; }
  [[nodiscard]] const std::string& password() const noexcept { return password_; }

  friend bool operator==(const SocksAuth&, const SocksAuth&) = default;

 private:
  SocksAuth(std::string username, std::string password);
  std::string username_;
  std::string password_;
};

struct Shadowsocks {
  net::SocketAddr endpoint;
  std::string password;
  ShadowsocksCipher cipher;

  friend bool operator==(const Shadowsocks&, const Shadowsocks&) = default;
};

/// A SOCKS5 proxy on this machine at `local_port`, forwarding to the remote endpoint.
struct Socks5Local {
  tunnel::Endpoint remote_endpoint;
  std::uint16_t local_port = 0;

  friend bool operator==(const Socks5Local&, const Socks5Local&) = default;
};

struct Socks5Remote {
  net::SocketAddr endpoint;
  std::optional<SocksAuth> auth;

  friend bool operator==(const Socks5Remote&, const Socks5Remote&) = default;
};

struct CustomProxy {
  std::variant<Shadowsocks, Socks5Local, Socks5Remote> value;

  friend bool operator==(const CustomProxy&, const CustomProxy&) = default;
};

struct AccessMethod {
  std::variant<BuiltInAccessMethod, CustomProxy> value;

  friend bool operator==(const AccessMethod&, const AccessMethod&) = default;
};

struct AccessMethodSetting {
  AccessMethodId id;
  std::string name;
  bool enabled = false;
  AccessMethod access_method;

  friend bool operator==(const AccessMethodSetting&, const AccessMethodSetting&) = default;
};

/// The three built-in methods and the user's own, in the daemon's order.
struct ApiAccessMethodSettings {
  AccessMethodSetting direct;
  AccessMethodSetting orbelin_bridges;
  AccessMethodSetting encrypted_dns_proxy;
  std::vector<AccessMethodSetting> custom;

  friend bool operator==(const ApiAccessMethodSettings&, const ApiAccessMethodSettings&) = default;
};

}  // namespace orbelin::types
