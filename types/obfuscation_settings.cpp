#include "types/obfuscation_settings.hpp"

#include <utility>  // std::as_const

namespace orbelin::types {

std::string_view display(SelectedObfuscation mode) noexcept {
  switch (mode) {
    case SelectedObfuscation::Auto: return "auto";
    case SelectedObfuscation::Off: return "off";
    case SelectedObfuscation::WireguardPort: return "wireguard port";
    case SelectedObfuscation::Udp2Tcp: return "udp2tcp";
    case SelectedObfuscation::Shadowsocks: return "shadowsocks";
    case SelectedObfuscation::Quic: return "quic";
    case SelectedObfuscation::Lwo: return "lwo";
  }
  // Reached only for a value outside the enumerators, such as a wire number like 7 cast in; it
  // reads as auto.
  return "auto";
}

const Constraint<std::uint16_t>* port_setting(const ObfuscationSettings& settings,
                                              SelectedObfuscation mode) noexcept {
  switch (mode) {
    case SelectedObfuscation::WireguardPort:
      return &settings.wireguard_port;
    case SelectedObfuscation::Udp2Tcp:
      return &settings.udp2tcp;
    case SelectedObfuscation::Shadowsocks:
      return &settings.shadowsocks;
    case SelectedObfuscation::Lwo:
      return &settings.lwo;
    case SelectedObfuscation::Auto:
    case SelectedObfuscation::Off:
    case SelectedObfuscation::Quic:
      return nullptr;
  }
  return nullptr;
}

Constraint<std::uint16_t>* port_setting(ObfuscationSettings& settings,
                                        SelectedObfuscation mode) noexcept {
  // Casting away const gives a pointer into settings, which the caller passed as non-const, so
  // writing through it changes that object.
  return const_cast<Constraint<std::uint16_t>*>(port_setting(std::as_const(settings), mode));
}

}  // namespace orbelin::types
