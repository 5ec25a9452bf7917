// Settings shapes for the location tests.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "types/relay_constraints.hpp"
#include "types/settings.hpp"

namespace orbelin::app::testing {

// Each builder wraps a geographic constraint in a LocationConstraint, taking the strings by value
// and moving them in.
inline types::LocationConstraint country(std::string code) {
  return types::LocationConstraint::location(types::GeographicLocationConstraint::country(std::move(code)));
}

inline types::LocationConstraint city(std::string country_code, std::string city_code) {
  return types::LocationConstraint::location(
      types::GeographicLocationConstraint::city(std::move(country_code), std::move(city_code)));
}

inline types::LocationConstraint relay(std::string country_code, std::string city_code, std::string hostname) {
  return types::LocationConstraint::location(types::GeographicLocationConstraint::hostname(
      std::move(country_code), std::move(city_code), std::move(hostname)));
}

// Only the last byte is set, so tests name ids by that byte: custom_list(1) matches the list built
// with uuid(1), while ids 1 and 9 differ.
inline text::Uuid uuid(std::uint8_t last_byte) {
  text::Uuid id;
  id.bytes[15] = last_byte;
  return id;
}

inline types::LocationConstraint custom_list(std::uint8_t last_byte) {
  return types::LocationConstraint::custom_list(uuid(last_byte));
}

using Location = types::Constraint<types::LocationConstraint>;

/// Normal relay settings with the given exit and entry locations.
inline types::Settings settings_with(Location exit, Location entry = {}, bool multihop = false) {
  // The entry defaults to an empty Location and multihop to off; the selection_key table expects
  // Any for such an entry.
  types::RelayConstraints constraints;
  constraints.location = std::move(exit);
  constraints.wireguard_constraints.entry_location = std::move(entry);
  constraints.wireguard_constraints.use_multihop = multihop;
  types::Settings settings;
  settings.relay_settings.value = std::move(constraints);
  return settings;
}

// The relay settings hold a custom endpoint instead of relay constraints, which selection_key
// reports as CustomTunnel on both sides.
inline types::Settings custom_tunnel_settings() {
  types::Settings settings;
  settings.relay_settings.value = types::CustomTunnelEndpoint{
      "vpn.example.net",
      types::ConnectionConfig{types::TunnelConfig{types::PrivateKey{{}}, {}}, types::PeerConfig{}, {}, std::nullopt}};
  return settings;
}

inline types::Recent single(types::LocationConstraint location) {
  return types::Recent{types::Recent::Singlehop{std::move(location)}};
}

// The entry comes first and the exit second, the order in which the recent labels print them
// around "->".
inline types::Recent multi(types::LocationConstraint entry, types::LocationConstraint exit) {
  return types::Recent{types::Recent::Multihop{std::move(entry), std::move(exit)}};
}

}  // namespace orbelin::app::testing
