// The relay settings as sent back to the daemon: domain values to their wire
// messages. Every domain value has a wire form, so none of these fails.
#pragma once

#include <string>  // std::string
#include <vector>  // std::vector

#include "management-interface/types/conversions/conversion.hpp"
#include "types/relay_constraints.hpp"

namespace orbelin::management {

/// Normal constraints or the custom endpoint. The WireGuard constraints are
/// always present; allowed IPs that are absent or empty are sent as the
/// allow-all pair (a TRACE event shows the list sent). The entry providers and
/// ownership are sent like the exit ones, so they travel back unchanged.
[[nodiscard]] proto::RelaySettings to_proto(types::RelaySettings settings);

/// A custom list as its lower-case UUID text, or a country, city or hostname.
[[nodiscard]] proto::LocationConstraint to_proto(types::LocationConstraint location);

/// The provider names in the set's own order; none for Any.
[[nodiscard]] std::vector<std::string> providers_to_proto(
    const types::Constraint<types::Providers>& providers);

}  // namespace orbelin::management
