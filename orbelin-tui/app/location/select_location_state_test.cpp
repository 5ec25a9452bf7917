/*
 * Checks the page state's defaults, the set behaviour of country and city expansion, that each
 * side keeps its own sets, and the bytewise order that std::less and CityPairLess give the sets.
 * Every test starts from a default state on the exit side, so the exit sets are the ones inspected
 * unless side is changed.
 */
#include "orbelin-tui/app/location/select_location_state.hpp"

#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace orbelin::app {
namespace {

TEST(SelectLocationState, StartsEmptyOnTheExitSide) {
  const SelectLocationState state;
  EXPECT_EQ(state.filter, "");
  EXPECT_EQ(state.side, LocationSide::Exit);
  for (const SideState* side : {&state.exit, &state.entry}) {
    EXPECT_EQ(*side, SideState{});
    EXPECT_FALSE(side->remembered_focus.has_value());
    EXPECT_EQ(side->total_rows, 0u);
    EXPECT_EQ(side->viewport_rows, 0u);
    EXPECT_EQ(side->scroll_offset, 0u);
    EXPECT_FALSE(side->scroll_to_focus);
    EXPECT_FALSE(side->manual_scroll);
  }
  // The side values are pinned at 0 and 1, and opposite is checked in both directions.
  EXPECT_EQ(static_cast<int>(LocationSide::Entry), 0);
  EXPECT_EQ(static_cast<int>(LocationSide::Exit), 1);
  EXPECT_EQ(opposite(LocationSide::Entry), LocationSide::Exit);
  EXPECT_EQ(opposite(LocationSide::Exit), LocationSide::Entry);
}

TEST(SelectLocationState, CountryExpansionIsASetOfExactCodes) {
  SelectLocationState state;
  state.expand_country("se");
  state.expand_country("se");
  EXPECT_EQ(state.exit.expanded_countries.size(), 1u);
  EXPECT_TRUE(state.is_country_expanded("se"));
  // Codes are compared byte for byte: no case folding, no prefix matching.
  EXPECT_FALSE(state.is_country_expanded("SE"));
  EXPECT_FALSE(state.is_country_expanded("s"));
  EXPECT_FALSE(state.is_country_expanded("se "));

  const SideState before = state.exit;
  // Collapsing a code that is not open returns false and leaves the side equal to its earlier
  // copy.
  EXPECT_FALSE(state.collapse_country("de"));
  EXPECT_EQ(state.exit, before);
  EXPECT_TRUE(state.collapse_country("se"));
  EXPECT_FALSE(state.is_country_expanded("se"));
  EXPECT_FALSE(state.collapse_country("se"));
}

TEST(SelectLocationState, CityExpansionNeedsBothCodes) {
  SelectLocationState state;
  state.expand_city("se", "got");
  state.expand_city("se", "got");
  EXPECT_EQ(state.exit.expanded_cities.size(), 1u);
  EXPECT_TRUE(state.is_city_expanded("se", "got"));
  // The same city code under another country is a different pair, and changing its case makes a
  // different pair too.
  EXPECT_FALSE(state.is_city_expanded("de", "got"));
  EXPECT_FALSE(state.is_city_expanded("se", "GOT"));
  // Opening a city does not open its country.
  EXPECT_FALSE(state.is_country_expanded("se"));

  EXPECT_FALSE(state.collapse_city("de", "got"));
  EXPECT_TRUE(state.is_city_expanded("se", "got"));
  EXPECT_TRUE(state.collapse_city("se", "got"));
  EXPECT_FALSE(state.collapse_city("se", "got"));
  EXPECT_TRUE(state.exit.expanded_cities.empty());
}

TEST(SelectLocationState, ExpansionsActOnTheCurrentSideOnly) {
  SelectLocationState state;
  state.expand_country("se");
  state.expand_city("se", "got");

  // Changing side only changes which SideState current() returns; the exit side's sets are left as
  // they were.
  state.side = LocationSide::Entry;
  EXPECT_FALSE(state.is_country_expanded("se"));
  EXPECT_FALSE(state.is_city_expanded("se", "got"));
  EXPECT_FALSE(state.collapse_country("se"));
  state.expand_country("de");
  state.expand_city("de", "ber");
  // current() returns a reference to the member itself, not a copy.
  EXPECT_EQ(&state.current(), &state.entry);

  EXPECT_EQ(state.entry.expanded_countries, (std::set<std::string, std::less<>>{"de"}));
  EXPECT_EQ(state.exit.expanded_countries, (std::set<std::string, std::less<>>{"se"}));
  EXPECT_EQ(state.entry.expanded_cities.size(), 1u);
  EXPECT_TRUE(state.entry.expanded_cities.contains(std::pair<std::string, std::string>{"de", "ber"}));
  EXPECT_TRUE(state.exit.expanded_cities.contains(std::pair<std::string, std::string>{"se", "got"}));

  state.side = LocationSide::Exit;
  EXPECT_TRUE(state.is_country_expanded("se"));
  EXPECT_FALSE(state.is_country_expanded("de"));
}

TEST(SelectLocationState, SetsAreOrderedBytewise) {
  SelectLocationState state;
  // The order is bytewise: "" first as a proper prefix of every code, uppercase "B" (0x42) before
  // lowercase "a" (0x61), and the two-byte code starting above 0x7F last.
  for (const char* code : {"b", "ab", "\xc3\xa9", "a", "B", ""}) state.expand_country(code);
  const std::vector<std::string> countries(state.exit.expanded_countries.begin(), state.exit.expanded_countries.end());
  // A proper prefix first; bytes above 0x7F after every ASCII byte.
  EXPECT_EQ(countries, (std::vector<std::string>{"", "B", "a", "ab", "b", "\xc3\xa9"}));

  state.expand_city("se", "b");
  state.expand_city("de", "z");
  // "a\xff" sorts after its prefix "a" and before "b", which is decided at the first byte; ("de",
  // "z") comes before every "se" pair because the country is compared first.
  state.expand_city("se", "a\xff");
  state.expand_city("se", "a");
  const std::vector<std::pair<std::string, std::string>> cities(state.exit.expanded_cities.begin(),
                                                                state.exit.expanded_cities.end());
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"de", "z"}, {"se", "a"}, {"se", "a\xff"}, {"se", "b"}};
  EXPECT_EQ(cities, expected);
}

}  // namespace
}  // namespace orbelin::app
