// The structured requests that change one daemon setting: domain values to
// their wire messages. Every domain value has a request, so none fails.
#pragma once

#include "management-interface/types/conversions/conversion.hpp"
#include "types/access_method.hpp"
#include "types/obfuscation_settings.hpp"
#include "types/relay_override.hpp"
#include "types/tunnel_options.hpp"

namespace orbelin::management {

/// The state number, the six content blockers, and the custom servers as
/// texts in order (both option messages always present).
[[nodiscard]] proto::DnsOptions to_proto(types::DnsOptions options);

/// The mode's number and the four port messages, always present, each with
/// its port only for Only.
[[nodiscard]] proto::ObfuscationSettings to_proto(types::ObfuscationSettings settings);

/// The hostname and whichever addresses the override holds.
[[nodiscard]] proto::RelayOverride to_proto(types::RelayOverride relay_override);

/// The id as its UUID text, the name, the flag and the method; of an endpoint
/// only the address and the port are sent.
[[nodiscard]] proto::AccessMethodSetting to_proto(types::AccessMethodSetting setting);

/// The request of SetQuantumResistantTunnel: 0 on, 1 off.
[[nodiscard]] proto::QuantumResistantState to_proto(types::QuantumResistantState state);

}  // namespace orbelin::management
