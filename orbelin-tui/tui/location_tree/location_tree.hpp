// The relays as a tree of countries, cities and relays, narrowed by the
// picker's filter text. Rebuilt on every use; it borrows every text from the
// relay rows it was built from and copies none.
#pragma once

#include <span>         // std::span
#include <string_view>  // std::string_view
#include <vector>       // std::vector

#include "types/relay_rows.hpp"

namespace orbelin::tui {

struct TreeCity {
  std::string_view name;
  std::string_view code;
  /// The city's relays in relay-row order.
  std::span<const types::RelayRow* const> relays;
  /// Kept only because one of its relays matched the filter: shown open.
  bool forced_open = false;
};

struct TreeCountry {
  std::string_view name;
  std::string_view code;
  /// Ordered by city code, bytewise.
  std::span<const TreeCity> cities;
};

/// Countries ordered by country code, bytewise (a proper prefix first). Valid
/// while the relay rows it was built from are neither changed nor destroyed.
/// Move-only: its spans point into its own storage.
class LocationTree {
 public:
  LocationTree() = default;
  LocationTree(LocationTree&&) noexcept = default;
  LocationTree& operator=(LocationTree&&) noexcept = default;
  LocationTree(const LocationTree&) = delete;
  LocationTree& operator=(const LocationTree&) = delete;

  [[nodiscard]] std::span<const TreeCountry> countries() const noexcept { return countries_; }

 private:
  friend class TreeBuilder;

  std::vector<const types::RelayRow*> relays_;
  std::vector<TreeCity> cities_;
  std::vector<TreeCountry> countries_;
};

namespace tree {

/// Groups the rows by country code and city code; the first row of a code
/// names its country or city. With a non-empty filter keeps only the countries
/// and cities that match it (see `location_filter_matches`; a country that
/// matches keeps all its cities, a city kept keeps all its relays) and the
/// cities kept for a matching relay hostname, which are forced open.
[[nodiscard]] LocationTree build(const std::vector<types::RelayRow>& relay_rows, std::string_view filter);
LocationTree build(const std::vector<types::RelayRow>&&, std::string_view) = delete;

}  // namespace tree

/// Whether `query` (already folded to small ASCII letters) occurs in `name`
/// with the ASCII capitals A-Z of `name` folded; nothing else is folded.
/// An empty query matches everything.
[[nodiscard]] bool location_filter_matches(std::string_view query, std::string_view name) noexcept;

/// The relay rule of the filter: like `location_filter_matches` on the
/// hostname, but an occurrence lying wholly inside the first "-wg-" of the
/// hostname does not count.
[[nodiscard]] bool relay_filter_matches(std::string_view query, std::string_view hostname) noexcept;

}  // namespace orbelin::tui
