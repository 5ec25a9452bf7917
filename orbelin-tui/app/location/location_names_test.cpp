/*
 * Checks the picker's location names and recent labels against a small fixed relay table and a
 * settings value with three custom lists. The rows are chosen to show the first-match and
 * both-codes rules: "se" appears under two country names, and the city code "got" appears under
 * two countries. The recent cases check the cap of three labels, that skipped recents leave later
 * positions unchanged, and that recent_at gives a label's recent back only while its position
 * still exists.
 */
#include "orbelin-tui/app/location/location_names.hpp"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orbelin-tui/app/location/settings_fixture.hpp"

namespace orbelin::app {
namespace {

using namespace testing;
using types::RelayRow;

// Two "se" rows carry different country names, so country("se") takes the first row's "Sweden"
// while city("se", "sto") takes its own row's "Sverige".
const std::vector<RelayRow> rows = {
    {"se-got-wg-001", "Sweden", "se", "Gothenburg", "got"},
    {"se-sto-wg-001", "Sverige", "se", "Stockholm", "sto"},
    {"de-ber-wg-001", "Germany", "de", "Berlin", "ber"},
    {"xx-got-wg-001", "Elsewhere", "xx", "Other Gothenburg", "got"},
};

// uuid(1) is used twice; the earlier "Work" is the one found, so "Shadowed" is never shown as a
// name.
types::Settings settings_with_lists() {
  types::Settings settings;
  settings.custom_lists = {
      {uuid(1), "Work", {}},
      {uuid(2), "Gaming", {}},
      {uuid(1), "Shadowed", {}},
  };
  return settings;
}

TEST(LocationDisplayName, ByKindOfLocation) {
  const std::optional<types::Settings> settings = settings_with_lists();
  struct Case {
    types::LocationConstraint location;
    std::optional<std::string> name;
  };
  // country("") yields "" because no row has an empty code and the fallback is the code itself;
  // city("de", "got") finds "got" only under se and xx, so it falls back to "got, de".
  const Case cases[] = {
      {custom_list(1), "Work"},  // the first list with the id
      {custom_list(2), "Gaming"},
      {custom_list(9), std::nullopt},
      {country("se"), "Sweden"},  // the first row's name
      {country("SE"), "SE"},      // codes compare byte for byte
      {country("zz"), "zz"},
      {country(""), ""},
      {city("se", "sto"), "Stockholm, Sverige"},
      {city("xx", "got"), "Other Gothenburg, Elsewhere"},  // both codes must match
      {city("de", "got"), "got, de"},
      {city("se", "ber"), "ber, se"},
      {relay("se", "got", "se-got-wg-001"), "se-got-wg-001"},
      {relay("zz", "zz", "gone-wg-9"), "gone-wg-9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.value_or("<none>"));
    EXPECT_EQ(location_display_name(settings, rows, c.location), c.name);
  }
  // Without settings a custom list has no name; places need no settings.
  EXPECT_EQ(location_display_name(std::nullopt, rows, custom_list(1)), std::nullopt);
  // A place's name needs no settings, but it still uses the rows: with no rows, the city below
  // falls back to its codes.
  EXPECT_EQ(location_display_name(std::nullopt, rows, country("de")), "Germany");
  EXPECT_EQ(location_display_name(std::nullopt, {}, city("de", "ber")), "ber, de");
}

TEST(RecentLocationLabels, StopsAtThreeAndKeepsPositions) {
  struct Case {
    const char* name;
    std::vector<types::Recent> recents;
    std::vector<RecentLabel> labels;
  };
  // In "deleted custom list skipped", position 1 names an unknown list and gets no label, so the
  // labels take positions 0, 2 and 3, and the displayable fifth recent is cut by the cap; a
  // multihop recent with either end nameless is dropped whole.
  const Case cases[] = {
      {"empty list", {}, {}},
      {"five displayable",
       {single(country("se")), single(city("de", "ber")), single(relay("se", "got", "h1")), single(country("de")),
        single(country("se"))},
       {{0, "Sweden"}, {1, "Berlin, Germany"}, {2, "h1"}}},
      {"deleted custom list skipped",
       {single(country("se")), single(custom_list(9)), single(custom_list(1)), single(country("de")),
        single(country("zz"))},
       {{0, "Sweden"}, {2, "Work"}, {3, "Germany"}}},
      {"multihop entry then exit",
       {multi(country("de"), city("se", "got")), multi(custom_list(2), relay("se", "got", "h1"))},
       {{0, "Germany -> Gothenburg, Sweden"}, {1, "Gaming -> h1"}}},
      {"multihop with a nameless entry or exit skipped",
       {multi(custom_list(9), country("se")), multi(country("se"), custom_list(9)), single(country("de"))},
       {{2, "Germany"}}},
      {"nothing displayable", {single(custom_list(8)), multi(custom_list(8), custom_list(1))}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The settings are rebuilt for each case so that one case's recents cannot carry over into the
    // next.
    std::optional<types::Settings> settings = settings_with_lists();
    settings->recents = c.recents;
    EXPECT_EQ(recent_location_labels(settings, rows), c.labels);
  }
}

TEST(RecentLocationLabels, NeedSettingsWithRecents) {
  EXPECT_TRUE(recent_location_labels(std::nullopt, rows).empty());
  std::optional<types::Settings> settings = types::Settings{};
  // recents is optional and absent by default; an absent list yields no labels, just as missing
  // settings do.
  EXPECT_FALSE(settings->recents.has_value());
  EXPECT_TRUE(recent_location_labels(settings, rows).empty());
}

TEST(RecentAt, CopiesTheRecentAtTheLabelsPosition) {
  std::optional<types::Settings> settings = settings_with_lists();
  settings->recents = {single(custom_list(9)), single(country("se")), multi(country("de"), city("se", "got"))};
  const auto labels = recent_location_labels(settings, rows);
  // Position 0 names an unknown list, so labels[0] carries index 1 and labels[1] index 2, and
  // recent_at follows the index, not the label's place.
  ASSERT_EQ(labels.size(), 2u);

  EXPECT_EQ(select_location::recent_at(settings, labels[0]), single(country("se")));
  EXPECT_EQ(select_location::recent_at(settings, labels[1]), multi(country("de"), city("se", "got")));
  EXPECT_EQ(select_location::recent_at(settings, std::nullopt), std::nullopt);

  // A label that outlived its list finds nothing rather than reading past it.
  EXPECT_EQ(select_location::recent_at(settings, RecentLabel{3, "stale"}), std::nullopt);
  EXPECT_EQ(select_location::recent_at(std::nullopt, labels[0]), std::nullopt);
  settings->recents.reset();
  // After the recents are reset, even a label that was valid finds nothing.
  EXPECT_EQ(select_location::recent_at(settings, labels[0]), std::nullopt);
}

}  // namespace
}  // namespace orbelin::app
