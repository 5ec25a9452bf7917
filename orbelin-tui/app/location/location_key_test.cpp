/*
 * Checks LocationKey: how each kind of constraint maps to a key, that keys borrow the constraint's
 * text instead of copying it, which differences key equality ignores, how selection_key picks each
 * side's key across settings shapes, and how a key matches rows of the picker tree. The
 * constraints are built with the shared settings fixture, and every key is compared against a
 * hand-built expected key.
 */
#include "orbelin-tui/app/location/location_key.hpp"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "orbelin-tui/app/location/settings_fixture.hpp"

namespace orbelin::app {
namespace {

using namespace testing;
using Key = LocationKey;

// Each constraint kind maps to its own alternative; a custom list keeps no id, and a relay keeps
// only its hostname, not the country and city it was built with.
TEST(LocationKey, FromConstraint) {
  const Location any;
  const Location list = Location::only(custom_list(7));
  const Location se = Location::only(country("se"));
  const Location got = Location::only(city("se", "got"));
  const Location host = Location::only(relay("se", "got", "se-got-wg-001"));
  EXPECT_EQ(Key::from_constraint(any), Key{Key::Any{}});
  EXPECT_EQ(Key::from_constraint(list), Key{Key::CustomList{}});
  EXPECT_EQ(Key::from_constraint(se), Key{Key::Country{"se"}});
  EXPECT_EQ(Key::from_constraint(got), (Key{Key::City{"se", "got"}}));
  EXPECT_EQ(Key::from_constraint(host), Key{Key::Relay{"se-got-wg-001"}});

  // The key borrows the constraint's text rather than copying it.
  const Key key = Key::from_constraint(se);
  // Comparing data() pointers rather than contents proves the view points into the string that se
  // holds; a copy would have equal text at a different address.
  EXPECT_EQ(std::get<Key::Country>(key.value).country_code.data(), std::get<types::GeographicLocationConstraint::Country>(se.value().as_location()->value)
                             .country.data());
}

TEST(LocationKey, RelayKeysCompareHostnamesOnly) {
  // a and b differ in country and city but share a hostname, so their keys are equal; c differs
  // only in the case of one letter and is not, because hostnames compare byte for byte.
  const Location a = Location::only(relay("se", "got", "x-wg-1"));
  const Location b = Location::only(relay("de", "ber", "x-wg-1"));
  const Location c = Location::only(relay("se", "got", "X-wg-1"));
  EXPECT_EQ(Key::from_constraint(a), Key::from_constraint(b));
  EXPECT_NE(Key::from_constraint(a), Key::from_constraint(c));
  // Two custom lists give equal keys whatever their ids.
  const Location list_1 = Location::only(custom_list(1));
  const Location list_2 = Location::only(custom_list(2));
  EXPECT_EQ(Key::from_constraint(list_1), Key::from_constraint(list_2));
}

// Each case lists the expected exit and entry keys; the opposite keys are checked against the same
// table, so opposite_selection_key(Entry) must equal selection_key(Exit) and the reverse.
TEST(LocationKey, SelectionKeyPerSettingsShape) {
  struct Case {
    const char* name;
    std::optional<types::Settings> settings;
    Key exit;
    Key entry;
  };
  // The multihop-off cases show that the entry key comes from the stored entry location whatever
  // the flag; where settings_with gets no entry, its default reads as Any.
  const Case cases[] = {
      {"no settings yet", std::nullopt, Key{Key::NoSettings{}}, Key{Key::NoSettings{}}},
      {"custom tunnel", custom_tunnel_settings(), Key{Key::CustomTunnel{}}, Key{Key::CustomTunnel{}}},
      {"defaults", types::Settings{}, Key{Key::Any{}}, Key{Key::Any{}}},
      {"multihop off keeps the stored entry", settings_with(Location::only(country("se")), Location::only(city("de", "ber"))),
       Key{Key::Country{"se"}}, Key{Key::City{"de", "ber"}}},
      {"multihop on", settings_with(Location::only(relay("se", "got", "se-got-wg-001")), Location::only(custom_list(3)), true),
       Key{Key::Relay{"se-got-wg-001"}}, Key{Key::CustomList{}}},
      {"multihop off, entry any", settings_with(Location::only(custom_list(1))), Key{Key::CustomList{}}, Key{Key::Any{}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(select_location::selection_key(c.settings, LocationSide::Exit), c.exit);
    EXPECT_EQ(select_location::selection_key(c.settings, LocationSide::Entry), c.entry);
    EXPECT_EQ(select_location::opposite_selection_key(c.settings, LocationSide::Entry), c.exit);
    EXPECT_EQ(select_location::opposite_selection_key(c.settings, LocationSide::Exit), c.entry);
  }
}

// Each selects_* method answers only for its own kind of key: a Country key "se" never matches a
// city or relay row, even with the same text.
TEST(LocationKey, SelectsRowsByTheirOwnCode) {
  const Key se{Key::Country{"se"}};
  const Key got{Key::City{"se", "got"}};
  const Key host{Key::Relay{"se-got-wg-001"}};
  const Key any{Key::Any{}};

  EXPECT_TRUE(se.selects_country("se"));
  EXPECT_FALSE(se.selects_country("SE"));
  EXPECT_FALSE(se.selects_city("se"));
  EXPECT_FALSE(se.selects_relay("se"));

  // A city is matched by its city code alone: another country's "got" counts.
  EXPECT_TRUE(got.selects_city("got"));
  // "go" is a proper prefix of "got" and still fails, so matching is whole-code equality, not
  // prefix matching; the longer hostname below fails for the same reason.
  EXPECT_FALSE(got.selects_city("go"));
  EXPECT_FALSE(got.selects_country("se"));

  EXPECT_TRUE(host.selects_relay("se-got-wg-001"));
  EXPECT_FALSE(host.selects_relay("se-got-wg-0011"));

  // Keys that stand for no single place (Any, NoSettings, CustomList, CustomTunnel) match no row
  // of any kind.
  for (const Key& key : {any, Key{Key::NoSettings{}}, Key{Key::CustomList{}}, Key{Key::CustomTunnel{}}}) {
    EXPECT_FALSE(key.selects_country("se"));
    EXPECT_FALSE(key.selects_city("got"));
    EXPECT_FALSE(key.selects_relay("se-got-wg-001"));
  }
}

}  // namespace
}  // namespace orbelin::app
