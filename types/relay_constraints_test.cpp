/*
 * Tests the ordering, equality and accessors of location constraints, the Providers rule, the
 * allow-all networks, and each way Recent::try_from_relay_settings succeeds or fails. The helpers
 * normal and only set just the location fields, so each Recent case differs only in exit, multihop
 * flag and entry. It also checks the error texts and that a private key's debug form hides its
 * bytes.
 */
#include "types/relay_constraints.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace orbelin::types {
namespace {

using Geo = GeographicLocationConstraint;

// Ids built from different last bytes differ, which is all the equality cases need.
text::Uuid uuid(std::uint8_t last) {
  text::Uuid id;
  id.bytes[15] = last;
  return id;
}

TEST(GeographicLocationConstraint, OrdersByKindThenCountryCityHostnameBytewise) {
  // Each value sorts strictly before the next one.
  const std::vector<Geo> ascending = {
      Geo::country(""),
      Geo::country("aa"),
      Geo::country("zz"),
      Geo::country("\xc3\xa9"),  // bytes above ASCII sort after it
      Geo::city("aa", "bbb"),  // a country zz sorts before any city
      Geo::city("aa", "bbbx"),  // a proper prefix sorts first
      Geo::city("ab", "a"),
      Geo::hostname("aa", "a", "z"),
      Geo::hostname("aa", "b", "a"),
      Geo::hostname("aa", "b", "b"),
  };
  // Comparing every pair, both orders and each with itself, checks that < matches index order and
  // that equality holds only where i equals j, so the list must be strictly ascending with no
  // duplicates.
  for (std::size_t i = 0; i < ascending.size(); ++i) {
    for (std::size_t j = 0; j < ascending.size(); ++j) {
      SCOPED_TRACE(testing::Message() << i << " vs " << j);
      EXPECT_EQ(ascending[i] < ascending[j], i < j);
      EXPECT_EQ(ascending[i] == ascending[j], i == j);
    }
  }
}

TEST(GeographicLocationConstraint, SetKeepsEachLocationOnceInOrder) {
  // The duplicate country collapses, and the country sorts before the city though listed after it,
  // since kind is compared first.
  const std::set<Geo> set = {Geo::city("a", "b"), Geo::country("a"), Geo::country("a")};
  EXPECT_EQ(std::vector<Geo>(set.begin(), set.end()), (std::vector<Geo>{Geo::country("a"), Geo::city("a", "b")}));
}

TEST(GeographicLocationConstraint, AccessorsFollowTheKind) {
  const Geo country = Geo::country("se");
  const Geo city = Geo::city("se", "got");
  const Geo host = Geo::hostname("se", "got", "se-got-wg-001");
  EXPECT_EQ(country.country_code(), "se");
  // The accessors give null, not an empty string, for a part the kind lacks.
  EXPECT_EQ(country.city_code(), nullptr);
  EXPECT_EQ(*city.city_code(), "got");
  EXPECT_EQ(city.hostname_text(), nullptr);
  EXPECT_EQ(*host.city_code(), "got");
  EXPECT_EQ(*host.hostname_text(), "se-got-wg-001");
}

TEST(LocationConstraint, EqualityComparesKindAndEveryText) {
  struct Case {
    LocationConstraint a;
    LocationConstraint b;
    bool equal;
  };
  const Case cases[] = {
      {LocationConstraint::custom_list(uuid(1)), LocationConstraint::custom_list(uuid(1)), true},
      {LocationConstraint::custom_list(uuid(1)), LocationConstraint::custom_list(uuid(2)), false},
      {LocationConstraint::location(Geo::city("se", "got")), LocationConstraint::location(Geo::city("se", "got")),
       true},
      // Same country and city, but a relay is not its city.
      {LocationConstraint::location(Geo::city("se", "got")),
       LocationConstraint::location(Geo::hostname("se", "got", "")), false},
      {LocationConstraint::location(Geo::country("se")), LocationConstraint::location(Geo::country("SE")), false},
      {LocationConstraint::location(Geo::country("")), LocationConstraint::custom_list(text::Uuid{}), false},
  };
  // Both operand orders are checked so equality stays symmetric, including between a custom list
  // and a location.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cases[i].a == cases[i].b, cases[i].equal);
    EXPECT_EQ(cases[i].b == cases[i].a, cases[i].equal);
  }
}

TEST(Providers, RefusesAnEmptySet) {
  EXPECT_EQ(Providers::try_new({}), std::unexpected(NoProviders{}));
  // An empty name is allowed; only an empty set is refused, and the set sorts the names with the
  // empty string first.
  const auto providers = Providers::try_new({"b", "a", ""});
  ASSERT_TRUE(providers);
  EXPECT_EQ(providers->names(), (Providers::Names{"", "a", "b"}));
}

