/*
 * Tests the relay-list conversion by building a valid message and editing it, one fault per case,
 * then checking which failure text comes back. A success test checks that order, duplicates, empty
 * countries and cities, inactive relays and inverted port ranges survive as the conversion leaves
 * them. Golden-byte tests decode hand-written wire bytes, check the whole converted list, and show
 * a weight sent with the wrong wire type failing at decoding. A last test checks that only 32
 * bytes make a public key.
 */
#include "management-interface/types/conversions/relay_list.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "management-interface/testing/wire.hpp"
#include "orbelin/management/decode.hpp"

namespace orbelin::management {
namespace {

using namespace orbelin::management::testing;

// 32 bytes make a valid key; substr(1) gives the 31-byte case and + "x" gives the 33-byte case.
const std::string kKey(32, '\x07');

// Holds only what a relay needs to convert: hostname, IPv4, endpoint data with a 32-byte key, and
// a location. IPv6 and QUIC are left unset.
proto::Relay valid_relay(std::string hostname) {
  proto::Relay relay;
  relay.set_hostname(std::move(hostname));
  relay.set_ipv4_addr_in("185.213.154.68");
  relay.mutable_endpoint_data()->set_public_key(kKey);
  relay.mutable_location()->set_country("Sweden");
  return relay;
}

// Two countries, the second with a city of two relays; converts as it is.
proto::RelayList valid_list() {
  proto::RelayList list;
  // A country with no cities, which shows that empty countries convert.
  auto& empty_country = *list.add_countries();
  empty_country.set_name("Nowhere");
  auto& sweden = *list.add_countries();
  sweden.set_name("Sweden");
  sweden.set_code("se");
  auto& city = *sweden.add_cities();
  city.set_name("Gothenburg");
  city.set_code("got");
  *city.add_relays() = valid_relay("se-got-wg-001");
  *city.add_relays() = valid_relay("se-got-wg-002");
  // Both gateways are set because both are required. Port ranges are left empty, which is allowed.
  auto& data = *list.mutable_endpoint_data();
  data.set_ipv4_gateway("10.64.0.1");
  data.set_ipv6_gateway("fc00:bbbb:bbbb:bb01::1");
  return list;
}

proto::RelayList edit_list(const std::function<void(proto::RelayList&)>& edit) {
  // Each call builds a fresh valid list, so an edit never leaks into another case.
  auto list = valid_list();
  edit(list);
  return list;
}

// Edits the last relay of the list.
proto::RelayList edit_relay(const std::function<void(proto::Relay&)>& edit) {
  return edit_list([&](proto::RelayList& list) {
    // Country 1, city 0, relay 1 is "se-got-wg-002", the last relay. The relay before it must
    // already have passed, so each failure comes from deep in the list.
    edit(*list.mutable_countries(1)->mutable_cities(0)->mutable_relays(1));
  });
}

TEST(RelayListConversion, FailsAtTheFirstBadValueWithItsText) {
  struct Case {
    const char* name;
    proto::RelayList wire;
    const char* failure;
  };
  // Cases that break two things at once check which check runs first.
  const Case cases[] = {
      {"no endpoint data", edit_list([](auto& l) { l.clear_endpoint_data(); }),
       "missing wireguard data"},
      {"no endpoint data and no countries", proto::RelayList(), "missing wireguard data"},
      {"no endpoint data comes before a bad relay", edit_list([](auto& l) {
         l.clear_endpoint_data();
         // Relay 0 has lost its location, yet the result is still the endpoint-data failure,
         // because that check runs before any country.
         l.mutable_countries(1)->mutable_cities(0)->mutable_relays(0)->clear_location();
       }),
       "missing wireguard data"},
      {"relay without endpoint data", edit_relay([](auto& r) { r.clear_endpoint_data(); }),
       "invalid relay endpoint type"},
      {"key of 31 bytes",
       edit_relay([](auto& r) { r.mutable_endpoint_data()->set_public_key(kKey.substr(1)); }),
       "invalid public key"},
      {"key of 33 bytes",
       edit_relay([](auto& r) { r.mutable_endpoint_data()->set_public_key(kKey + "x"); }),
       "invalid public key"},
      {"quic without addresses",
       edit_relay([](auto& r) { r.mutable_endpoint_data()->mutable_quic(); }),
       "Invalid QUIC object"},
      {"quic address that is a name", edit_relay([](auto& r) {
         // A host name is not an IP address, so address parsing rejects it.
         r.mutable_endpoint_data()->mutable_quic()->add_addr_in("relay.example");
       }),
       "Invalid IP address"},
      {"shadowsocks extra address with a port", edit_relay([](auto& r) {
         // An address with a port is not a bare IP address, so it is rejected.
         r.mutable_endpoint_data()->add_shadowsocks_extra_addr_in("10.0.0.1:443");
       }),
       "Invalid IP address"},
      {"quic is tested before the shadowsocks addresses", edit_relay([](auto& r) {
         r.mutable_endpoint_data()->mutable_quic();
         // Both the QUIC set and a Shadowsocks address are bad, and the QUIC failure wins.
         r.mutable_endpoint_data()->add_shadowsocks_extra_addr_in("bad");
       }),
       "Invalid QUIC object"},
      {"empty IPv4 address", edit_relay([](auto& r) { r.set_ipv4_addr_in(""); }),
       "invalid relay IPv4 address"},
      {"IPv6 text as the IPv4 address", edit_relay([](auto& r) { r.set_ipv4_addr_in("::1"); }),
       "invalid relay IPv4 address"},
      {"present empty IPv6 address", edit_relay([](auto& r) { r.set_ipv6_addr_in(""); }),
       "invalid relay IPv6 address"},
      {"no location", edit_relay([](auto& r) { r.clear_location(); }), "missing relay location"},
      {"the key is tested before the addresses and the location", edit_relay([](auto& r) {
         // An empty key is 0 bytes long, which fails before the empty IPv4 address or the missing
         // location is reached.
         r.mutable_endpoint_data()->set_public_key("");
         r.set_ipv4_addr_in("");
         r.clear_location();
       }),
       "invalid public key"},
      {"port range first 65536",
       edit_list([](auto& l) { l.mutable_endpoint_data()->add_port_ranges()->set_first(65536); }),
       "invalid port"},
      {"port range last 65536",
       edit_list([](auto& l) { l.mutable_endpoint_data()->add_port_ranges()->set_last(65536); }),
       "invalid port"},
      {"shadowsocks port range 65536", edit_list([](auto& l) {
         // Shadowsocks ranges go through the same port check and fail with the same text.
         l.mutable_endpoint_data()->add_shadowsocks_port_ranges()->set_last(65536);
       }),
       "invalid port"},
      {"empty IPv4 gateway",
       edit_list([](auto& l) { l.mutable_endpoint_data()->set_ipv4_gateway(""); }),
       "Invalid IPv4 gateway"},
      {"IPv4 gateway with blanks",
       edit_list([](auto& l) { l.mutable_endpoint_data()->set_ipv4_gateway(" 10.64.0.1"); }),
       "Invalid IPv4 gateway"},
      {"IPv6 gateway",
       edit_list([](auto& l) { l.mutable_endpoint_data()->set_ipv6_gateway("fc00::1::2"); }),
       "Invalid IPv6 gateway"},
      {"udp2tcp port 65536",
       edit_list([](auto& l) { l.mutable_endpoint_data()->add_udp2tcp_ports(65536); }),
       "invalid udp2tcp port"},
      {"relays are tested before the shared data", edit_list([](auto& l) {
         l.mutable_endpoint_data()->set_ipv4_gateway("");
         // The gateway is bad and so is a relay, but the relay wins, since countries convert
         // before the shared data.
         l.mutable_countries(1)->mutable_cities(0)->mutable_relays(1)->clear_location();
       }),
       "missing relay location"},
      {"port ranges are tested before the gateways", edit_list([](auto& l) {
         l.mutable_endpoint_data()->set_ipv4_gateway("");
         // 70000 > 65535 fails in the port ranges, which are converted before the empty IPv4
         // gateway is looked at.
         l.mutable_endpoint_data()->add_port_ranges()->set_first(70000);
       }),
       "invalid port"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases are const and the conversion consumes its message, so each case passes a copy.
    auto converted = try_from_proto(proto::RelayList(c.wire));
    // ASSERT stops the case here, so error() is never read on a success.
    ASSERT_FALSE(converted);
    EXPECT_EQ(converted.error().text(), c.failure);
  }
}

TEST(RelayListConversion, KeepsEveryListInOrderWithEmptyAndInactiveEntries) {
  auto wire = edit_list([](proto::RelayList& l) {
    // Changes the first relay, which try_from_proto converts first.
    auto& relay = *l.mutable_countries(1)->mutable_cities(0)->mutable_relays(0);
    relay.set_active(false);
    relay.set_ipv6_addr_in("2a03:1b20:1:f011::a01f");
    auto& quic = *relay.mutable_endpoint_data()->mutable_quic();
    quic.add_addr_in("10.0.0.9");
    // The same QUIC address sent twice is kept once, as the check below on addr_in.size() shows.
    quic.add_addr_in("10.0.0.9");
    relay.mutable_endpoint_data()->add_shadowsocks_extra_addr_in("fe80::1");
    // "fe80::0:1" is the same address as "fe80::1" written another way, so only one Shadowsocks
    // address remains.
    relay.mutable_endpoint_data()->add_shadowsocks_extra_addr_in("fe80::0:1");
    // An added city with no relays, which must still appear in the result.
    l.mutable_countries(1)->add_cities()->set_name("Empty city");
    auto& data = *l.mutable_endpoint_data();
    auto& range = *data.add_port_ranges();
    range.set_first(65535);
    range.set_last(4000);  // kept as an empty range
    // Duplicates and order are kept, so the result is 443, 80, 443.
    for (const std::uint32_t port : {443u, 80u, 443u}) data.add_udp2tcp_ports(port);
  });
  auto converted = try_from_proto(std::move(wire));
  ASSERT_TRUE(converted) << converted.error().text();
  ASSERT_EQ(converted->countries.size(), 2u);
  EXPECT_EQ(converted->countries[0].name, "Nowhere");
  EXPECT_TRUE(converted->countries[0].cities.empty());
  const auto& cities = converted->countries[1].cities;
  ASSERT_EQ(cities.size(), 2u);
  EXPECT_TRUE(cities[1].relays.empty());
  ASSERT_EQ(cities[0].relays.size(), 2u);
  const auto& inactive = cities[0].relays[0];
  EXPECT_EQ(inactive.hostname, "se-got-wg-001");
  EXPECT_FALSE(inactive.active);
  ASSERT_TRUE(inactive.ipv6_addr_in);
  EXPECT_EQ(inactive.ipv6_addr_in->to_string(), "2a03:1b20:1:f011::a01f");
  ASSERT_TRUE(inactive.endpoint_data.quic);
  EXPECT_EQ(inactive.endpoint_data.quic->addr_in.size(), 1u);
  EXPECT_EQ(inactive.endpoint_data.shadowsocks_extra_addr_in.size(), 1u);
  // The second relay keeps no IPv6 and no QUIC, because valid_relay set neither.
  EXPECT_FALSE(cities[0].relays[1].ipv6_addr_in);
  EXPECT_FALSE(cities[0].relays[1].endpoint_data.quic);
  const auto& data = converted->endpoint_data;
  EXPECT_EQ(data.port_ranges, (std::vector<types::PortRange>{{65535, 4000}}));
  EXPECT_EQ(data.udp2tcp_ports, (std::vector<std::uint16_t>{443, 80, 443}));
}

// The reply written out from the message tables, field by field.
std::string golden_relay(std::string_view weight_field) {
  // Field 1 is a key of 32 bytes of 0x01, field 3 is the QUIC message, and field 4 is a
  // Shadowsocks extra address. Fields 2 and 5 are varint 1 and show up as zemra and lwo set to
  // true.
  const std::string endpoint =
      field_bytes(1, std::string(32, '\x01')) + field_varint(2, 1) +
      field_bytes(3, field_bytes(1, "quic.example") + field_bytes(2, "tok") +
                         field_bytes(3, "185.213.154.69")) +
      field_bytes(4, "185.213.154.70") + field_varint(5, 1);
  const std::string location = field_bytes(1, "Sweden") + field_bytes(2, "se") +
                               field_bytes(3, "Gothenburg") + field_bytes(4, "got") +
                               field_double(5, 57.70887) + field_double(6, 11.97456);
  // The weight field is passed in as raw bytes, so one test can send it with the right wire type
  // and another with the wrong one.
  return field_bytes(1, "se-got-wg-001") + field_bytes(2, "185.213.154.68") +
         field_bytes(3, "2a03:1b20:5:f011::a01f") + field_varint(4, 1) + field_varint(5, 1) +
         field_varint(6, 1) + field_bytes(7, "31173") + std::string(weight_field) +
         field_bytes(9, endpoint) + field_bytes(10, location);
}

std::string golden_list(std::string_view relay, std::string_view udp2tcp_ports) {
  // The udp2tcp ports are passed in as raw bytes, so packed and unpacked encodings can be compared
  // on the same list.
  const std::string city = field_bytes(1, "Gothenburg") + field_bytes(2, "got") +
                           field_double(3, 57.70887) + field_double(4, 11.97456) +
                           field_bytes(5, relay);
  const std::string country =
      field_bytes(1, "Sweden") + field_bytes(2, "se") + field_bytes(3, city);
  // A port range of 51820 to 53000, both gateways as text, and a Shadowsocks range of 443 to 443.
  const std::string data = field_bytes(1, field_varint(1, 51820) + field_varint(2, 53000)) +
                           field_bytes(2, "10.64.0.1") + field_bytes(3, "fc00:bbbb:bbbb:bb01::1") +
                           field_bytes(4, field_varint(1, 443) + field_varint(2, 443)) +
                           std::string(udp2tcp_ports);
  return field_bytes(1, country) + field_bytes(2, data);
}

TEST(RelayListGoldenBytes, AFullRelayConvertsFieldByField) {
  // Packed form: one length-delimited field 5 holding the varints 80 and 5001.
  const std::string packed_ports = field_bytes(5, varint(80) + varint(5001));
  auto decoded =
      decode<proto::RelayList>(golden_list(golden_relay(field_fixed64(8, 100)), packed_ports));
  ASSERT_TRUE(decoded) << decoded.error().message;
  auto converted = try_from_proto(std::move(*decoded));
  ASSERT_TRUE(converted) << converted.error().text();

  types::Relay relay;
  relay.hostname = "se-got-wg-001";
  relay.ipv4_addr_in = *net::Ipv4Addr::parse("185.213.154.68");
  relay.ipv6_addr_in = *net::Ipv6Addr::parse("2a03:1b20:5:f011::a01f");
  // The chained assignment sets all three flags to true.
  relay.include_in_country = relay.active = relay.owned = true;
  relay.provider = "31173";
  relay.weight = 100;
  relay.endpoint_data.public_key = *types::PublicKey::from_bytes(std::string(32, '\x01'));
  relay.endpoint_data.zemra = true;
  relay.endpoint_data.quic =
      types::Quic{"quic.example", "tok", {*net::IpAddr::parse("185.213.154.69")}};
  relay.endpoint_data.shadowsocks_extra_addr_in = {*net::IpAddr::parse("185.213.154.70")};
  relay.endpoint_data.lwo = true;
  relay.location = {"Sweden", "se", "Gothenburg", "got", 57.70887, 11.97456};
  types::RelayList expected;
  // A country holding one city, which holds the single relay built above.
  expected.countries = {{"Sweden", "se", {{"Gothenburg", "got", 57.70887, 11.97456, {relay}}}}};
  expected.endpoint_data.port_ranges = {{51820, 53000}};
  expected.endpoint_data.ipv4_gateway = *net::Ipv4Addr::parse("10.64.0.1");
  expected.endpoint_data.ipv6_gateway = *net::Ipv6Addr::parse("fc00:bbbb:bbbb:bb01::1");
  expected.endpoint_data.shadowsocks_port_ranges = {{443, 443}};
  expected.endpoint_data.udp2tcp_ports = {80, 5001};
  EXPECT_EQ(*converted, expected);

  // The same ports sent one field each give the same list.
  const std::string unpacked_ports = field_varint(5, 80) + field_varint(5, 5001);
  auto unpacked =
      decode<proto::RelayList>(golden_list(golden_relay(field_fixed64(8, 100)), unpacked_ports));
  ASSERT_TRUE(unpacked);
  auto unpacked_converted = try_from_proto(std::move(*unpacked));
  ASSERT_TRUE(unpacked_converted);
  EXPECT_EQ(*unpacked_converted, expected);
}

// A varint where fixed64 is expected fails in decode, before any conversion runs. The message
// names the field path from the inner field outward.
TEST(RelayListGoldenBytes, AWeightSentAsAVarintIsADecodeFailure) {
  const auto decoded =
      decode<proto::RelayList>(golden_list(golden_relay(field_varint(8, 100)), ""));
  ASSERT_FALSE(decoded);
  EXPECT_EQ(decoded.error().message,
            "failed to decode Protobuf message: Relay.weight: RelayListCity.relays: "
            "RelayListCountry.cities: RelayList.countries: invalid wire type: Varint (expected "
            "SixtyFourBit)");
}

TEST(PublicKeyConversion, OnlyThirtyTwoBytesMakeAKey) {
  // 0, 31 and 33 bytes all fail with the same text.
  for (const std::size_t size : {0, 31, 33}) {
    SCOPED_TRACE(size);
    const auto key = public_key_try_from_bytes(std::string(size, 'x'));
    ASSERT_FALSE(key);
    EXPECT_EQ(key.error().text(), "invalid public key");
  }
  const auto key = public_key_try_from_bytes(std::string(32, 'x'));
  ASSERT_TRUE(key);
  // 32 bytes in base64 take 11 groups of 4 characters, which is 44 with padding.
  EXPECT_EQ(key->to_base64().size(), 44u);
}

}  // namespace
}  // namespace orbelin::management
