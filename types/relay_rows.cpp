/*
 * Flattens the nested country, city and relay list into one row per active relay, copying the
 * country and city names and codes into each row.
 */
#include "types/relay_rows.hpp"

namespace orbelin::types {

std::vector<RelayRow> build_relay_rows(std::span<const RelayListCountry> countries) {
  std::vector<RelayRow> rows;
  for (const auto& country : countries) {
    for (const auto& city : country.cities) {
      for (const auto& relay : city.relays) {
        if (!relay.active) continue;
        rows.push_back(RelayRow{relay.hostname, country.name, country.code, city.name, city.code});
      }
    }
  }
  return rows;
}

}  // namespace orbelin::types
