// The relay list flattened to one row per active relay, as the location picker
// and the application state keep it.
#pragma once

#include <span>    // std::span
#include <string>  // std::string
#include <vector>  // std::vector

#include "types/relay_list.hpp"

namespace orbelin::types {

struct RelayRow {
  std::string hostname;
  std::string country_name;
  std::string country_code;
  std::string city_name;
  std::string city_code;

  friend bool operator==(const RelayRow&, const RelayRow&) = default;
};

/// One row per relay whose `active` flag is set, walking countries, cities and
/// relays in list order; no sorting, no de-duplication. Never fails.
[[nodiscard]] std::vector<RelayRow> build_relay_rows(std::span<const RelayListCountry> countries);

}  // namespace orbelin::types
