// Relay rows and text forms of trees and rows for the location tree tests.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "orbelin-tui/tui/location_tree/location_tree.hpp"
#include "orbelin-tui/tui/location_tree/tree_rows.hpp"
#include "types/relay_rows.hpp"

namespace orbelin::tui::testing {

/// Three countries in row order se, de, us; codes not in name order.
inline std::vector<types::RelayRow> sample_rows() {
  return {
      {"se-sto-wg-101", "Sweden", "se", "Stockholm", "sto"},
      {"se-got-wg-002", "Sweden", "se", "Gothenburg", "got"},
      {"de-fra-wg-002", "Germany", "de", "Frankfurt", "fra"},
      {"se-got-wg-001", "Sweden", "se", "Gothenburg", "got"},
      {"us-nyc-wg-301", "USA", "us", "New York", "nyc"},
      {"us-nyc-br-001", "USA", "us", "New York", "nyc"},
      {"de-ber-wg-001", "Germany", "de", "Berlin", "ber"},
      {"us-lax-wg-401", "USA", "us", "Los Angeles", "lax"},
  };
}

/// "code{city(relay relay) city*(...)}" per country, '*' marking a forced-open
/// city; countries separated by blanks.
inline std::string describe(const LocationTree& tree) {
  std::string out;
  for (const TreeCountry& country : tree.countries()) {
    if (!out.empty()) out += ' ';
    out.append(country.code).append("{");
    bool first_city = true;
    for (const TreeCity& city : country.cities) {
      if (!first_city) out += ' ';
      first_city = false;
      out.append(city.code).append(city.forced_open ? "*(" : "(");
      bool first_relay = true;
      for (const types::RelayRow* relay : city.relays) {
        if (!first_relay) out += ' ';
        first_relay = false;
        out.append(relay->hostname);
      }
      out += ')';
    }
    out += '}';
  }
  return out;
}

/// One line per row: indent by depth, kind letter and index, name or code,
/// "+"/"-" for collapsed/open parents and "*" for forced-open cities.
inline std::string describe(const std::vector<TreeRow>& rows) {
  std::string out;
  for (const TreeRow& row : rows) {
    switch (row.kind) {
      case TreeRowKind::Country:
        out += "C";
        break;
      case TreeRowKind::City:
        out += "  c";
        break;
      case TreeRowKind::Relay:
        out += "    r";
        break;
    }
    out += std::to_string(row.index);
    out += ' ';
    out.append(row.kind == TreeRowKind::Relay ? row.name : row.code);
    if (row.kind != TreeRowKind::Relay) out += row.expanded ? " -" : " +";
    if (row.forced_open) out += '*';
    out += '\n';
  }
  return out;
}

}  // namespace orbelin::tui::testing

namespace orbelin::tui {

/// Failed comparisons print rows as text.
inline void PrintTo(const TreeRow& row, std::ostream* out) { *out << testing::describe(std::vector<TreeRow>{row}); }

}  // namespace orbelin::tui
