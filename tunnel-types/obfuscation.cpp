#include "tunnel-types/obfuscation.hpp"

#include "types/debug_text.hpp"

namespace orbelin::tunnel {

// User text, which differs from the debug name only for Quic and Lwo, written here in upper case.
std::string_view display(ObfuscationType type) noexcept {
  switch (type) {
    case ObfuscationType::Udp2Tcp:
      return "Udp2Tcp";
    case ObfuscationType::Shadowsocks:
      return "Shadowsocks";
    case ObfuscationType::Quic:
      return "QUIC";
    case ObfuscationType::Lwo:
      return "LWO";
  }
  // Reached only for a value outside the four enumerators, and gives an empty string.
  return "";
}

std::string_view debug(ObfuscationType type) noexcept {
  switch (type) {
    case ObfuscationType::Udp2Tcp:
      return "Udp2Tcp";
    case ObfuscationType::Shadowsocks:
      return "Shadowsocks";
    case ObfuscationType::Quic:
      return "Quic";
    case ObfuscationType::Lwo:
      return "Lwo";
  }
  return "";
}

std::string debug(const ObfuscationEndpoint& endpoint) {
  return types::DebugStruct("ObfuscationEndpoint")
      .field("endpoint", debug(endpoint.endpoint))
      .field("obfuscation_type", debug(endpoint.obfuscation_type))
      .finish();
}

std::string debug(const ObfuscationInfo& info) {
  if (const auto* single = std::get_if<ObfuscationInfo::Single>(&info.value)) {
    return types::debug_tuple("Single", debug(single->endpoint));
  }
  // With two alternatives, a value that is not Single holds Multiplexer.
  const auto& multiplexer = std::get<ObfuscationInfo::Multiplexer>(info.value);
  types::DebugList obfuscators;
  for (const auto& obfuscator : multiplexer.obfuscators) obfuscators.entry(debug(obfuscator));
  return types::DebugStruct("Multiplexer")
      .field("direct",
             types::debug_optional(multiplexer.direct, [](const Endpoint& e) { return debug(e); }))
      .field("obfuscators", obfuscators.finish())
      .finish();
}

}  // namespace orbelin::tunnel