TEST(AllowedIps, AllowAllIsEveryIpv4ThenEveryIpv6Address) {
  const auto networks = AllowedIps::allow_all();
  ASSERT_EQ(networks.size(), 2u);
  // The IPv6 network prints as ::/0 though allow_all parses "::0/0", so this checks the parsed
  // value, not the input text.
  EXPECT_EQ(networks[0].to_string(), "0.0.0.0/0");
  EXPECT_EQ(networks[1].to_string(), "::/0");
}

// Only the exit, multihop flag and entry are set; providers, ownership and the rest keep their
// defaults.
RelaySettings normal(Constraint<LocationConstraint> exit, bool multihop, Constraint<LocationConstraint> entry) {
  RelayConstraints constraints;
  constraints.location = std::move(exit);
  constraints.wireguard_constraints.use_multihop = multihop;
  constraints.wireguard_constraints.entry_location = std::move(entry);
  return RelaySettings{std::move(constraints)};
}

Constraint<LocationConstraint> only(Geo location) {
  return Constraint<LocationConstraint>::only(LocationConstraint::location(std::move(location)));
}

TEST(Recent, FromRelaySettings) {
  using C = Constraint<LocationConstraint>;
  // One custom list and one relay are reused on both sides of several cases, so those cases have
  // equal entry and exit.
  const auto list = C::only(LocationConstraint::custom_list(uuid(7)));
  const auto relay = only(Geo::hostname("se", "got", "se-got-wg-001"));
  struct Case {
    const char* name;
    RelaySettings settings;
    std::expected<Recent, RecentError> expected;
  };
  // Trace of "multihop relay and its city": exit is a Hostname, entry a City; both are locations
  // but the entry is no Hostname, so nothing is refused and Multihop holds the entry first, then
  // the exit.
  const Case cases[] = {
      {"single-hop country", normal(only(Geo::country("se")), false, C::any()),
       Recent{Recent::Singlehop{LocationConstraint::location(Geo::country("se"))}}},
      {"single-hop ignores the entry", normal(only(Geo::country("se")), false, only(Geo::country("de"))),
       Recent{Recent::Singlehop{LocationConstraint::location(Geo::country("se"))}}},
      {"exit Any", normal(C::any(), false, C::any()), std::unexpected(RecentError::LocationNotOnly)},
      {"multihop entry Any", normal(only(Geo::country("se")), true, C::any()),
       std::unexpected(RecentError::LocationNotOnly)},
      {"multihop same relay", normal(relay, true, relay), std::unexpected(RecentError::IdenticalMultihopHost)},
      {"multihop same city", normal(only(Geo::city("se", "got")), true, only(Geo::city("se", "got"))),
       Recent{Recent::Multihop{LocationConstraint::location(Geo::city("se", "got")),
                               LocationConstraint::location(Geo::city("se", "got"))}}},
      {"multihop same custom list", normal(list, true, list),
       Recent{Recent::Multihop{list.value(), list.value()}}},
      {"multihop relay and its city", normal(relay, true, only(Geo::city("se", "got"))),
       Recent{Recent::Multihop{LocationConstraint::location(Geo::city("se", "got")), relay.value()}}},
  };
  // Comparing std::expected values checks both which side is held and its content, so a wrong
  // error kind fails.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Recent::try_from_relay_settings(c.settings), c.expected);
  }
}

TEST(Recent, RefusesACustomTunnelEndpoint) {
  // A custom endpoint is refused before its fields are read, so the contents here do not affect
  // the result.
  const CustomTunnelEndpoint custom{
      .host = "vpn.example",
      .config = {.tunnel = {.private_key = PrivateKey{PrivateKey::Bytes{}}, .addresses = {}},
                 .peer = {.public_key = PublicKey{PublicKey::Bytes{}}, .allowed_ips = {}, .endpoint = {}},
                 .ipv4_gateway = {},
                 .ipv6_gateway = {}}};
  EXPECT_EQ(Recent::try_from_relay_settings(RelaySettings{custom}),
            std::unexpected(RecentError::CustomTunnelEndpoint));
}

TEST(Recent, ErrorTexts) {
  EXPECT_EQ(display(RecentError::CustomTunnelEndpoint), "Cannot convert CustomTunnelEndpoint to Recent");
  EXPECT_EQ(display(RecentError::LocationNotOnly), "Location must be Constraint::Only");
  EXPECT_EQ(display(RecentError::IdenticalMultihopHost),
            "Multihop recent cannot have identical (country, city, host) triple.");
}

TEST(PrivateKey, DebugFormHidesTheBytes) {
  // 32 bytes make a key while 31 and 33 are refused, the same length rule as PublicKey.
  const auto key = PrivateKey::from_bytes(std::string(32, 's'));
  ASSERT_TRUE(key);
  EXPECT_EQ(debug(*key), "PrivateKey(<redacted>)");
  EXPECT_FALSE(PrivateKey::from_bytes(std::string(31, 's')));
  EXPECT_FALSE(PrivateKey::from_bytes(std::string(33, 's')));
}

}  // namespace
}  // namespace orbelin::types
