/*
 * Implements the constructors and accessors of the relay-constraint types and builds a Recent from
 * relay settings. Accessors return pointers into a variant, null when it holds another kind; a
 * pointer stays valid only while its object lives and keeps that alternative.
 * try_from_relay_settings reads through as_normal, the exit and entry constraints and as_location,
 * in that order, and copies the chosen locations into the Recent.
 */
#include "types/relay_constraints.hpp"

#include <utility>  // std::move

namespace orbelin::types {

std::expected<Providers, NoProviders> Providers::try_new(Names names) {
  // Keeps the rule that a Providers never holds an empty set; with the constructor private,
  // try_new is the only way to build one.
  if (names.empty()) return std::unexpected(NoProviders{});
  return Providers{std::move(names)};
}

GeographicLocationConstraint GeographicLocationConstraint::country(std::string country) {
  return {Country{std::move(country)}};
}

GeographicLocationConstraint GeographicLocationConstraint::city(std::string country, std::string city) {
  return {City{std::move(country), std::move(city)}};
}

GeographicLocationConstraint GeographicLocationConstraint::hostname(std::string country, std::string city,
                                                                    std::string hostname) {
  return {Hostname{std::move(country), std::move(city), std::move(hostname)}};
}

const std::string& GeographicLocationConstraint::country_code() const noexcept {
  // Each of the three kinds has a field named country, so one generic lambda covers them all.
  return std::visit([](const auto& location) -> const std::string& { return location.country; }, value);
}

const std::string* GeographicLocationConstraint::city_code() const noexcept {
  // City and Hostname both carry a city, checked in turn; Country falls through to null.
  if (const auto* city = std::get_if<City>(&value)) return &city->city;
  if (const auto* host = std::get_if<Hostname>(&value)) return &host->city;
  return nullptr;
}

const std::string* GeographicLocationConstraint::hostname_text() const noexcept {
  if (const auto* host = std::get_if<Hostname>(&value)) return &host->hostname;
  return nullptr;
}

LocationConstraint LocationConstraint::custom_list(text::Uuid list_id) { return {CustomList{list_id}}; }

LocationConstraint LocationConstraint::location(GeographicLocationConstraint location) {
  return {std::move(location)};
}

const LocationConstraint::CustomList* LocationConstraint::as_custom_list() const noexcept {
  return std::get_if<CustomList>(&value);
}

const GeographicLocationConstraint* LocationConstraint::as_location() const noexcept {
  return std::get_if<GeographicLocationConstraint>(&value);
}

std::vector<net::IpNetwork> AllowedIps::allow_all() {
  // Both texts are constants that parse; value() cannot fail here.
  return {net::IpNetwork::parse("0.0.0.0/0").value(), net::IpNetwork::parse("::0/0").value()};
}

const RelayConstraints* RelaySettings::as_normal() const noexcept { return std::get_if<RelayConstraints>(&value); }

RelayConstraints* RelaySettings::as_normal() noexcept { return std::get_if<RelayConstraints>(&value); }

std::string_view display(RecentError error) noexcept {
  switch (error) {
    case RecentError::CustomTunnelEndpoint: return "Cannot convert CustomTunnelEndpoint to Recent";
    case RecentError::LocationNotOnly: return "Location must be Constraint::Only";
    case RecentError::IdenticalMultihopHost:
      return "Multihop recent cannot have identical (country, city, host) triple.";
  }
  // Reached only for a value outside the three enumerators; it shares the LocationNotOnly text.
  return "Location must be Constraint::Only";
}

std::expected<Recent, RecentError> Recent::try_from_relay_settings(const RelaySettings& settings) {
  const RelayConstraints* constraints = settings.as_normal();
  if (constraints == nullptr) return std::unexpected(RecentError::CustomTunnelEndpoint);
  // A null here means the exit constraint is Any, which LocationNotOnly reports.
  const LocationConstraint* exit = constraints->location.get();
  if (exit == nullptr) return std::unexpected(RecentError::LocationNotOnly);

  const WireguardConstraints& wireguard = constraints->wireguard_constraints;
  // Without multihop the entry constraint is never read, so any entry value is ignored.
  if (!wireguard.use_multihop) return Recent{Singlehop{*exit}};

  const LocationConstraint* entry = wireguard.entry_location.get();
  if (entry == nullptr) return std::unexpected(RecentError::LocationNotOnly);

  // Only the very same relay on both sides is refused; equal countries,
  // cities or custom lists are fine.
  const auto* entry_location = entry->as_location();
  const auto* exit_location = exit->as_location();
  // Testing only the entry's kind is enough: equal locations are of the same kind, so the exit is
  // then a Hostname too.
  if (entry_location != nullptr && exit_location != nullptr &&
      std::holds_alternative<GeographicLocationConstraint::Hostname>(entry_location->value) &&
      *entry_location == *exit_location) {
    return std::unexpected(RecentError::IdenticalMultihopHost);
  }
  // Entry and exit are copied, so the Recent does not depend on the settings afterwards.
  return Recent{Multihop{*entry, *exit}};
}

}  // namespace orbelin::types
