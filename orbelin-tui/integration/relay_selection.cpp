/*
 * Finds relays by hostname and rewrites single fields of the daemon's normal relay constraints.
 * change_relay_constraints does a read-change-write: it reads the settings through the tolerant
 * path, refuses a custom tunnel endpoint, lets a caller's lambda replace one field and sends the
 * whole constraint set back. set_exit_location and set_entry_location are two such lambdas.
 * relay_by_hostname fetches the relay list and runs find_active_relay over it.
 */
#include "orbelin-tui/integration/relay_selection.hpp"

#include <fmt/format.h>

#include <string>   // std::string
#include <utility>  // std::move

#include "orbelin-tui/integration/tolerant_settings.hpp"
#include "platform/unicode/case_mapping.hpp"
#include "types/settings.hpp"

namespace orbelin::integration::rpc {
namespace {

// Wraps a geographic location so that it becomes the one allowed location of a location
// constraint.
types::Constraint<types::LocationConstraint> only(types::GeographicLocationConstraint location) {
  return types::Constraint<types::LocationConstraint>::only(
      types::LocationConstraint::location(std::move(location)));
}

}  // namespace

CallError no_relay_matches(std::string_view hostname) {
  return CallError::validation(fmt::format("no active relay matches hostname: {}", hostname));
}

std::optional<types::GeographicLocationConstraint> find_active_relay(const types::RelayList& list,
                                                                     std::string_view hostname) {
  // The wanted name is lower-cased once, and each relay's name is lower-cased as it is compared.
  // For example, "Se-Got-Wg-002" matches a listed "SE-GOT-WG-002".
  const std::string wanted = unicode::to_lower(hostname);
  for (const types::RelayListCountry& country : list.countries) {
    for (const types::RelayListCity& city : country.cities) {
      for (const types::Relay& relay : city.relays) {
        // Inactive relays are skipped before the comparison, so an inactive relay earlier in the
        // list never hides a later active one with the same name.
        if (!relay.active || unicode::to_lower(relay.hostname) != wanted) continue;
        // The listed spelling of the hostname is returned, not the caller's. The country and city
        // codes come from the enclosing loops.
        return types::GeographicLocationConstraint::hostname(country.code, city.code,
                                                             relay.hostname);
      }
    }
  }
  return std::nullopt;
}

std::expected<types::RelayConstraints, CallError> normal_relay_constraints(
    management::ManagementClient& client) {
  std::expected<types::Settings, management::ManagementError> settings =
      tolerant::get_settings(client);
  if (!settings) return std::unexpected(CallError(std::move(settings.error())));
  // as_normal yields nullptr when the relay settings are not normal constraints, which is the
  // custom-endpoint case.
  types::RelayConstraints* normal = settings->relay_settings.as_normal();
  if (normal == nullptr)
    return std::unexpected(CallError::validation(std::string(kCustomEndpointText)));
  return std::move(*normal);
}

std::expected<void, CallError> change_relay_constraints(
    management::ManagementClient& client,
    const std::function<void(types::RelayConstraints&)>& change) {
  std::expected<types::RelayConstraints, CallError> constraints = normal_relay_constraints(client);
  if (!constraints) return std::unexpected(std::move(constraints.error()));
  // Every field the change leaves alone is sent back with the value just read.
  change(*constraints);
  return to_call_result(client.set_relay_settings(types::RelaySettings{std::move(*constraints)}));
}

std::expected<void, CallError> set_exit_location(management::ManagementClient& client,
                                                 types::GeographicLocationConstraint location) {
  // The lambda moves out of `location`, which is captured by reference. It can therefore give its
  // value only once, and change_relay_constraints calls it exactly once.
  return change_relay_constraints(
      client, [&location](types::RelayConstraints& c) { c.location = only(std::move(location)); });
}

std::expected<void, CallError> set_entry_location(management::ManagementClient& client,
                                                  types::GeographicLocationConstraint location) {
  return change_relay_constraints(client, [&location](types::RelayConstraints& c) {
    c.wireguard_constraints.entry_location = only(std::move(location));
  });
}

std::expected<types::GeographicLocationConstraint, CallError> relay_by_hostname(
    management::ManagementClient& client, std::string_view hostname) {
  std::expected<types::RelayList, management::ManagementError> list = client.get_relay_locations();
  if (!list) return std::unexpected(CallError(std::move(list.error())));
  std::optional<types::GeographicLocationConstraint> found = find_active_relay(*list, hostname);
  // The error keeps the hostname exactly as the caller spelled it.
  if (!found) return std::unexpected(no_relay_matches(hostname));
  return std::move(*found);
}

}  // namespace orbelin::integration::rpc
