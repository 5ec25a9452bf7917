/*
 * Flattens the location tree into the rows one side of the picker shows, and maps those rows to
 * focus ids, expander ids and selection keys. Every list-walking function here goes through
 * walk_visible, so the rows, the visible cities and the n-th visible relay all come out in the
 * same order with the same indexes. Each row's index counts rows of its kind over the whole list.
 * A row's id therefore changes whenever rows of its kind open or close above it.
 */
#include "orbelin-tui/tui/location_tree/tree_rows.hpp"

namespace orbelin::tui {

namespace {

/// Walks the visible rows in list order, handing each to `visit` with its
/// country and city; stops when `visit` returns false.
template <class Visit>
void walk_visible(std::span<const TreeCountry> countries, const app::SelectLocationState& state, bool filtering,
                  Visit&& visit) {
  // Three separate counters give each kind its own running index; none is reset per parent, so the
  // k-th city row anywhere in the list has index k.
  std::uint32_t country_index = 0;
  std::uint32_t city_index = 0;
  std::uint32_t relay_index = 0;
  for (const TreeCountry& country : countries) {
    // While filtering, every country the filter kept is shown open, whatever the side's expansion
    // state.
    const bool country_open = filtering || state.is_country_expanded(country.code);
    const TreeRow country_row{TreeRowKind::Country, country_open, false, country.name, country.code, country_index++};
    // A false from visit ends the whole walk, not just this country.
    if (!visit(country_row, country, nullptr)) return;
    // A closed country's cities are skipped without asking the state, so a city expanded under a
    // closed country stays hidden.
    if (!country_open) continue;
    for (const TreeCity& city : country.cities) {
      // A city the filter forced open shows its relays even when the side never expanded it.
      const bool city_open = city.forced_open || state.is_city_expanded(country.code, city.code);
      const TreeRow city_row{TreeRowKind::City, city_open, city.forced_open, city.name, city.code, city_index++};
      if (!visit(city_row, country, &city)) return;
      if (!city_open) continue;
      for (const types::RelayRow* relay : city.relays) {
        // Relay rows carry no code; their name is the hostname borrowed from the relay row.
        const TreeRow relay_row{TreeRowKind::Relay, false, false, relay->hostname, {}, relay_index++};
        if (!visit(relay_row, country, &city)) return;
      }
    }
  }
}

std::optional<std::uint32_t> id_in(app::ActionRange range, std::uint32_t index) noexcept {
  // Indexes at or past the range's size get no id; for country rows that means index 256 and up,
  // and the row is still listed.
  if (index >= range.size()) return std::nullopt;
  return range.at(index);
}

}  // namespace

std::optional<std::uint32_t> tree_row_focus_id(const TreeRow& row) noexcept {
  switch (row.kind) {
    case TreeRowKind::Country:
      return id_in(app::location_page_ids::country_rows, row.index);
    case TreeRowKind::City:
      return id_in(app::location_page_ids::city_rows, row.index);
    case TreeRowKind::Relay:
      return id_in(app::location_page_ids::relay_rows, row.index);
  }
  // Reached only for a kind value outside the three enumerators.
  return std::nullopt;
}

std::optional<std::uint32_t> tree_row_expander_id(const TreeRow& row) noexcept {
  switch (row.kind) {
    case TreeRowKind::Country:
      return id_in(app::location_page_ids::country_expanders, row.index);
    case TreeRowKind::City:
      return id_in(app::location_page_ids::city_expanders, row.index);
    case TreeRowKind::Relay:
      // Relays have no expander, so they fall through to none.
      break;
  }
  return std::nullopt;
}

bool key_selects_row(const app::LocationKey& key, const TreeRow& row) noexcept {
  switch (row.kind) {
    case TreeRowKind::Country:
      return key.selects_country(row.code);
    case TreeRowKind::City:
      // Only the city code is compared; a city key naming another country still selects a city row
      // with this code.
      return key.selects_city(row.code);
    case TreeRowKind::Relay:
      return key.selects_relay(row.name);
  }
  return false;
}

namespace select_location {

std::vector<TreeRow> visible_rows(std::span<const TreeCountry> countries, const app::SelectLocationState& state,
                                  bool filtering) {
  std::vector<TreeRow> rows;
  // The visitor always returns true, so every visible row is collected.
  walk_visible(countries, state, filtering, [&](const TreeRow& row, const TreeCountry&, const TreeCity*) {
    rows.push_back(row);
    return true;
  });
  return rows;
}

// A linear scan that returns the first match. Rows past their range have no id and never compare
// equal.
std::optional<std::size_t> row_for_focus_id(std::span<const TreeRow> rows, std::uint32_t focus_id) noexcept {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (tree_row_focus_id(rows[i]) == focus_id) return i;
  }
  return std::nullopt;
}

bool row_has_children(std::span<const TreeRow> rows, std::size_t position) noexcept {
  // The size test also rejects the last row. Because it is checked first, position + 1 is always
  // in range, and a huge position cannot overflow.
  if (position >= rows.size() || rows.size() - position < 2) return false;
  // Uses the enum values Country 0, City 1, Relay 2: a country followed by a city gives true, a
  // city followed by a country gives false. A relay needs 3, which no kind has, so it is always
  // false.
  return static_cast<int>(rows[position + 1].kind) == static_cast<int>(rows[position].kind) + 1;
}

std::vector<VisibleCity> collect_visible_cities(std::span<const TreeCountry> countries,
                                                const app::SelectLocationState& state, bool filtering) {
  std::vector<VisibleCity> cities;
  walk_visible(countries, state, filtering, [&](const TreeRow& row, const TreeCountry& country, const TreeCity* city) {
    if (row.kind == TreeRowKind::City) {
      // City rows always come with a non-null city pointer from walk_visible. Cities are pushed in
      // walk order, so entry k matches the city row with index k.
      cities.push_back(VisibleCity{country.code, country.name, city->code, city->name, city->forced_open});
    }
    return true;
  });
  return cities;
}

std::optional<std::string_view> nth_visible_relay(std::span<const TreeCountry> countries,
                                                  const app::SelectLocationState& state, bool filtering,
                                                  std::uint32_t n) {
  std::optional<std::string_view> hostname;
  walk_visible(countries, state, filtering, [&](const TreeRow& row, const TreeCountry&, const TreeCity*) {
    // The returned view points into the tree's relay rows, not into a copy.
    if (row.kind == TreeRowKind::Relay && row.index == n) hostname = row.name;
    // Stops the walk as soon as the relay is found. When n is at or past the number of visible
    // relays, the walk runs to the end and none is returned.
    return !hostname;
  });
  return hostname;
}

}  // namespace select_location

}  // namespace orbelin::tui
