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
[[nodiscard]] std::optional<types::GeographicLocationConstraint> find_active_relay(
    const types::RelayList& list, std::string_view hostname);

// The normal relay constraints of the daemon's current settings, read through
// the tolerant path; a custom tunnel endpoint gives the validation error.
[[nodiscard]] std::expected<types::RelayConstraints, CallError> normal_relay_constraints(
    management::ManagementClient& client);

// Reads the normal constraints, lets `change` replace one field and sends all
// of them back as the relay settings; nothing is sent when the read fails.
[[nodiscard]] std::expected<void, CallError> change_relay_constraints(
    management::ManagementClient& client,
    const std::function<void(types::RelayConstraints&)>& change);

// Replaces the exit location, or the entry location of the WireGuard
// constraints (whether multihop is on or not).
[[nodiscard]] std::expected<void, CallError> set_exit_location(
    management::ManagementClient& client, types::GeographicLocationConstraint location);
[[nodiscard]] std::expected<void, CallError> set_entry_location(
    management::ManagementClient& client, types::GeographicLocationConstraint location);

// Reads the relay list and finds the relay with find_active_relay; no match
// gives no_relay_matches.
[[nodiscard]] std::expected<types::GeographicLocationConstraint, CallError> relay_by_hostname(
    management::ManagementClient& client, std::string_view hostname);

}  // namespace orbelin::integration::rpc
