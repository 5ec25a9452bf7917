// The features active on a connection.
#pragma once

#include <cstdint>      // std::uint8_t, std::uint16_t, std::int32_t
#include <optional>     // std::optional
#include <string>       // std::string
#include <string_view>  // std::string_view
#include <vector>       // std::vector

namespace orbelin::tunnel {

/// Sixteen features; the wire value is the index.
enum class FeatureIndicator : std::uint8_t {
  QuantumResistance,
  Multihop,
  SplitTunneling,
  LockdownMode,
  WireGuardPort,
  Udp2Tcp,
  Shadowsocks,
  Quic,
  Lwo,
  LanSharing,
  DnsContentBlocker,
  CustomDns,
  ServerIpOverride,
  CustomMtu,
  Zemra,
  ZemraMultihop,
};

inline constexpr int kFeatureIndicatorCount = 16;

/// The feature of a wire value, or none outside 0 to 15.
[[nodiscard]] std::optional<FeatureIndicator> feature_indicator_from_i32(
    std::int32_t value) noexcept;

/// "Quantum Resistance", "Multihop", ..., "ZEMRA: Multihop".
[[nodiscard]] std::string_view display(FeatureIndicator feature) noexcept;

/// A set of features: no duplicates, no order of its own.
class FeatureIndicators {
 public:
  FeatureIndicators() = default;

  void insert(FeatureIndicator feature) noexcept { bits_ |= bit(feature); }
  [[nodiscard]] bool contains(FeatureIndicator feature) const noexcept {
    return (bits_ & bit(feature)) != 0;
  }
  [[nodiscard]] bool empty() const noexcept { return bits_ == 0; }
  [[nodiscard]] int size() const noexcept;
  /// The features in wire-value order.
  [[nodiscard]] std::vector<FeatureIndicator> to_vector() const;

  friend bool operator==(const FeatureIndicators&, const FeatureIndicators&) = default;

 private:
  static constexpr std::uint16_t bit(FeatureIndicator feature) noexcept {
    return static_cast<std::uint16_t>(1u << static_cast<unsigned>(feature));
  }
  std::uint16_t bits_ = 0;
};

/// The display texts of the set, sorted as texts.
[[nodiscard]] std::vector<std::string_view> sorted_display_texts(const FeatureIndicators& features);

/// FeatureIndicators(["Custom Dns", "LAN Sharing"]): the sorted display texts, quoted.
[[nodiscard]] std::string debug(const FeatureIndicators& features);

}  // namespace orbelin::tunnel
