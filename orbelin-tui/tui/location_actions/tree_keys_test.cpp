// Left and Right on the location list's rows.
#include <gtest/gtest.h>

#include <set>      // std::set
#include <string>   // std::string
#include <utility>  // std::pair
#include <vector>   // std::vector

#include "orbelin-tui/tui/location_actions/location_actions.hpp"

namespace orbelin::tui::select_location {
namespace {

using namespace orbelin::app;

// Builds a relay whose country and city names are the codes with " name" appended. For example,
// relay("se-got-wg-001", "se", "got") gets the names "se name" and "got name".
types::RelayRow relay(std::string host, std::string country, std::string city) {
  return types::RelayRow{std::move(host), country + " name", std::move(country), city + " name", std::move(city)};
}

// Countries de (row 0x1100) and se (0x1101); se has the cities got and sto.
std::vector<types::RelayRow> rows() {
  // Four relays, two in se/got, one in se/sto and one in de/ber. In the cases 0x1200 and 0x1201
  // are the got and sto cities, and 0x1300 and 0x1301 are the two got relays.
  return {relay("se-got-wg-001", "se", "got"), relay("se-got-wg-002", "se", "got"),
          relay("se-sto-wg-001", "se", "sto"), relay("de-ber-wg-001", "de", "ber")};
}

// The expanded countries, expanded cities and filter a case sets before the key is pressed.
struct Start {
  std::set<std::string, std::less<>> countries;
  std::set<std::pair<std::string, std::string>, CityPairLess> cities;
  std::string filter;
};

// One key press: the focused id and key, whether expand_or_collapse reports the key as used, and
// the focus and expanded sets expected afterwards.
struct Case {
  const char* name;
  Start start;
  ActionId focus;
  HorizontalKey key;
  bool used;
  ActionId focus_after;
  std::set<std::string, std::less<>> countries_after;
  std::set<std::pair<std::string, std::string>, CityPairLess> cities_after;
};

// Each case starts from a fresh App, so expansion from one case never carries into the next.
TEST(TreeKeys, LeftAndRightOpenCloseAndWalkTheTree) {
  using enum HorizontalKey;
  using Cities = std::set<std::pair<std::string, std::string>, CityPairLess>;
  // Only the se/got city open, the starting state for the city and relay cases.
  const Cities got{{"se", "got"}};
  const std::vector<Case> cases = {
      {"Right opens a closed country", {}, 0x1101, Right, true, 0x1101, {"se"}, {}},
      {"Right on an open country goes to its first city", {{"se"}, {}, ""}, 0x1101, Right, true, 0x1200, {"se"}, {}},
      {"Left closes an open country", {{"se"}, got, ""}, 0x1101, Left, true, 0x1101, {}, got},
      {"Left on a closed country is used and does nothing", {}, 0x1100, Left, true, 0x1100, {}, {}},
      {"Right opens a closed city", {{"se"}, {}, ""}, 0x1201, Right, true, 0x1201, {"se"}, {{"se", "sto"}}},
      {"Right on an open city goes to its first relay", {{"se"}, got, ""}, 0x1200, Right, true, 0x1300, {"se"}, got},
      {"Left closes an open city", {{"se"}, got, ""}, 0x1200, Left, true, 0x1200, {"se"}, {}},
      {"Left on a closed city goes to its country", {{"se"}, {}, ""}, 0x1201, Left, true, 0x1101, {"se"}, {}},
      {"Left on a relay goes to its city", {{"se"}, got, ""}, 0x1301, Left, true, 0x1200, {"se"}, got},
      {"Right on a relay is not used", {{"se"}, got, ""}, 0x1301, Right, false, 0x1301, {"se"}, got},
      {"an id no row has is not used", {}, 0x1105, Right, false, 0x1105, {}, {}},
      // "wg-002" matches one relay only: its city is forced open.
      {"filtering: Left on a country does nothing", {{}, {}, "wg-002"}, 0x1100, Left, true, 0x1100, {}, {}},
      {"filtering: Left on a forced-open city goes to its country", {{}, {}, "wg-002"}, 0x1200, Left, true, 0x1100,
       {}, {}},
      {"filtering: Right on a forced-open city goes to its relay", {{}, {}, "wg-002"}, 0x1200, Right, true, 0x1300,
       {}, {}},
  };
  // SCOPED_TRACE labels any failing EXPECT with the case name.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    App app;
    app.relay_rows = rows();
    // The case's sets are seeded into, and checked against, whichever side current() returns.
    SideState& side = app.select_location.current();
    side.expanded_countries = c.start.countries;
    side.expanded_cities = c.start.cities;
    app.select_location.filter = c.start.filter;
    app.focus = c.focus;
    // The same id goes to app.focus and to the call, so focus_after equals focus whenever the key
    // does not move focus. The filtered cases also show that forced-open rows leave both expanded
    // sets empty.
    EXPECT_EQ(expand_or_collapse(app, c.focus, c.key), c.used);
    EXPECT_EQ(app.focus, c.focus_after);
    EXPECT_EQ(side.expanded_countries, c.countries_after);
    EXPECT_EQ(side.expanded_cities, c.cities_after);
  }
}

// Sets the side to Entry, then checks that Right on se (0x1101) records se in the entry side's
// countries while the exit side's stay empty.
TEST(TreeKeys, OnlyTheCurrentSideChanges) {
  App app;
  app.relay_rows = rows();
  app.select_location.side = LocationSide::Entry;
  EXPECT_TRUE(expand_or_collapse(app, 0x1101, HorizontalKey::Right));
  EXPECT_TRUE(app.select_location.entry.expanded_countries.contains("se"));
  EXPECT_TRUE(app.select_location.exit.expanded_countries.empty());
}

}  // namespace
}  // namespace orbelin::tui::select_location
