/*
 * Tests the conversion of wire relay settings, location constraints and custom tunnel endpoints
 * into the daemon's types. Most tests are tables: each case starts from a message that converts
 * (valid_normal or valid_custom), changes one or two fields, and checks either the converted value
 * or the failure text. Cases that break two fields at once show which check runs first, since only
 * the first failure is returned. Log capture shows that a location that does not convert is
 * dropped silently, while a bad allowed IP logs exactly one error. The last two tests feed
 * hand-built protobuf bytes through decode and then the conversion.
 */
#include "management-interface/types/conversions/relay_constraints.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "logging/capture.hpp"
#include "management-interface/testing/wire.hpp"
#include "orbelin/management/decode.hpp"

namespace orbelin::management {
namespace {

using types::Constraint;
using types::LocationConstraint;
using Geo = types::GeographicLocationConstraint;
namespace wire = testing;

// Lower-case canonical text; other tests give the same UUID in upper case or in braces and expect
// it to parse to this value.
constexpr const char* kListId = "67e55044-10b1-426f-9247-bb680e5fe0c8";

// Creating the empty wireguard_constraints message makes it present, which is enough to convert;
// without it the result is "missing wireguard constraints".
proto::RelaySettings valid_normal() {
  proto::RelaySettings settings;
  settings.mutable_normal()->mutable_wireguard_constraints();
  return settings;
}

// Leaving city or hostname as nullopt leaves the field unset, which differs from setting it to an
// empty text: the "empty texts kept" case shows that set-but-empty fields still pick the Hostname
// kind.
proto::LocationConstraint wire_location(const char* country, std::optional<const char*> city = {},
                                        std::optional<const char*> hostname = {}) {
  proto::LocationConstraint location;
  auto& geo = *location.mutable_location();
  geo.set_country(country);
  if (city) geo.set_city(*city);
  if (hostname) geo.set_hostname(*hostname);
  return location;
}

// An absent list and an empty list both give an empty vector here, so callers that must tell them
// apart check has_value separately.
std::vector<std::string> network_texts(const std::optional<std::vector<net::IpNetwork>>& networks) {
  std::vector<std::string> texts;
  if (networks) {
    for (const auto& network : *networks) texts.push_back(network.to_string());
  }
  return texts;
}

// Builds the expected Only providers for comparisons, from names given already distinct.
Constraint<types::Providers> providers(types::Providers::Names names) {
  return Constraint<types::Providers>::only(types::Providers::try_new(std::move(names)).value());
}

// Pairs of changes fix the order of checks: ownership before the presence of wireguard
// constraints, IP version before allowed IPs, and allowed IPs before entry ownership.
TEST(RelaySettingsConversion, FailuresInCheckOrder) {
  struct Case {
    const char* name;
    std::function<void(proto::RelaySettings&)> change;
    const char* failure;
  };
  const Case cases[] = {
      {"no member", [](auto& s) { s.Clear(); }, "missing relay settings"},
      {"ownership 3", [](auto& s) { s.mutable_normal()->set_ownership(3); }, "invalid ownership argument"},
      {"ownership -1", [](auto& s) { s.mutable_normal()->set_ownership(-1); }, "invalid ownership argument"},
      {"ownership before missing wireguard constraints",
       [](auto& s) {
         // Both fields are bad; the ownership failure wins, so ownership is checked before the
         // constraints' presence.
         s.mutable_normal()->set_ownership(9);
         s.mutable_normal()->clear_wireguard_constraints();
       },
       "invalid ownership argument"},
      {"no wireguard constraints", [](auto& s) { s.mutable_normal()->clear_wireguard_constraints(); },
       "missing wireguard constraints"},
      {"ip version 2", [](auto& s) { s.mutable_normal()->mutable_wireguard_constraints()->set_ip_version(2); },
       "invalid IP protocol version"},
      {"ip version before allowed IPs",
       [](auto& s) {
         auto& wg = *s.mutable_normal()->mutable_wireguard_constraints();
         // An IP version of -1 is refused before the bad allowed IP is ever parsed.
         wg.set_ip_version(-1);
         wg.add_allowed_ips("nonsense");
       },
       "invalid IP protocol version"},
      {"allowed IP not a network",
       [](auto& s) { s.mutable_normal()->mutable_wireguard_constraints()->add_allowed_ips("10.0.0.0"); },
       "invalid allowed IPs"},
      {"allowed IPs before entry ownership",
       [](auto& s) {
         auto& wg = *s.mutable_normal()->mutable_wireguard_constraints();
         // A network with host bits set fails before entry ownership 5 is looked at.
         wg.add_allowed_ips("10.0.0.1/8");
         wg.set_entry_ownership(5);
       },
       "invalid allowed IPs"},
      {"entry ownership -1",
       [](auto& s) { s.mutable_normal()->mutable_wireguard_constraints()->set_entry_ownership(-1); },
       "invalid ownership argument"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh valid message each round, so one case's change cannot leak into the next.
    auto settings = valid_normal();
    c.change(settings);
    const auto converted = try_from_proto(std::move(settings));
    ASSERT_FALSE(converted);
    // The failure is compared by its text only, which is the user-visible contract of these
    // checks.
    EXPECT_EQ(converted.error().text(), c.failure);
  }
}

// The same unconvertible location goes into both the exit location and the WireGuard entry
// location; both must come out as Any and nothing may be logged.
TEST(RelaySettingsConversion, LocationThatDoesNotConvertReadsAsAny) {
  struct Case {
    const char* name;
    std::function<void(proto::LocationConstraint&)> fill;
  };
  const Case cases[] = {
      {"no member", [](auto& l) { l.Clear(); }},
      {"custom list not a uuid", [](auto& l) { l.set_custom_list("not-a-uuid"); }},
      {"hostname without city", [](auto& l) { l = wire_location("se", std::nullopt, "se-got-wg-001"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto settings = valid_normal();
    // fill replaces the whole message, so "no member" clears any location left by a previous step.
    c.fill(*settings.mutable_normal()->mutable_location());
    c.fill(*settings.mutable_normal()->mutable_wireguard_constraints()->mutable_entry_location());
    logging::testing::ScopedCapture capture;
    const auto converted = try_from_proto(std::move(settings));
    ASSERT_TRUE(converted) << converted.error().text();
    const auto& normal = *converted->as_normal();
    EXPECT_TRUE(normal.location.is_any());
    EXPECT_TRUE(normal.wireguard_constraints.entry_location.is_any());
    // Unlike a bad allowed IP, a bad location leaves no log event.
    EXPECT_TRUE(capture.events().empty());
  }
}

// One message with every normal field set, checking each mapping: providers "a","b","a" become the
// distinct set {"a","b"}, ownership 1 is Owned, IP version 1 is V6, entry ownership 2 is Rented.
TEST(RelaySettingsConversion, NormalConstraints) {
  auto settings = valid_normal();
  auto& normal = *settings.mutable_normal();
  *normal.mutable_location() = wire_location("se", "got", "se-got-wg-001");
  // The repeated "a" must collapse, so the expected providers hold two names.
  for (const char* name : {"a", "b", "a"}) normal.add_providers(name);
  normal.set_ownership(1);
  auto& wg = *normal.mutable_wireguard_constraints();
  wg.set_ip_version(1);
  wg.set_use_multihop(true);
  // Upper-case UUID text converts to the same value as the lower-case kListId.
  wg.mutable_entry_location()->set_custom_list("67E55044-10B1-426F-9247-BB680E5FE0C8");
  wg.add_entry_providers("c");
  wg.set_entry_ownership(2);

  const auto converted = try_from_proto(std::move(settings));
  ASSERT_TRUE(converted) << converted.error().text();
  const auto& constraints = *converted->as_normal();
  EXPECT_EQ(constraints.location,
            Constraint<LocationConstraint>::only(LocationConstraint::location(Geo::hostname("se", "got", "se-got-wg-001"))));
  EXPECT_EQ(constraints.providers, providers({"a", "b"}));
  EXPECT_EQ(constraints.ownership, Constraint<types::Ownership>::only(types::Ownership::Owned));
  const auto& out = constraints.wireguard_constraints;
  EXPECT_EQ(out.ip_version, Constraint<tunnel::IpVersion>::only(tunnel::IpVersion::V6));
  // No allowed IPs were added, so the field is absent rather than an empty list.
  EXPECT_FALSE(out.allowed_ips);
  EXPECT_TRUE(out.use_multihop);
  EXPECT_EQ(out.entry_location,
            Constraint<LocationConstraint>::only(LocationConstraint::custom_list(*text::Uuid::parse(kListId))));
  // The daemon's own entry filters are kept, not copied from the exit.
  EXPECT_EQ(out.entry_providers, providers({"c"}));
  EXPECT_EQ(out.entry_ownership, Constraint<types::Ownership>::only(types::Ownership::Rented));
}

// Entry providers and entry ownership go through the same rules as the exit ones (no names or
// ownership 0 gives Any) and are never taken from the exit values; {} in the expected columns is
// the default constraint, which these cases expect for Any.
TEST(RelaySettingsConversion, EntryFiltersAreReadByTheExitRules) {
  struct Case {
    const char* name;
    std::vector<const char*> exit_providers;
    int exit_ownership;
    std::vector<const char*> entry_providers;
    int entry_ownership;
    Constraint<types::Providers> expected_entry_providers;
    Constraint<types::Ownership> expected_entry_ownership;
  };
  // The last case shows empty provider names are kept as names and deduplicated like any other,
  // giving {"", "y"}.
  const Case cases[] = {
      {"entry provider while exit has none", {}, 0, {"x"}, 0, providers({"x"}), {}},
      {"exit provider while entry has none", {"x"}, 1, {}, 0, {}, {}},
      {"ownership 1 and entry ownership 2", {}, 1, {}, 2, {},
       Constraint<types::Ownership>::only(types::Ownership::Rented)},
      {"repeated entry names count once", {}, 0, {"", "y", ""}, 1, providers({"", "y"}),
       Constraint<types::Ownership>::only(types::Ownership::Owned)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto settings = valid_normal();
    auto& normal = *settings.mutable_normal();
    for (const char* name : c.exit_providers) normal.add_providers(name);
    normal.set_ownership(c.exit_ownership);
    auto& wg = *normal.mutable_wireguard_constraints();
    for (const char* name : c.entry_providers) wg.add_entry_providers(name);
    wg.set_entry_ownership(c.entry_ownership);
    const auto converted = try_from_proto(std::move(settings));
    ASSERT_TRUE(converted) << converted.error().text();
    EXPECT_EQ(converted->as_normal()->wireguard_constraints.entry_providers, c.expected_entry_providers);
    EXPECT_EQ(converted->as_normal()->wireguard_constraints.entry_ownership, c.expected_entry_ownership);
  }
}

// The IP version has presence: unset reads as Any, while an explicit 0 means V4 rather than Any.
TEST(RelaySettingsConversion, IpVersion) {
  const std::pair<std::optional<int>, Constraint<tunnel::IpVersion>> cases[] = {
      {std::nullopt, {}},
      {0, Constraint<tunnel::IpVersion>::only(tunnel::IpVersion::V4)},
      {1, Constraint<tunnel::IpVersion>::only(tunnel::IpVersion::V6)},
  };
  for (const auto& [wire_value, expected] : cases) {
    auto settings = valid_normal();
    // Only set the field when a value is given, so the nullopt case tests the field being absent.
    if (wire_value) settings.mutable_normal()->mutable_wireguard_constraints()->set_ip_version(*wire_value);
    const auto converted = try_from_proto(std::move(settings));
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->as_normal()->wireguard_constraints.ip_version, expected);
  }
}

TEST(RelaySettingsConversion, AllowedIps) {
  struct Case {
    const char* name;
    std::vector<const char*> texts;
    std::vector<std::string> networks;  // empty: absent
  };
  // Each networks column lists the expected network texts in order; an empty column means the
  // field must be absent, which covers both no texts and texts that are all blank.
  const Case cases[] = {
      {"trimmed, blank skipped, in order",
       {" 10.0.0.0/8\t", "", "fd00::/8"},
       {"10.0.0.0/8", "fd00::/8"}},
      {"none", {}, {}},
      {"only blank texts", {" ", "\xe3\x80\x80", "\n\xc2\x85"}, {}},  // U+3000 and U+0085 are white space too
      {"unicode white space around", {"\xe2\x80\x83" "192.168.0.0/16\xc2\xa0"}, {"192.168.0.0/16"}},
      {"duplicates kept", {"::/0", "::/0"}, {"::/0", "::/0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto settings = valid_normal();
    // Texts are added in order, so the first case also checks that order is kept after blank ones
    // are skipped.
    for (const char* text : c.texts) settings.mutable_normal()->mutable_wireguard_constraints()->add_allowed_ips(text);
    const auto converted = try_from_proto(std::move(settings));
    ASSERT_TRUE(converted) << converted.error().text();
    const auto& allowed = converted->as_normal()->wireguard_constraints.allowed_ips;
    // Blank-only input must give no list at all, not an empty one, so presence is checked apart
    // from the contents.
    EXPECT_EQ(allowed.has_value(), !c.networks.empty());
    EXPECT_EQ(network_texts(allowed), c.networks);
  }
}

// Each bad text must fail with "invalid allowed IPs" and log one Error event whose message is
// "Failed to parse allowed IPs: " followed by AllowedIpError::display.
TEST(RelaySettingsConversion, BadAllowedIpLogsOneErrorEvent) {
  struct Case {
    const char* text;
    std::string message;
  };
  const Case cases[] = {
      {"10.0.0.1/8", "Failed to parse allowed IPs: IP network 10.0.0.1/8 has non-zero host bits (should be 10.0.0.0)"},
      {"fd00::1/8", "Failed to parse allowed IPs: IP network fd00::1/8 has non-zero host bits (should be fd00::)"},
      {"10.0.0.0", std::string("Failed to parse allowed IPs: Failed to parse IP network: ") +
                       std::string(net::describe(net::NetworkParseError::MissingPrefix))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto settings = valid_normal();
    auto& wg = *settings.mutable_normal()->mutable_wireguard_constraints();
    wg.add_allowed_ips(c.text);
    wg.add_allowed_ips("also bad");  // only the first error is reported
    // Capture starts after the message is built, so only events from the conversion are counted.
    logging::testing::ScopedCapture capture;
    const auto converted = try_from_proto(std::move(settings));
    ASSERT_FALSE(converted);
    EXPECT_EQ(converted.error().text(), "invalid allowed IPs");
    const auto events = capture.events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].level, logging::Level::Error);
    // The log target is fixed text the conversion uses for its events.
    EXPECT_EQ(events[0].target, "orbelin_management_interface::types::conversions::relay_constraints");
    EXPECT_EQ(events[0].message, c.message);
  }
}

// Covers every kind: nothing set, custom list, bad UUID, country, city, hostname, and a hostname
// without a city; texts are kept as received, with no trimming or case change.
TEST(LocationConstraintConversion, Kinds) {
  struct Case {
    const char* name;
    proto::LocationConstraint wire;
    std::expected<LocationConstraint, std::string> expected;
  };
  proto::LocationConstraint list;
  // Braced upper-case UUID text still parses to kListId.
  list.set_custom_list("{67E55044-10B1-426F-9247-BB680E5FE0C8}");
  proto::LocationConstraint bad_list;
  bad_list.set_custom_list("67e55044");
  // All three texts are set but empty; presence, not content, picks the Hostname kind.
  proto::LocationConstraint empty_texts = wire_location("", "", "");
  const Case cases[] = {
      {"nothing set", proto::LocationConstraint{}, std::unexpected("Type of location constraint was not provided")},
      {"custom list", list, LocationConstraint::custom_list(*text::Uuid::parse(kListId))},
      {"bad custom list", bad_list, std::unexpected("Id could not be parsed to a uuid")},
      {"country", wire_location("se"), LocationConstraint::location(Geo::country("se"))},
      {"city", wire_location("se", "got"), LocationConstraint::location(Geo::city("se", "got"))},
      {"hostname", wire_location("se", "got", "se-got-wg-001"),
       LocationConstraint::location(Geo::hostname("se", "got", "se-got-wg-001"))},
      {"empty texts kept", empty_texts, LocationConstraint::location(Geo::hostname("", "", ""))},
      {"texts as received", wire_location(" SE ", "Got"), LocationConstraint::location(Geo::city(" SE ", "Got"))},
      {"hostname without city", wire_location("se", std::nullopt, "se-got-wg-001"),
       std::unexpected("Relay location contains hostname but no city")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // try_from_proto takes an rvalue, and the table is const, so each case converts a copy.
    auto converted = try_from_proto(proto::LocationConstraint{c.wire});
    if (c.expected) {
      ASSERT_TRUE(converted) << converted.error().text();
      EXPECT_EQ(*converted, *c.expected);
    } else {
      ASSERT_FALSE(converted);
      EXPECT_EQ(converted.error().text(), c.expected.error());
    }
  }
}

// Converting an ownership to its wire number and back must give Only of the same ownership.
TEST(OwnershipConversion, NumbersRoundTrip) {
  for (const auto ownership : {types::Ownership::Owned, types::Ownership::Rented}) {
    const auto back = ownership_constraint_from_proto(ownership_to_proto(ownership));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, Constraint<types::Ownership>::only(ownership));
  }
  // Owned and Rented must not share a wire number, or the round trip above could not tell them
  // apart.
  EXPECT_NE(ownership_to_proto(types::Ownership::Owned), ownership_to_proto(types::Ownership::Rented));
}

// --- Custom tunnel endpoint ---------------------------------------------------

proto::RelaySettings valid_custom() {
  // A custom endpoint that converts: 32-byte keys, plain tunnel addresses, an IPv6 endpoint in
  // brackets with a port, and both gateways.
  proto::RelaySettings settings;
  auto& custom = *settings.mutable_custom();
  custom.set_host("vpn.example.net");
  auto& config = *custom.mutable_config();
  // The private key must be exactly 32 bytes; 31 and 33 both fail below.
  config.mutable_tunnel()->set_private_key(std::string(32, 'p'));
  config.mutable_tunnel()->add_addresses("10.64.0.2");
  config.mutable_tunnel()->add_addresses("fc00:bbbb::2");
  config.mutable_peer()->set_public_key(std::string(32, 'k'));
  config.mutable_peer()->add_allowed_ips("0.0.0.0/0");
  config.mutable_peer()->add_allowed_ips("10.0.0.1/8");  // host bits allowed here
  config.mutable_peer()->set_endpoint("[2001:db8::1]:51820");
  config.set_ipv4_gateway("10.64.0.1");
  config.set_ipv6_gateway("fc00:bbbb::1");
  return settings;
}

// Checks each field of the converted endpoint, then that an absent IPv6 gateway converts to no
// gateway rather than failing.
TEST(CustomTunnelEndpointConversion, Converts) {
  const auto converted = try_from_proto(valid_custom());
  ASSERT_TRUE(converted) << converted.error().text();
  // The converted settings hold a variant; a custom message must give the CustomTunnelEndpoint
  // alternative.
  const auto* custom = std::get_if<types::CustomTunnelEndpoint>(&converted->value);
  ASSERT_NE(custom, nullptr);
  EXPECT_EQ(custom->host, "vpn.example.net");
  EXPECT_EQ(custom->config.tunnel.private_key.bytes()[0], 'p');
  ASSERT_EQ(custom->config.tunnel.addresses.size(), 2u);
  EXPECT_EQ(custom->config.tunnel.addresses[1].to_string(), "fc00:bbbb::2");
  EXPECT_EQ(custom->config.peer.public_key.bytes()[31], 'k');
  EXPECT_EQ(network_texts(custom->config.peer.allowed_ips), (std::vector<std::string>{"0.0.0.0/0", "10.0.0.1/8"}));
  EXPECT_EQ(custom->config.peer.endpoint.to_string(), "[2001:db8::1]:51820");
  EXPECT_EQ(custom->config.ipv4_gateway.to_string(), "10.64.0.1");
  ASSERT_TRUE(custom->config.ipv6_gateway);
  EXPECT_EQ(custom->config.ipv6_gateway->to_string(), "fc00:bbbb::1");

  auto without_ipv6 = valid_custom();
  // Clearing the field leaves it unset, so the optional gateway must come out empty.
  without_ipv6.mutable_custom()->mutable_config()->clear_ipv6_gateway();
  const auto converted_without = try_from_proto(std::move(without_ipv6));
  ASSERT_TRUE(converted_without);
  EXPECT_FALSE(std::get<types::CustomTunnelEndpoint>(converted_without->value).config.ipv6_gateway);
}

// The config's checks by pairs: tunnel presence before peer presence, private key before peer
// presence, IPv4 gateway before IPv6 gateway, and peer endpoint before tunnel addresses; bad
// tunnel addresses and bad peer allowed IPs share the text "invalid address".
TEST(CustomTunnelEndpointConversion, FailuresInCheckOrder) {
  struct Case {
    const char* name;
    std::function<void(proto::WireguardConfig&)> change;
    const char* failure;
  };
  const Case cases[] = {
      {"no tunnel nor peer",
       [](auto& c) {
         // With both tunnel and peer gone, the tunnel is reported first.
         c.clear_tunnel();
         c.clear_peer();
       },
       "missing tunnel config"},
      {"private key of 31 bytes", [](auto& c) { c.mutable_tunnel()->set_private_key(std::string(31, 'p')); },
       "invalid private key"},
      {"private key of 33 bytes", [](auto& c) { c.mutable_tunnel()->set_private_key(std::string(33, 'p')); },
       "invalid private key"},
      {"private key before missing peer",
       [](auto& c) {
         // An empty private key fails before the missing peer is noticed.
         c.mutable_tunnel()->clear_private_key();
         c.clear_peer();
       },
       "invalid private key"},
      {"no peer", [](auto& c) { c.clear_peer(); }, "missing peer config"},
      {"empty public key", [](auto& c) { c.mutable_peer()->clear_public_key(); }, "invalid public key"},
      {"ipv4 gateway", [](auto& c) { c.set_ipv4_gateway("fc00::1"); }, "invalid IPv4 gateway"},
      {"ipv4 gateway before ipv6 gateway",
       [](auto& c) {
         // Both gateways are set to empty text; only the IPv4 failure is seen.
         c.set_ipv4_gateway("");
         c.set_ipv6_gateway("");
       },
       "invalid IPv4 gateway"},
      {"ipv6 gateway", [](auto& c) { c.set_ipv6_gateway("10.64.0.1"); }, "invalid IPv6 gateway"},
      {"endpoint without port", [](auto& c) { c.mutable_peer()->set_endpoint("10.0.0.1"); }, "invalid peer address"},
      {"endpoint ipv6 without brackets", [](auto& c) { c.mutable_peer()->set_endpoint("2001:db8::1:51820"); },
       "invalid peer address"},
      {"endpoint before addresses",
       [](auto& c) {
         // The empty endpoint fails before the bad address "x" is parsed.
         c.mutable_peer()->set_endpoint("");
         c.mutable_tunnel()->add_addresses("x");
       },
       "invalid peer address"},
      {"tunnel address as a network", [](auto& c) { c.mutable_tunnel()->add_addresses("10.64.0.2/32"); },
       "invalid address"},
      {"tunnel address with blanks", [](auto& c) { c.mutable_tunnel()->add_addresses(" 10.64.0.2"); },
       "invalid address"},
      {"allowed network", [](auto& c) { c.mutable_peer()->add_allowed_ips("10.0.0.0"); }, "invalid address"},
  };
  // Unlike the allowed IPs of the WireGuard constraints, tunnel addresses are not trimmed and must
  // be plain addresses without a prefix, and peer allowed IPs must carry a prefix.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto settings = valid_custom();
    c.change(*settings.mutable_custom()->mutable_config());
    const auto converted = try_from_proto(std::move(settings));
    ASSERT_FALSE(converted);
    EXPECT_EQ(converted.error().text(), c.failure);
  }

  // Kept out of the table because the table's changes work inside the config, and this case
  // removes the config itself.
  auto no_config = valid_custom();
  no_config.mutable_custom()->clear_config();
  const auto converted = try_from_proto(std::move(no_config));
  ASSERT_FALSE(converted);
  EXPECT_EQ(converted.error().text(), "missing relay connection config");
}

// --- Golden bytes -------------------------------------------------------------

TEST(RelaySettingsConversion, DecodesHandWrittenBytes) {
  // normal {
  //   location { location { country "se" city "got" } }
  //   providers "m247"
  //   field 3 (not defined: skipped)
  //   wireguard_constraints { ip_version 0 allowed_ips "10.0.0.0/8" use_multihop true
  //     entry_location { custom_list kListId } entry_providers "xtom" entry_ownership 2 }
  //   ownership 1 }
  const std::string geo = wire::field_bytes(1, "se") + wire::field_bytes(2, "got");
  // The geographic message becomes field 2 of the location message, the location alternative.
  const std::string location = wire::field_bytes(2, geo);
  // Builds the WireGuard constraints with IP version 0, one allowed network, multihop on, a
  // custom-list entry location, one entry provider and entry ownership 2.
  const std::string wireguard = wire::field_varint(2, 0) + wire::field_bytes(3, "10.0.0.0/8") +
                                wire::field_varint(4, 1) +
                                wire::field_bytes(5, wire::field_bytes(1, kListId)) +
                                wire::field_bytes(6, "xtom") + wire::field_varint(7, 2);
  // Field 3 carries a varint the message does not define; decode must skip it and the rest must
  // still convert.
  const std::string normal = wire::field_bytes(1, location) + wire::field_bytes(2, "m247") +
                             wire::field_varint(3, 7) + wire::field_bytes(4, wireguard) + wire::field_varint(5, 1);
  // The normal message is wrapped as field 2 of RelaySettings; the custom test below wraps its
  // message as field 1.
  auto decoded = decode<proto::RelaySettings>(wire::field_bytes(2, normal));
  ASSERT_TRUE(decoded) << decoded.error().message;
  const auto converted = try_from_proto(std::move(*decoded));
  ASSERT_TRUE(converted) << converted.error().text();

  // The expected constraints mirror the bytes field by field, so a wrong field number in either
  // the bytes or the schema shows up as a mismatch.
  types::RelayConstraints expected;
  expected.location = Constraint<LocationConstraint>::only(LocationConstraint::location(Geo::city("se", "got")));
  expected.providers = providers({"m247"});
  expected.ownership = Constraint<types::Ownership>::only(types::Ownership::Owned);
  auto& wg = expected.wireguard_constraints;
  // The explicit IP version 0 in the bytes must give V4, not Any.
  wg.ip_version = Constraint<tunnel::IpVersion>::only(tunnel::IpVersion::V4);
  wg.allowed_ips = std::vector<net::IpNetwork>{*net::IpNetwork::parse("10.0.0.0/8")};
  wg.use_multihop = true;
  wg.entry_location = Constraint<LocationConstraint>::only(LocationConstraint::custom_list(*text::Uuid::parse(kListId)));
  wg.entry_providers = providers({"xtom"});
  wg.entry_ownership = Constraint<types::Ownership>::only(types::Ownership::Rented);
  // Compares the whole converted settings, so any field left at its default by mistake also fails.
  EXPECT_EQ(*converted, types::RelaySettings{expected});
}

TEST(RelaySettingsConversion, DecodesHandWrittenCustomEndpoint) {
  // Keys filled with bytes 1 and 2 make the two keys easy to tell apart in the checks below.
  const std::string tunnel = wire::field_bytes(1, std::string(32, '\x01')) + wire::field_bytes(2, "10.64.0.2");
  const std::string peer = wire::field_bytes(1, std::string(32, '\x02')) + wire::field_bytes(2, "0.0.0.0/0") +
                           wire::field_bytes(3, "192.0.2.1:51820");
  // Fields 3 and 4 of the config are the IPv4 and IPv6 gateways.
  const std::string config = wire::field_bytes(1, tunnel) + wire::field_bytes(2, peer) +
                             wire::field_bytes(3, "10.64.0.1") + wire::field_bytes(4, "fc00::1");
  const std::string custom = wire::field_bytes(1, "host.example") + wire::field_bytes(2, config);
  // Field 1 of RelaySettings holds the custom settings.
  auto decoded = decode<proto::RelaySettings>(wire::field_bytes(1, custom));
  ASSERT_TRUE(decoded) << decoded.error().message;
  const auto converted = try_from_proto(std::move(*decoded));
  ASSERT_TRUE(converted) << converted.error().text();
  const auto& endpoint = std::get<types::CustomTunnelEndpoint>(converted->value);
  EXPECT_EQ(endpoint.host, "host.example");
  EXPECT_EQ(endpoint.config.tunnel.private_key.bytes()[0], 1);
  EXPECT_EQ(endpoint.config.peer.public_key.bytes()[0], 2);
  EXPECT_EQ(endpoint.config.peer.endpoint.to_string(), "192.0.2.1:51820");
  // The IPv6 gateway in the bytes must be present after conversion, so it is dereferenced
  // directly.
  EXPECT_EQ(endpoint.config.ipv6_gateway->to_string(), "fc00::1");
}

}  // namespace
}  // namespace orbelin::management
