// The daemon's anti-censorship settings: the selected obfuscation mode and the
// port setting of each method that has one.
#pragma once

#include <cstdint>      // std::uint16_t, std::uint8_t
#include <string_view>  // std::string_view

#include "types/constraint.hpp"

namespace orbelin::types {

/// The obfuscation mode; the numbers are those of the wire.
enum class SelectedObfuscation : std::uint8_t {
  Auto = 0,
  Off = 1,
  WireguardPort = 2,
  Udp2Tcp = 3,
  Shadowsocks = 4,
  Quic = 5,
  Lwo = 6,
};

/// "auto", "off", "wireguard port", "udp2tcp", "shadowsocks", "quic" or "lwo".
[[nodiscard]] std::string_view display(SelectedObfuscation mode) noexcept;

/// The mode and one port setting per method (`Any`: the method may use any
/// port). The quic mode has no port setting.
struct ObfuscationSettings {
  SelectedObfuscation selected_obfuscation = SelectedObfuscation::Auto;
  Constraint<std::uint16_t> udp2tcp;
  Constraint<std::uint16_t> shadowsocks;
  Constraint<std::uint16_t> wireguard_port;
  Constraint<std::uint16_t> lwo;

  friend bool operator==(const ObfuscationSettings&, const ObfuscationSettings&) = default;
};

/// The port setting of `mode` (wireguard port, udp2tcp, shadowsocks or lwo); none for
/// auto, off and quic, which have no port.
[[nodiscard]] const Constraint<std::uint16_t>* port_setting(const ObfuscationSettings& settings,
                                                            SelectedObfuscation mode) noexcept;
[[nodiscard]] Constraint<std::uint16_t>* port_setting(ObfuscationSettings& settings,
                                                      SelectedObfuscation mode) noexcept;

}  // namespace orbelin::types
