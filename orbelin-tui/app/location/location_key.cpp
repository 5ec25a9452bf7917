/*
 * Turns settings into a LocationKey naming what one side has selected, and answers whether that
 * key selects a given country, city or relay. selection_key goes from the optional settings to the
 * normal relay constraints, picks the exit or the WireGuard entry location, and hands it to
 * from_constraint. from_constraint maps each shape of constraint to one alternative. multihop_on
 * and zemra_picks_entry read flags along the same path.
 */
#include "orbelin-tui/app/location/location_key.hpp"

#include "types/overloaded.hpp"

namespace orbelin::app {

LocationKey LocationKey::from_constraint(const types::Constraint<types::LocationConstraint>& constraint) {
  const types::LocationConstraint* location = constraint.get();
  // A constraint with no location is Any.
  if (location == nullptr) return {Any{}};
  const types::GeographicLocationConstraint* place = location->as_location();
  // A location that is not geographic maps to CustomList, which carries no code.
  if (place == nullptr) return {CustomList{}};
  // Each geographic kind keeps its own codes: a city keeps its country code next to the city code.
  return std::visit(
      types::Overloaded{
          [](const types::GeographicLocationConstraint::Country& c) { return LocationKey{Country{c.country}}; },
          [](const types::GeographicLocationConstraint::City& c) { return LocationKey{City{c.country, c.city}}; },
          [](const types::GeographicLocationConstraint::Hostname& h) { return LocationKey{Relay{h.hostname}}; },
      },
      place->value);
}

// Each selects_ test matches only its own alternative, so a City key never selects its country.
bool LocationKey::selects_country(std::string_view country_code) const noexcept {
  const auto* country = std::get_if<Country>(&value);
  return country != nullptr && country->country_code == country_code;
}

bool LocationKey::selects_city(std::string_view city_code) const noexcept {
  const auto* city = std::get_if<City>(&value);
  return city != nullptr && city->city_code == city_code;
}

bool LocationKey::selects_relay(std::string_view hostname) const noexcept {
  const auto* relay = std::get_if<Relay>(&value);
  return relay != nullptr && relay->hostname == hostname;
}

namespace select_location {

LocationKey selection_key(const std::optional<types::Settings>& settings, LocationSide side) {
  // With no settings, or with relay settings that are not normal, the key says which of these it
  // is instead of naming a location.
  if (!settings) return {LocationKey::NoSettings{}};
  const types::RelayConstraints* constraints = settings->relay_settings.as_normal();
  if (constraints == nullptr) return {LocationKey::CustomTunnel{}};
  // The Exit side reads the main location constraint; any other side reads the WireGuard entry
  // location.
  return LocationKey::from_constraint(side == LocationSide::Exit ? constraints->location
                                                                 : constraints->wireguard_constraints.entry_location);
}

LocationKey opposite_selection_key(const std::optional<types::Settings>& settings, LocationSide side) {
  return selection_key(settings, opposite(side));
}

bool multihop_on(const std::optional<types::Settings>& settings) noexcept {
  if (!settings) return false;
  const types::RelayConstraints* constraints = settings->relay_settings.as_normal();
  return constraints != nullptr && constraints->wireguard_constraints.use_multihop;
}

bool zemra_picks_entry(const std::optional<types::Settings>& settings) noexcept {
  // multihop_on is false without settings, so settings is present before it is dereferenced below.
  if (!multihop_on(settings)) return false;
  const types::ZemraSettings& zemra = settings->tunnel_options.zemra;
  return zemra.enabled && zemra.allow_multihop_entry;
}

}  // namespace select_location

}  // namespace orbelin::app
