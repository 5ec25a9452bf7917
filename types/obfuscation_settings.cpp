#include "types/obfuscation_settings.hpp"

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
  return "auto";
}

}  // namespace orbelin::types
