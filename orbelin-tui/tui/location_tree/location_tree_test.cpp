#include "orbelin-tui/tui/location_tree/location_tree.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orbelin-tui/tui/location_tree/tree_fixture.hpp"

namespace orbelin::tui {
namespace {

using testing::describe;
using testing::sample_rows;
using types::RelayRow;

TEST(LocationTree, EmptyRowsGiveAnEmptyTree) {
  const std::vector<RelayRow> rows;
  EXPECT_TRUE(tree::build(rows, "").countries().empty());
  EXPECT_TRUE(tree::build(rows, "se").countries().empty());
}

TEST(LocationTree, GroupsByCodeInBytewiseOrder) {
  const auto rows = sample_rows();
  const LocationTree tree = tree::build(rows, "");
  // Countries and cities by code, relays in row order.
  EXPECT_EQ(describe(tree),
            "de{ber(de-ber-wg-001) fra(de-fra-wg-002)} "
            "se{got(se-got-wg-002 se-got-wg-001) sto(se-sto-wg-101)} "
            "us{lax(us-lax-wg-401) nyc(us-nyc-wg-301 us-nyc-br-001)}");
  ASSERT_EQ(tree.countries().size(), 3u);
  EXPECT_EQ(tree.countries()[1].name, "Sweden");
  EXPECT_EQ(tree.countries()[2].cities[1].name, "New York");
  // Texts are borrowed from the rows, not copied.
  EXPECT_EQ(tree.countries()[0].name.data(), rows[2].country_name.data());
  EXPECT_EQ(tree.countries()[1].cities[0].relays[0], &rows[1]);
}

TEST(LocationTree, OrderIgnoresNamesAndPutsPrefixesFirst) {
  const std::vector<RelayRow> rows = {
      {"h1", "Alpha", "b", "Zeta", "z"},  {"h2", "Beta", "a", "Eta", "y"},   {"h3", "Gamma", "ab", "Theta", "x"},
      {"h4", "Delta", "B", "Iota", "w"},  {"h5", "Omega", "\xc3\xa9", "Mu", "v"}, {"h6", "Alpha", "b", "Kappa", "y"},
  };
  EXPECT_EQ(describe(tree::build(rows, "")), "B{w(h4)} a{y(h2)} ab{x(h3)} b{y(h6) z(h1)} \xc3\xa9{v(h5)}");
}

TEST(LocationTree, FirstRowNamesItsCountryAndCity) {
  const std::vector<RelayRow> rows = {
      {"h1", "Sweden", "se", "Gothenburg", "got"},
      {"h2", "Sverige", "se", "Göteborg", "got"},
      {"h1", "Sverige", "se", "Göteborg", "got"},  // a duplicate relay stays
      {"h3", "Sverige", "se", "Alingsås", "ali"},  // sorts first, named later
  };
  const LocationTree tree = tree::build(rows, "");
  ASSERT_EQ(tree.countries().size(), 1u);
  EXPECT_EQ(tree.countries()[0].name, "Sweden");
  ASSERT_EQ(tree.countries()[0].cities.size(), 2u);
  EXPECT_EQ(tree.countries()[0].cities[1].name, "Gothenburg");
  EXPECT_EQ(tree.countries()[0].cities[1].relays.size(), 3u);
  // Filtering by the later name finds nothing: only the first name counts.
  EXPECT_EQ(describe(tree::build(rows, "sverige")), "");
  EXPECT_EQ(describe(tree::build(rows, "sweden")), "se{ali(h3) got(h1 h2 h1)}");
}

TEST(LocationTree, Filter) {
  auto rows = sample_rows();
  rows.push_back({"nd-nun-wg-001", "\xc3\x91" "and\xc3\xba", "nd", "\xc3\x91u\xc3\xb1oa", "nun"});  // Ñandú, Ñuñoa
  rows.push_back({"xx-wg-wg-1", "Twice", "xx", "Twice", "tw"});
  struct Case {
    const char* filter;
    const char* tree;
  };
  const Case cases[] = {
      {"", "de{ber(de-ber-wg-001) fra(de-fra-wg-002)} nd{nun(nd-nun-wg-001)} "
           "se{got(se-got-wg-002 se-got-wg-001) sto(se-sto-wg-101)} "
           "us{lax(us-lax-wg-401) nyc(us-nyc-wg-301 us-nyc-br-001)} xx{tw(xx-wg-wg-1)}"},
      // A matching country keeps all its cities, none forced open.
      {"sweden", "se{got(se-got-wg-002 se-got-wg-001) sto(se-sto-wg-101)}"},
      {"SwEdEn", "se{got(se-got-wg-002 se-got-wg-001) sto(se-sto-wg-101)}"},
      {"us", "us{lax(us-lax-wg-401) nyc(us-nyc-wg-301 us-nyc-br-001)}"},
      // A matching city drops its country's other cities.
      {"BERLIN", "de{ber(de-ber-wg-001)}"},
      {"sto", "se{sto(se-sto-wg-101)}"},
      // A blank matches names holding a blank.
      {" ", "us{lax(us-lax-wg-401) nyc(us-nyc-wg-301 us-nyc-br-001)}"},
      // A hostname match keeps its whole city, forced open.
      {"002", "de{fra*(de-fra-wg-002)} se{got*(se-got-wg-002 se-got-wg-001)}"},
      {"-BR-", "us{nyc*(us-nyc-wg-301 us-nyc-br-001)}"},
      // Inside the first "-wg-" these do not count; only xx-wg-wg-1 holds
      // them elsewhere too.
      {"wg", "xx{tw*(xx-wg-wg-1)}"},
      {"-w", "xx{tw*(xx-wg-wg-1)}"},
      {"-wg", "xx{tw*(xx-wg-wg-1)}"},
      {"g-", "xx{tw*(xx-wg-wg-1)}"},
      {"-wg-", "xx{tw*(xx-wg-wg-1)}"},
      // Running past the end of "-wg-", or starting before it, counts.
      {"g-3", "us{nyc*(us-nyc-wg-301 us-nyc-br-001)}"},
      {"t-w", "se{got*(se-got-wg-002 se-got-wg-001)}"},
      // Only A-Z fold: Ñ and ñ stay apart.
      {"\xc3\xb1", "nd{nun(nd-nun-wg-001)}"},
      {"\xc3\x91" "AND", "nd{nun(nd-nun-wg-001)}"},
      {"\xc3\x91" "AND\xc3\x9a", ""},
      {"zz", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    EXPECT_EQ(describe(tree::build(rows, c.filter)), c.tree);
  }
}

TEST(LocationFilterMatches, FoldsOnlyTheName) {
  struct Case {
    const char* query;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"", "", true},          {"", "Sweden", true},     {"swe", "SWEDEN", true}, {"den", "Sweden", true},
      {"sweden!", "Sweden", false}, {"Swe", "Sweden", false},  // the query is taken as already folded
      {"\xc3\xa9", "\xc3\x89", false}, {"\xc3\xa9", "caf\xc3\xa9", true}, {"a", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.query) + " in " + c.name);
    EXPECT_EQ(location_filter_matches(c.query, c.name), c.matches);
  }
}

TEST(RelayFilterMatches, SkipsOccurrencesInsideTheFirstMarker) {
  struct Case {
    const char* query;
    const char* hostname;
    bool matches;
  };
  const Case cases[] = {
      {"wg", "se-got-wg-001", false},   {"-wg-", "se-got-wg-001", false}, {"wg-0", "se-got-wg-001", true},
      {"t-wg", "se-got-wg-001", true},  {"got", "se-got-wg-001", true},   {"wg", "wg-se-wg-1", true},
      {"wg", "se-GOT-WG-001", false},   {"wg", "se-wg1", true},       {"-wg-", "-wg-", false},
      {"wg", "a-wg-wg", true},          {"wg", "a-wg-", false},           {"x", "a-wg-", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.query) + " in " + c.hostname);
    EXPECT_EQ(relay_filter_matches(c.query, c.hostname), c.matches);
  }
}

TEST(LocationTree, SurvivesAMove) {
  const auto rows = sample_rows();
  LocationTree tree = tree::build(rows, "002");
  const std::string before = describe(tree);
  const LocationTree moved = std::move(tree);
  EXPECT_EQ(describe(moved), before);
}

}  // namespace
}  // namespace orbelin::tui
