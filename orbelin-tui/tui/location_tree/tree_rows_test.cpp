/*
 * Tests the flattened picker rows: which rows a side's expansions and a filter make visible, and
 * how the per-kind indexes run across the whole list. It also checks the focus and expander ids
 * those indexes map to, including rows past each range that get no id. Further tests check that
 * row_has_children reads levels from neighbouring rows, and that the city and relay lookups agree
 * with the row indexes. Most cases build a tree from the fixture rows, flatten it and compare the
 * fixture's text form.
 */
#include "orbelin-tui/tui/location_tree/tree_rows.hpp"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orbelin-tui/tui/location_tree/tree_fixture.hpp"

namespace orbelin::tui {
namespace {

using select_location::collect_visible_cities;
using select_location::nth_visible_relay;
using select_location::row_for_focus_id;
using select_location::row_has_children;
using select_location::visible_rows;
using testing::describe;
using testing::sample_rows;
using types::RelayRow;

constexpr std::uint32_t u32_max = std::numeric_limits<std::uint32_t>::max();

// Passes "filtering" as a non-empty filter, the same way the benchmark drives build and
// visible_rows together.
std::string rows_of(const std::vector<RelayRow>& relay_rows, const app::SelectLocationState& state) {
  const LocationTree tree = tree::build(relay_rows, state.filter);
  return describe(visible_rows(tree.countries(), state, !state.filter.empty()));
}

TEST(VisibleRows, FollowTheCurrentSidesExpansions) {
  const auto relay_rows = sample_rows();
  app::SelectLocationState state;
  EXPECT_EQ(rows_of(relay_rows, state), "C0 de +\nC1 se +\nC2 us +\n");

  // A city opened under a closed country stays hidden; counters span the list.
  state.expand_country("se");
  state.expand_country("us");
  state.expand_city("se", "got");
  state.expand_city("us", "nyc");
  state.expand_city("de", "ber");
  // Berlin was expanded while de was closed, so it is absent. City indexes run c0 to c3 across se
  // and us, and relay indexes run r0 to r3.
  EXPECT_EQ(rows_of(relay_rows, state),
            "C0 de +\n"
            "C1 se -\n"
            "  c0 got -\n"
            "    r0 se-got-wg-002\n"
            "    r1 se-got-wg-001\n"
            "  c1 sto +\n"
            "C2 us -\n"
            "  c2 lax +\n"
            "  c3 nyc -\n"
            "    r2 us-nyc-wg-301\n"
            "    r3 us-nyc-br-001\n");

  // Opening de renumbers every city and relay after it.
  state.expand_country("de");
  // With de open, got moves from c0 to c2 and its relays from r0 and r1 to r1 and r2, so their
  // focus ids change too.
  EXPECT_EQ(rows_of(relay_rows, state),
            "C0 de -\n"
            "  c0 ber -\n"
            "    r0 de-ber-wg-001\n"
            "  c1 fra +\n"
            "C1 se -\n"
            "  c2 got -\n"
            "    r1 se-got-wg-002\n"
            "    r2 se-got-wg-001\n"
            "  c3 sto +\n"
            "C2 us -\n"
            "  c4 lax +\n"
            "  c5 nyc -\n"
            "    r3 us-nyc-wg-301\n"
            "    r4 us-nyc-br-001\n");

  // The entry side has expansions of its own.
  state.side = app::LocationSide::Entry;
  // After switching to the entry side, none of the exit side's expansions apply and every country
  // is closed again.
  EXPECT_EQ(rows_of(relay_rows, state), "C0 de +\nC1 se +\nC2 us +\n");
}

TEST(VisibleRows, FilteringOpensEveryCountryAndForcedCities) {
  const auto relay_rows = sample_rows();
  app::SelectLocationState state;
  // Every sample hostname holds a 0 outside its first "-wg-", so all six cities are forced open
  // and marked with a star.
  state.filter = "0";  // every hostname: all cities forced open
  EXPECT_EQ(rows_of(relay_rows, state),
            "C0 de -\n"
            "  c0 ber -*\n"
            "    r0 de-ber-wg-001\n"
            "  c1 fra -*\n"
            "    r1 de-fra-wg-002\n"
            "C1 se -\n"
            "  c2 got -*\n"
            "    r2 se-got-wg-002\n"
            "    r3 se-got-wg-001\n"
            "  c3 sto -*\n"
            "    r4 se-sto-wg-101\n"
            "C2 us -\n"
            "  c4 lax -*\n"
            "    r5 us-lax-wg-401\n"
            "  c5 nyc -*\n"
            "    r6 us-nyc-wg-301\n"
            "    r7 us-nyc-br-001\n");

  // A matching country's cities are not forced: closed unless the side opened them.
  state.filter = "Sweden";
  // The collapse has no effect while filtering; se still shows open. Only sto is open, because the
  // side expanded it.
  state.collapse_country("se");
  state.expand_city("se", "sto");
  EXPECT_EQ(rows_of(relay_rows, state),
            "C0 se -\n"
            "  c0 got +\n"
            "  c1 sto -\n"
            "    r0 se-sto-wg-101\n");
}

TEST(TreeRowIds, KindBaseAndLimits) {
  struct Case {
    TreeRowKind kind;
    std::uint32_t index;
    std::optional<std::uint32_t> focus;
    std::optional<std::uint32_t> expander;
  };
  // Focus ids run from 0x1100 for countries, 0x1200 for cities and 0x1300 for relays. The relay
  // range ends at 0x16FF, covering 1024 indexes. Expanders start at 0x1700 and 0x1800 and exist
  // only for countries and cities.
  const Case cases[] = {
      {TreeRowKind::Country, 0, 0x1100, 0x1700},
      {TreeRowKind::Country, 255, 0x11FF, 0x17FF},
      {TreeRowKind::Country, 256, std::nullopt, std::nullopt},
      {TreeRowKind::Country, u32_max, std::nullopt, std::nullopt},
      {TreeRowKind::City, 0, 0x1200, 0x1800},
      {TreeRowKind::City, 255, 0x12FF, 0x18FF},
      {TreeRowKind::City, 256, std::nullopt, std::nullopt},
      {TreeRowKind::City, u32_max, std::nullopt, std::nullopt},
      {TreeRowKind::Relay, 0, 0x1300, std::nullopt},
      {TreeRowKind::Relay, 1023, 0x16FF, std::nullopt},
      {TreeRowKind::Relay, 1024, std::nullopt, std::nullopt},
      {TreeRowKind::Relay, u32_max, std::nullopt, std::nullopt},
  };
  // u32_max covers an index far past any range without wrapping back into it.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + "/" + std::to_string(c.index));
    TreeRow row;
    row.kind = c.kind;
    row.index = c.index;
    EXPECT_EQ(tree_row_focus_id(row), c.focus);
    EXPECT_EQ(tree_row_expander_id(row), c.expander);
  }
}

TEST(RowForFocusId, FindsOnlyRowsWithinTheirLimit) {
  const std::vector<RelayRow> none;
  const LocationTree empty = tree::build(none, "");
  const app::SelectLocationState state;
  const auto no_rows = visible_rows(empty.countries(), state, false);
  EXPECT_TRUE(no_rows.empty());
  // With no rows, no id of any kind can be found, including ids in every range's base and u32_max.
  for (const std::uint32_t id : {0u, 0x1100u, 0x1200u, 0x1300u, u32_max}) {
    EXPECT_EQ(row_for_focus_id(no_rows, id), std::nullopt);
  }

  // 300 countries: the rows past 255 are listed but have no id. 0x1100 + 256
  // is the first city's id, which no row has here.
  std::vector<RelayRow> many;
  for (int i = 0; i < 300; ++i) {
    // Codes are zero-padded to three digits so that bytewise order matches numeric order. Without
    // the padding "c10" would sort before "c2", and rows[i] would not hold country i.
    const std::string code = "c" + std::string(i < 10 ? "00" : i < 100 ? "0" : "") + std::to_string(i);
    many.push_back({code + "-wg-1", code, code, "City", "x"});
  }
  const LocationTree tree = tree::build(many, "");
  const auto rows = visible_rows(tree.countries(), state, false);
  ASSERT_EQ(rows.size(), 300u);
  EXPECT_EQ(rows[299].index, 299u);
  EXPECT_EQ(tree_row_focus_id(rows[299]), std::nullopt);
  EXPECT_EQ(row_for_focus_id(rows, 0x1100), 0u);
  EXPECT_EQ(row_for_focus_id(rows, 0x11FF), 255u);
  // All countries are closed here, so there are no city rows and the first city id finds nothing.
  EXPECT_EQ(row_for_focus_id(rows, 0x1100 + 256), std::nullopt);
  EXPECT_EQ(row_for_focus_id(rows, 0x1300), std::nullopt);
  // Each of the first 256 rows maps to its id and back to the same position.
  for (std::size_t i = 0; i < 256; ++i) EXPECT_EQ(row_for_focus_id(rows, *tree_row_focus_id(rows[i])), i);
}

// The two trees borrow texts from different vectors. TreeRow's defaulted equality compares
// string_view contents, not pointers, so the rows still compare equal.
TEST(RowForFocusId, IdsAreStableAcrossRebuilds) {
  // Two builds from equal rows held elsewhere, under equal state, number
  // their rows alike: ids survive from one frame to the next.
  const auto first_rows = sample_rows();
  const auto second_rows = sample_rows();
  app::SelectLocationState state;
  state.expand_country("se");
  state.expand_city("se", "got");
  const LocationTree first = tree::build(first_rows, "");
  const LocationTree second = tree::build(second_rows, "");
  const auto a = visible_rows(first.countries(), state, false);
  const auto b = visible_rows(second.countries(), state, false);
  ASSERT_EQ(a, b);
  for (const TreeRow& row : a) {
    const auto id = tree_row_focus_id(row);
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(row_for_focus_id(b, *id), row_for_focus_id(a, *id));
    EXPECT_EQ(b[*row_for_focus_id(b, *id)], row);
  }
  // Opening the last country leaves the rows above it alone.
  ASSERT_EQ(a.back().code, "us");
  // us is the last country, so its cities are appended after it. No row above changes, and the us
  // row keeps its index and id.
  state.expand_country("us");
  const auto c = visible_rows(first.countries(), state, false);
  ASSERT_GT(c.size(), a.size());
  for (std::size_t i = 0; i + 1 < a.size(); ++i) EXPECT_EQ(c[i], a[i]) << i;
  EXPECT_EQ(tree_row_focus_id(c[a.size() - 1]), tree_row_focus_id(a.back()));
}

TEST(RowHasChildren, OnlyWhenTheNextRowIsOneLevelDeeper) {
  auto row = [](TreeRowKind kind) {
    TreeRow r;
    r.kind = kind;
    return r;
  };
  using K = TreeRowKind;
  // Checked pairwise: Country then City gives true, City then Relay true, Relay then City false,
  // City then Country false, Country then Country false, and the last row is always false.
  const std::vector<TreeRow> rows = {row(K::Country), row(K::City),    row(K::Relay),   row(K::City),
                                     row(K::Country), row(K::Country), row(K::City),    row(K::Relay),
                                     row(K::Relay),   row(K::Country), row(K::City)};
  const bool expected[] = {true, true, false, false, false, true, true, false, false, true, false};
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(row_has_children(rows, i), expected[i]) << i;
  // Positions at the end, at the largest size_t and in an empty span all return false without
  // reading past the rows.
  EXPECT_FALSE(row_has_children(rows, rows.size()));
  EXPECT_FALSE(row_has_children(rows, std::numeric_limits<std::size_t>::max()));
  EXPECT_FALSE(row_has_children({}, 0));
}

TEST(VisibleCitiesAndRelays, MatchTheRowIndexes) {
  const auto relay_rows = sample_rows();
  // The three filters cover no filtering, a letter found in country and city names, and a hostname
  // match that forces cities open.
  for (const char* filter : {"", "e", "002"}) {
    SCOPED_TRACE(filter);
    app::SelectLocationState state;
    state.filter = filter;
    state.expand_country("de");
    state.expand_country("us");
    state.expand_city("de", "fra");
    state.expand_city("us", "nyc");
    const bool filtering = !state.filter.empty();
    const LocationTree tree = tree::build(relay_rows, state.filter);
    const auto rows = visible_rows(tree.countries(), state, filtering);
    const auto cities = collect_visible_cities(tree.countries(), state, filtering);

    // Tracks the most recent country row so each city entry can be checked against the country it
    // sits under.
    std::string_view country_code;
    std::size_t city_count = 0;
    std::uint32_t relay_count = 0;
    for (const TreeRow& row : rows) {
      if (row.kind == TreeRowKind::Country) country_code = row.code;
      if (row.kind == TreeRowKind::City) {
        ASSERT_LT(row.index, cities.size());
        EXPECT_EQ(row.index, city_count++);
        EXPECT_EQ(cities[row.index].city_code, row.code);
        EXPECT_EQ(cities[row.index].city_name, row.name);
        EXPECT_EQ(cities[row.index].country_code, country_code);
        EXPECT_EQ(cities[row.index].forced_open, row.forced_open);
      }
      if (row.kind == TreeRowKind::Relay) {
        EXPECT_EQ(row.index, relay_count++);
        // Each relay row's index must lead back to its own hostname through nth_visible_relay.
        EXPECT_EQ(nth_visible_relay(tree.countries(), state, filtering, row.index), row.name);
      }
    }
    EXPECT_EQ(cities.size(), city_count);
    // One past the visible relay count and u32_max both give none.
    EXPECT_EQ(nth_visible_relay(tree.countries(), state, filtering, relay_count), std::nullopt);
    EXPECT_EQ(nth_visible_relay(tree.countries(), state, filtering, u32_max), std::nullopt);
  }
  // The country name comes with each city.
  app::SelectLocationState state;
  state.expand_country("us");
  const LocationTree tree = tree::build(relay_rows, "");
  // lax comes before nyc because cities are ordered by code.
  const std::vector<VisibleCity> expected = {{"us", "USA", "lax", "Los Angeles", false},
                                             {"us", "USA", "nyc", "New York", false}};
  EXPECT_EQ(collect_visible_cities(tree.countries(), state, false), expected);
}

// 1100 relays under one country and one city: 1102 rows in all. Relay k sits at position 2 + k, so
// 1023 is the last relay with an id.
TEST(VisibleRows, RelaysPastTheLimitAreListedWithoutIds) {
  std::vector<RelayRow> relay_rows;
  for (int i = 0; i < 1100; ++i) relay_rows.push_back({"r" + std::to_string(i), "Big", "bg", "Hub", "hub"});
  app::SelectLocationState state;
  state.expand_country("bg");
  state.expand_city("bg", "hub");
  const LocationTree tree = tree::build(relay_rows, "");
  const auto rows = visible_rows(tree.countries(), state, false);
  ASSERT_EQ(rows.size(), 1102u);
  EXPECT_EQ(tree_row_focus_id(rows[2 + 1023]), 0x16FFu);
  EXPECT_EQ(tree_row_focus_id(rows[2 + 1024]), std::nullopt);
  EXPECT_EQ(row_for_focus_id(rows, 0x16FF), 2u + 1023u);
  // 0x1700 lies just past the last relay id, so no row has it as a focus id.
  EXPECT_EQ(row_for_focus_id(rows, 0x1700), std::nullopt);
  // Relay lookups go by index, not by id, so relays past the id limit are still reachable.
  EXPECT_EQ(nth_visible_relay(tree.countries(), state, false, 1099), "r1099");
}

// A key matches only a row of its own kind: a country key naming a city code, or a relay key
// naming a country, selects nothing. An Any key selects no row at all.
TEST(KeySelectsRow, ByKindAndOwnCode) {
  using Key = app::LocationKey;
  auto row = [](TreeRowKind kind, std::string_view name, std::string_view code) {
    TreeRow r;
    r.kind = kind;
    r.name = name;
    r.code = code;
    return r;
  };
  const TreeRow se = row(TreeRowKind::Country, "Sweden", "se");
  const TreeRow got = row(TreeRowKind::City, "Gothenburg", "got");
  const TreeRow host = row(TreeRowKind::Relay, "se-got-wg-001", "");
  EXPECT_TRUE(key_selects_row(Key{Key::Country{"se"}}, se));
  EXPECT_FALSE(key_selects_row(Key{Key::Country{"got"}}, got));
  // The country of a city key is not compared.
  EXPECT_TRUE(key_selects_row(Key{Key::City{"de", "got"}}, got));
  EXPECT_FALSE(key_selects_row(Key{Key::City{"se", "got"}}, se));
  EXPECT_TRUE(key_selects_row(Key{Key::Relay{"se-got-wg-001"}}, host));
  EXPECT_FALSE(key_selects_row(Key{Key::Relay{"Sweden"}}, se));
  EXPECT_FALSE(key_selects_row(Key{Key::Any{}}, se));
}

}  // namespace
}  // namespace orbelin::tui
