/*
 * Implements the page state's expand, collapse and query operations, each acting on the side that
 * current() returns at the time of the call. Lookups pass string views to the sets' transparent
 * comparators, so checking a code builds no string; a std::string is made only when a new code is
 * inserted.
 */
#include "orbelin-tui/app/location/select_location_state.hpp"

namespace orbelin::app {

namespace {

using CityView = std::pair<std::string_view, std::string_view>;

}  // namespace

void SelectLocationState::expand_country(std::string_view country_code) {
  auto& countries = current().expanded_countries;
  // Checking first means opening a country that is already open builds no string; emplace copies
  // the view into a new std::string.
  if (!countries.contains(country_code)) countries.emplace(country_code);
}

bool SelectLocationState::collapse_country(std::string_view country_code) {
  auto& countries = current().expanded_countries;
  const auto found = countries.find(country_code);
  if (found == countries.end()) return false;
  countries.erase(found);
  return true;
}

bool SelectLocationState::is_country_expanded(std::string_view country_code) const {
  return current().expanded_countries.contains(country_code);
}

void SelectLocationState::expand_city(std::string_view country_code, std::string_view city_code) {
  auto& cities = current().expanded_cities;
  if (!cities.contains(CityView{country_code, city_code})) cities.emplace(country_code, city_code);
}

bool SelectLocationState::collapse_city(std::string_view country_code, std::string_view city_code) {
  auto& cities = current().expanded_cities;
  // A pair of views lets CityPairLess compare the probe with the stored string pairs without
  // copying either code.
  const auto found = cities.find(CityView{country_code, city_code});
  if (found == cities.end()) return false;
  cities.erase(found);
  return true;
}

bool SelectLocationState::is_city_expanded(std::string_view country_code, std::string_view city_code) const {
  return current().expanded_cities.contains(CityView{country_code, city_code});
}

}  // namespace orbelin::app
