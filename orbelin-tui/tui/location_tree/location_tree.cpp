/*
 * Builds a LocationTree from relay rows by sorting pointers to the rows by country and city code,
 * then walking the sorted runs to form countries and cities, keeping only those the filter
 * reaches. Cities and countries are spans into the tree's own vectors, so the pointer vector is
 * filled and sorted before any city takes a span of it, and country spans are set only after the
 * last city is pushed. The query is folded once, and each search folds only the ASCII capitals of
 * the text it searches.
 */
#include "orbelin-tui/tui/location_tree/location_tree.hpp"

#include <algorithm>   // std::min, std::ranges::any_of, std::ranges::sort, std::ranges::transform
#include <cstddef>     // std::size_t
#include <functional>  // std::less
#include <string>      // std::string

namespace orbelin::tui {

namespace {

// Folds only A to Z; other bytes, including non-ASCII ones, are returned unchanged.
constexpr char fold(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

/// Position of the first occurrence of `needle` in the folded `haystack` at
/// or after `from`, or npos.
std::size_t find_folded(std::string_view haystack, std::string_view needle, std::size_t from) noexcept {
  // Without this guard the unsigned loop bound below would wrap around.
  if (needle.size() > haystack.size()) return std::string_view::npos;
  // Starting at from past the last possible start skips the loop and gives npos; an empty needle
  // matches at from.
  for (std::size_t p = from; p <= haystack.size() - needle.size(); ++p) {
    std::size_t i = 0;
    while (i < needle.size() && fold(haystack[p + i]) == needle[i]) ++i;
    if (i == needle.size()) return p;
  }
  return std::string_view::npos;
}

bool country_matches(std::string_view query, const TreeCountry& country) noexcept {
  return location_filter_matches(query, country.name) || location_filter_matches(query, country.code);
}

bool city_matches(std::string_view query, const TreeCity& city) noexcept {
  return location_filter_matches(query, city.name) || location_filter_matches(query, city.code);
}

// Each relay is tested with the hostname rule, not the plain name rule.
bool some_relay_matches(std::string_view query, const TreeCity& city) noexcept {
  return std::ranges::any_of(city.relays,
                             [&](const types::RelayRow* row) { return relay_filter_matches(query, row->hostname); });
}

}  // namespace

/// Fills a tree's storage; spans into `cities_` are set once it stops growing.
class TreeBuilder {
 public:
  static LocationTree build(const std::vector<types::RelayRow>& rows, std::string_view filter) {
    LocationTree tree;
    auto& relays = tree.relays_;
    // The tree stores pointers to the caller's rows, so the rows must outlive it and stay in
    // place.
    relays.reserve(rows.size());
    for (const auto& row : rows) relays.push_back(&row);
    // The rows lie in one vector, so their addresses are the row order: ties
    // broken by address keep each city's relays in row order and put its
    // first row first.
    std::ranges::sort(relays, [](const types::RelayRow* a, const types::RelayRow* b) {
      if (const int c = a->country_code.compare(b->country_code); c != 0) return c < 0;
      if (const int c = a->city_code.compare(b->city_code); c != 0) return c < 0;
      return std::less<>{}(a, b);
    });

    // Folded once so each search folds only the searched text.
    std::string query(filter);
    std::ranges::transform(query, query.begin(), fold);

    // Filled only for countries that are kept, in step with countries_.
    std::vector<std::size_t> first_city;  // per kept country, its first index in cities_
    std::size_t country_begin = 0;
    while (country_begin < relays.size()) {
      const types::RelayRow& head = *relays[country_begin];
      // The country's first row in row order names it, whichever city it is in.
      const types::RelayRow* namer = &head;
      // After the sort, head is the first row of the country's lowest city code, not its first row
      // overall, so the lowest address in the run is found.
      for (std::size_t i = country_begin; i < relays.size() && relays[i]->country_code == head.country_code; ++i) {
        namer = std::min(namer, relays[i], std::less<>{});
      }
      const TreeCountry country{namer->country_name, head.country_code, {}};
      // An empty filter keeps every country without searching.
      const bool country_kept = filter.empty() || country_matches(query, country);
      const std::size_t cities_before = tree.cities_.size();

      std::size_t city_begin = country_begin;
      while (city_begin < relays.size() && relays[city_begin]->country_code == head.country_code) {
        const types::RelayRow& first = *relays[city_begin];
        std::size_t city_end = city_begin + 1;
        while (city_end < relays.size() && relays[city_end]->country_code == head.country_code &&
               relays[city_end]->city_code == first.city_code) {
          ++city_end;
        }
        TreeCity city{first.city_name, first.city_code,
                      std::span<const types::RelayRow* const>(relays).subspan(city_begin, city_end - city_begin),
                      false};
        // A kept country keeps every city; otherwise a city is kept if its name or code matches.
        if (country_kept || city_matches(query, city)) {
          tree.cities_.push_back(city);
        } else if (some_relay_matches(query, city)) {
          // Kept only for a relay hostname match, so it is marked to be shown open.
          city.forced_open = true;
          tree.cities_.push_back(city);
        }
        city_begin = city_end;
      }

      // A country that does not match is still kept when any of its cities was.
      if (country_kept || tree.cities_.size() > cities_before) {
        tree.countries_.push_back(country);
        first_city.push_back(cities_before);
      }
      country_begin = city_begin;
    }

    // Taken only now, as every push_back above could have moved cities_.
    const std::span<const TreeCity> cities(tree.cities_);
    for (std::size_t i = 0; i < tree.countries_.size(); ++i) {
      // The last country's cities run to the end of cities_.
      const std::size_t end = i + 1 < first_city.size() ? first_city[i + 1] : cities.size();
      tree.countries_[i].cities = cities.subspan(first_city[i], end - first_city[i]);
    }
    return tree;
  }
};

namespace tree {

LocationTree build(const std::vector<types::RelayRow>& relay_rows, std::string_view filter) {
  return TreeBuilder::build(relay_rows, filter);
}

}  // namespace tree

bool location_filter_matches(std::string_view query, std::string_view name) noexcept {
  return find_folded(name, query, 0) != std::string_view::npos;
}

// For se-got-wg-001 the marker is at 6; query wg is found at 7 and ends at 9, inside 6 to 10, and
// no later occurrence exists, so it fails, while got-wg-00 at 3 starts before the marker and
// matches.
bool relay_filter_matches(std::string_view query, std::string_view hostname) noexcept {
  constexpr std::string_view marker = "-wg-";
  const std::size_t w = find_folded(hostname, marker, 0);
  std::size_t p = find_folded(hostname, query, 0);
  if (w == std::string_view::npos) return p != std::string_view::npos;
  while (p != std::string_view::npos) {
    // Counts an occurrence that starts before the marker or ends past it; only one lying wholly
    // inside is skipped.
    if (p < w || p + query.size() > w + marker.size()) return true;
    p = find_folded(hostname, query, p + 1);
  }
  return false;
}

}  // namespace orbelin::tui
