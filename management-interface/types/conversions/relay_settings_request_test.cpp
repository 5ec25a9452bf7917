/*
 * Checks to_proto by comparing serialized bytes with hand-built wire bytes, so field presence and
 * field order are checked along with the values. It also round-trips normal settings through
 * try_from_proto, checks custom endpoint bytes with and without an IPv6 gateway, checks the trace
 * event for resolved allowed IPs, and checks providers_to_proto.
 */
#include "management-interface/types/conversions/relay_settings_request.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logging/capture.hpp"
#include "management-interface/testing/wire.hpp"
#include "management-interface/types/conversions/relay_constraints.hpp"

namespace orbelin::management {
namespace {

using namespace orbelin::management::testing;
using types::Constraint;
using types::LocationConstraint;
using Geo = types::GeographicLocationConstraint;

// Field 3 of the WireGuard constraints written twice: the allow-all pair that absent or empty
// allowed IPs turn into.
const std::string kAllowAll = field_bytes(3, "0.0.0.0/0") + field_bytes(3, "::/0");

types::RelaySettings normal(types::RelayConstraints constraints) {
  return types::RelaySettings{std::move(constraints)};
}

Constraint<types::Providers> providers(types::Providers::Names names) {
  // value() assumes the test's names are always accepted by try_new.
  return Constraint<types::Providers>::only(types::Providers::try_new(std::move(names)).value());
}

std::vector<net::IpNetwork> networks(std::initializer_list<const char*> texts) {
  std::vector<net::IpNetwork> result;
  for (const char* text : texts) result.push_back(net::IpNetwork::parse(text).value());
  return result;
}

// The bytes of RelaySettings { normal: NormalRelaySettings { ... } }.
std::string normal_bytes(const std::string& fields) { return field_bytes(2, fields); }

// Each expected value is a full RelaySettings encoding, with the normal settings in field 2.
TEST(RelaySettingsRequest, NormalSettingsBytes) {
  struct Case {
    const char* name;
    types::RelayConstraints constraints;
    std::string expected;
  };
  const auto uuid = text::Uuid::parse("67E55044-10B1-426F-9247-BB680E5FE0C8").value();
  std::vector<Case> cases;
  // Default constraints are all Any, yet the WireGuard constraints (field 4) are still sent,
  // holding only the allow-all pair.
  cases.push_back({"everything Any", {}, normal_bytes(field_bytes(4, kAllowAll))});
  {
    types::RelayConstraints c;
    c.wireguard_constraints.ip_version = Constraint<tunnel::IpVersion>::only(tunnel::IpVersion::V4);
    cases.push_back(
        {"IPv4 is a present 0", c, normal_bytes(field_bytes(4, field_varint(2, 0) + kAllowAll))});
    c.wireguard_constraints.ip_version = Constraint<tunnel::IpVersion>::only(tunnel::IpVersion::V6);
    cases.push_back({"IPv6 is 1", c, normal_bytes(field_bytes(4, field_varint(2, 1) + kAllowAll))});
  }
  {
    types::RelayConstraints c;
    // An empty vector, as opposed to an absent one, also becomes the allow-all pair.
    c.wireguard_constraints.allowed_ips = std::vector<net::IpNetwork>{};
    cases.push_back(
        {"empty allowed IPs are the allow-all pair", c, normal_bytes(field_bytes(4, kAllowAll))});
    c.wireguard_constraints.allowed_ips = networks({"10.0.0.0/8", "fc00::/7"});
    cases.push_back(
        {"allowed IPs in order", c,
         normal_bytes(field_bytes(4, field_bytes(3, "10.0.0.0/8") + field_bytes(3, "fc00::/7")))});
  }
  {
    types::RelayConstraints c;
    c.wireguard_constraints.entry_location =
        Constraint<LocationConstraint>::only(LocationConstraint::location(Geo::country("se")));
    // Entry location is field 5, which wraps the geographic location (field 2), which wraps the
    // country (field 1).
    cases.push_back({"entry location sent without multihop", c,
                     normal_bytes(field_bytes(
                         4, kAllowAll + field_bytes(5, field_bytes(2, field_bytes(1, "se")))))});
    c.wireguard_constraints.use_multihop = true;
    cases.push_back(
        {"multihop", c,
         normal_bytes(field_bytes(4, kAllowAll + field_varint(4, 1) +
                                         field_bytes(5, field_bytes(2, field_bytes(1, "se")))))});
  }
  {
    types::RelayConstraints c;
    // The id is parsed from upper-case text and expected back in lower case.
    c.location = Constraint<LocationConstraint>::only(LocationConstraint::custom_list(uuid));
    cases.push_back(
        {"custom list id in lower case", c,
         normal_bytes(field_bytes(1, field_bytes(1, "67e55044-10b1-426f-9247-bb680e5fe0c8")) +
                      field_bytes(4, kAllowAll))});
    c.location = Constraint<LocationConstraint>::only(
        LocationConstraint::location(Geo::hostname("se", "got", "se-got-wg-001")));
    cases.push_back(
        {"hostname carries country, city and hostname", c,
         normal_bytes(field_bytes(1, field_bytes(2, field_bytes(1, "se") + field_bytes(2, "got") +
                                                        field_bytes(3, "se-got-wg-001"))) +
                      field_bytes(4, kAllowAll))});
    c.location =
        Constraint<LocationConstraint>::only(LocationConstraint::location(Geo::city("se", "got")));
    cases.push_back(
        {"city has no hostname field", c,
         normal_bytes(field_bytes(1, field_bytes(2, field_bytes(1, "se") + field_bytes(2, "got"))) +
                      field_bytes(4, kAllowAll))});
    c.location =
        Constraint<LocationConstraint>::only(LocationConstraint::location(Geo::city("", "")));
    // The expected bytes leave off the empty country but still write the empty city.
    cases.push_back({"empty country left off, empty city written", c,
                     normal_bytes(field_bytes(1, field_bytes(2, field_bytes(2, ""))) +
                                  field_bytes(4, kAllowAll))});
  }
  {
    types::RelayConstraints c;
    // Exit providers b, a come out as a, b at field 2. Rented is varint 2 at field 5, and the
    // entry Owned is varint 1 at field 7 inside field 4.
    c.providers = providers({"b", "a"});
    c.ownership = Constraint<types::Ownership>::only(types::Ownership::Rented);
    c.wireguard_constraints.entry_providers = providers({"c"});
    c.wireguard_constraints.entry_ownership =
        Constraint<types::Ownership>::only(types::Ownership::Owned);
    cases.push_back(
        {"providers and ownership on both sides", c,
         normal_bytes(field_bytes(2, "a") + field_bytes(2, "b") +
                      field_bytes(4, kAllowAll + field_bytes(6, "c") + field_varint(7, 1)) +
                      field_varint(5, 2))});
  }
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SerializeAsString is compared byte for byte, so every field's presence, order and value is
    // checked.
    EXPECT_EQ(to_proto(normal(std::move(c.constraints))).SerializeAsString(), c.expected);
  }
}

TEST(RelaySettingsRequest, EntryFiltersTravelBackUnchanged) {
  types::RelayConstraints constraints;
  constraints.location =
      Constraint<LocationConstraint>::only(LocationConstraint::location(Geo::country("de")));
  constraints.providers = providers({"x"});
  constraints.ownership = Constraint<types::Ownership>::only(types::Ownership::Owned);
  auto& wireguard = constraints.wireguard_constraints;
  wireguard.ip_version = Constraint<tunnel::IpVersion>::only(tunnel::IpVersion::V6);
  wireguard.allowed_ips = networks({"10.0.0.0/8"});
  wireguard.use_multihop = true;
  wireguard.entry_location =
      Constraint<LocationConstraint>::only(LocationConstraint::location(Geo::city("se", "sto")));
  wireguard.entry_providers = providers({"y", "z"});
  wireguard.entry_ownership = Constraint<types::Ownership>::only(types::Ownership::Rented);

  // normal(constraints) makes a copy, so the original stays available for the comparison.
  auto back = try_from_proto(to_proto(normal(constraints)));
  ASSERT_TRUE(back) << back.error().text();
  EXPECT_EQ(*back, normal(constraints));
}

TEST(RelaySettingsRequest, CustomEndpointBytes) {
  types::PrivateKey::Bytes private_key{};
  private_key.fill(0x11);
  types::PublicKey::Bytes public_key{};
  public_key.fill(0x22);
  types::CustomTunnelEndpoint endpoint{
      .host = "vpn.example",
      .config =
          {
              .tunnel = {.private_key = types::PrivateKey(private_key),
                         .addresses = {net::IpAddr::parse("10.64.0.2").value(),
                                       net::IpAddr::parse("fc00::2").value()}},
              .peer = {.public_key = types::PublicKey(public_key),
                       .allowed_ips = networks({"0.0.0.0/0"}),
                       .endpoint = net::SocketAddr::parse("[2001:db8::1]:51820").value()},
              .ipv4_gateway = net::Ipv4Addr::parse("10.64.0.1").value(),
              .ipv6_gateway = std::nullopt,
          },
  };
  // 32 bytes of 0x11 for the private key, followed by both tunnel addresses in order.
  const std::string tunnel = field_bytes(1, std::string(32, '\x11')) + field_bytes(2, "10.64.0.2") +
                             field_bytes(2, "fc00::2");
  const std::string peer = field_bytes(1, std::string(32, '\x22')) + field_bytes(2, "0.0.0.0/0") +
                           field_bytes(3, "[2001:db8::1]:51820");
  const std::string config =
      field_bytes(1, tunnel) + field_bytes(2, peer) + field_bytes(3, "10.64.0.1");
  // With no IPv6 gateway, the config ends at field 3.
  EXPECT_EQ(to_proto(types::RelaySettings{endpoint}).SerializeAsString(),
            field_bytes(1, field_bytes(1, "vpn.example") + field_bytes(2, config)));

  endpoint.config.ipv6_gateway = net::Ipv6Addr::parse("fc00::1").value();
  EXPECT_EQ(to_proto(types::RelaySettings{endpoint}).SerializeAsString(),
            field_bytes(1, field_bytes(1, "vpn.example") +
                               field_bytes(2, config + field_bytes(4, "fc00::1"))));
}

TEST(RelaySettingsRequest, TracesTheResolvedAllowedIps) {
  // Conversion with default settings resolves to the allow-all pair, which produces exactly one
  // trace event.
  logging::testing::ScopedCapture capture;
  (void)to_proto(normal({}));
  const auto events = capture.events();
  ASSERT_EQ(events.size(), 1U);
  EXPECT_EQ(events[0].level, logging::Level::Trace);
  EXPECT_EQ(events[0].target, "orbelin_types::relay_constraints::allowed_ip");
  EXPECT_EQ(events[0].message, "Resolved allowed IPs: [0.0.0.0/0, ::/0]");

  // A capture at Debug gets no event, since the trace line is only built and sent when trace is
  // enabled for the target.
  logging::testing::ScopedCapture quiet(logging::Level::Debug);
  (void)to_proto(normal({}));
  EXPECT_TRUE(quiet.events().empty());
}

TEST(ProvidersToProto, AnyIsNoNames) {
  // A default Constraint is Any, which gives an empty list.
  EXPECT_TRUE(providers_to_proto({}).empty());
  EXPECT_EQ(providers_to_proto(providers({"b", "a"})), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace orbelin::management
