// The pieces of the relay-selection calls: finding a relay by hostname, and
// changing one field of the daemon's relay constraints by reading the
// settings and sending the constraints back, all on one locked client.
#pragma once

#include <expected>     // std::expected
#include <functional>   // std::function
#include <optional>     // std::optional
#include <string_view>  // std::string_view

#include "orbelin-tui/integration/rpc.hpp"
#include "orbelin/management/client.hpp"
#include "types/relay_constraints.hpp"
#include "types/relay_list.hpp"

namespace orbelin::integration::rpc {

// The validation text when the daemon's relay settings are a custom tunnel
// endpoint: there are no normal constraints to change.
inline constexpr std::string_view kCustomEndpointText =
    "cannot change relay constraint while a custom tunnel endpoint is configured";

// "no active relay matches hostname: {hostname as given}".
[[nodiscard]] CallError no_relay_matches(std::string_view hostname);

// The first active relay, walking countries, cities and relays in list order,
// whose hostname equals `hostname` once both are lower-cased with the full
// Unicode mapping: its country code, city code and hostname as listed.
[[nodiscard]] std::optional<types::GeographicLocationConstraint> find_active_relay(const types::RelayList& list,
                                                                                   std::string_view hostname);

}  // namespace orbelin::integration::rpc
