// The tunnel options of the daemon's settings: MTU, IPv6, DNS, quantum
// resistance, ZEMRA and the key rotation interval.
#pragma once

#include <chrono>       // std::chrono::nanoseconds
#include <cstdint>      // std::int64_t, std::uint16_t, std::uint8_t
#include <expected>     // std::expected
#include <optional>     // std::optional
#include <string>       // std::string
#include <vector>       // std::vector

#include "platform/net/ip_addr.hpp"

namespace orbelin::types {

/// The wire numbers: 0 on, 1 off.
enum class QuantumResistantState : std::uint8_t { On = 0, Off = 1 };

struct ZemraSettings {
  bool enabled = false;
  /// ZEMRA may pick a multihop entry server; the page shows "Direct only" as
  /// its negation.
  bool allow_multihop_entry = false;

  friend bool operator==(const ZemraSettings&, const ZemraSettings&) = default;
};

/// The wire numbers: 0 the default resolver with its blockers, 1 custom servers.
enum class DnsState : std::uint8_t { Default = 0, Custom = 1 };

/// Content blockers of the default resolver.
struct DefaultDnsOptions {
  bool block_ads = false;
  bool block_trackers = false;
  bool block_malware = false;
  bool block_adult_content = false;
  bool block_gambling = false;
  bool block_social_media = false;

  friend bool operator==(const DefaultDnsOptions&, const DefaultDnsOptions&) = default;
};

struct CustomDnsOptions {
  /// In the daemon's order, duplicates kept.
  std::vector<net::IpAddr> addresses;

  friend bool operator==(const CustomDnsOptions&, const CustomDnsOptions&) = default;
};

struct DnsOptions {
  DnsState state = DnsState::Default;
  DefaultDnsOptions default_options;
  CustomDnsOptions custom_options;

  friend bool operator==(const DnsOptions&, const DnsOptions&) = default;
};

enum class RotationIntervalError : std::uint8_t {
  TooShort,  ///< "Rotation interval must be at least 24 hours"
  TooLong,   ///< "Rotation interval must be at most 720 hours"
};

[[nodiscard]] std::string display(RotationIntervalError error);

/// How often the tunnel key is rotated: 24 to 720 hours, both included, with
/// nanosecond precision.
class RotationInterval {
 public:
  static constexpr std::int64_t kMinSeconds = 24 * 3600;
  static constexpr std::int64_t kMaxSeconds = 720 * 3600;

  /// A non-negative duration of `seconds` and `nanos` (0 to 999 999 999);
  /// fails when it lies outside the range.
  [[nodiscard]] static std::expected<RotationInterval, RotationIntervalError> try_new(std::int64_t seconds,
                                                                                     std::int32_t nanos) noexcept;

  [[nodiscard]] constexpr std::chrono::nanoseconds duration() const noexcept { return duration_; }

  friend constexpr bool operator==(const RotationInterval&, const RotationInterval&) = default;

 private:
  constexpr explicit RotationInterval(std::chrono::nanoseconds duration) noexcept : duration_(duration) {}
  std::chrono::nanoseconds duration_;
};

struct TunnelOptions {
  std::optional<std::uint16_t> mtu;
  bool enable_ipv6 = false;
  DnsOptions dns_options;
  QuantumResistantState quantum_resistant = QuantumResistantState::On;
  ZemraSettings zemra;
  std::optional<RotationInterval> rotation_interval;
  bool userspace = false;

  friend bool operator==(const TunnelOptions&, const TunnelOptions&) = default;
};

}  // namespace orbelin::types
