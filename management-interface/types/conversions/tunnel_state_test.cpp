/*
 * Tests how wire tunnel states become tunnel types, either building proto messages in code or
 * decoding hand-encoded bytes, then running try_from_proto and comparing the failure text or the
 * debug and display renderings. The helpers build one valid base state, and each table row changes
 * a single part of it, so the expected text comes from that part alone. SCOPED_TRACE names the
 * row, so a failure inside a loop shows which case broke.
 */
#include "management-interface/types/conversions/tunnel_state.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "management-interface/testing/wire.hpp"
#include "orbelin/management/decode.hpp"

namespace orbelin::management {
namespace {

using namespace orbelin::management::testing;
using tunnel::TunnelState;

// Sets the address and protocol number without checking them, so cases can pass malformed
// addresses and protocol numbers outside the known range.
proto::Endpoint wire_endpoint(std::string address, int protocol) {
  proto::Endpoint endpoint;
  endpoint.set_address(std::move(address));
  endpoint.set_protocol(protocol);
  return endpoint;
}

// A connected state that converts; the table's cases break one thing each.
proto::TunnelState valid_connected() {
  // The endpoint address carries a port and the protocol stays 0 (Udp); the location holds only a
  // country, so ipv4, ipv6 and city stay unset.
  proto::TunnelState state;
  auto& connected = *state.mutable_connected();
  auto& endpoint = *connected.mutable_relay_info()->mutable_tunnel_endpoint();
  endpoint.set_address("185.65.134.1:51820");
  connected.mutable_relay_info()->mutable_location()->set_country("Sweden");
  // Only creates the empty message. Its presence matters, because a connected state without it
  // fails with "Missing feature indicators".
  connected.mutable_feature_indicators();
  return state;
}

// Starts from an empty state, so every error field the edit leaves alone keeps its default. An
// unset cause is 0, which is why the auth_failed_error rows need no set_cause call.
proto::TunnelState with_error_state(const std::function<void(proto::ErrorState&)>& edit) {
  proto::TunnelState state;
  edit(*state.mutable_error()->mutable_error_state());
  return state;
}

// Builds on valid_connected, so only the edited endpoint field can make the conversion fail.
proto::TunnelState with_endpoint(const std::function<void(proto::TunnelEndpoint&)>& edit) {
  auto state = valid_connected();
  edit(*state.mutable_connected()->mutable_relay_info()->mutable_tunnel_endpoint());
  return state;
}

TEST(TunnelStateConversion, FailsAtTheFirstBadFieldWithItsText) {
  struct Case {
    const char* name;
    proto::TunnelState wire;
    const char* failure;
  };
  // Each row builds its wire message with one of the helpers or with a lambda that is called at
  // once. The rows are listed in the order the conversion tests the parts.
  const Case cases[] = {
      {"no member", proto::TunnelState(), "invalid tunnel state"},
      {"connected without relay_info",
       [] {
         auto s = valid_connected();
         // A missing relay_info gives the generic text rather than a text of its own.
         s.mutable_connected()->clear_relay_info();
         return s;
       }(),
       "invalid tunnel state"},
      {"connecting without tunnel_endpoint",
       [] {
         proto::TunnelState s;
         // A relay_info with a location but no tunnel_endpoint still counts as an invalid state.
         s.mutable_connecting()->mutable_relay_info()->mutable_location();
         s.mutable_connecting()->mutable_feature_indicators();
         return s;
       }(),
       "invalid tunnel state"},
      {"error without error_state",
       [] {
         proto::TunnelState s;
         // The error member is set but empty, so the missing error_state fails the same way as no
         // member at all.
         s.mutable_error();
         return s;
       }(),
       "invalid tunnel state"},
      {"connected without feature_indicators",
       [] {
         auto s = valid_connected();
         s.mutable_connected()->clear_feature_indicators();
         return s;
       }(),
       "Missing feature indicators"},
      {"after_disconnect 3",
       [] {
         proto::TunnelState s;
         // The golden rows show 0 decoding to Nothing and 2 to Reconnect. 3 is rejected.
         s.mutable_disconnecting()->set_after_disconnect(3);
         return s;
       }(),
       R"(invalid "after_disconnect" action)"},
      {"cause 5", with_error_state([](auto& e) { e.set_cause(5); }), "invalid error cause"},
      {"cause 8", with_error_state([](auto& e) { e.set_cause(8); }), "invalid error cause"},
      {"cause 14", with_error_state([](auto& e) { e.set_cause(14); }), "invalid error cause"},
      {"cause -1", with_error_state([](auto& e) { e.set_cause(-1); }), "invalid error cause"},
      {"cause 2 with only blocking_error", with_error_state([](auto& e) {
         // Cause 2 reads only policy_error, so a blocking_error present in its place does not
         // satisfy it.
         e.set_cause(2);
         e.mutable_blocking_error();
       }),
       "missing firewall policy error"},
      {"cause 2 with policy type 1", with_error_state([](auto& e) {
         e.set_cause(2);
         // Only firewall policy type 0 (Generic) is accepted, so type 1 fails.
         e.mutable_policy_error()->set_type(1);
       }),
       "invalid firewall policy error"},
      {"cause 0 with auth_failed_error 4",
       with_error_state([](auto& e) { e.set_auth_failed_error(4); }), "invalid auth failed error"},
      {"cause 0 fails before a bad blocking_error", with_error_state([](auto& e) {
         // The cause is left at 0, so the auth value is tested first and its failure wins over the
         // bad blocking_error.
         e.set_auth_failed_error(-3);
         e.mutable_blocking_error()->set_type(2);
       }),
       "invalid auth failed error"},
      {"cause 6 with parameter_error 7", with_error_state([](auto& e) {
         // The accepted parameter errors run from 0 to 6 (see the next test), so 7 fails.
         e.set_cause(6);
         e.set_parameter_error(7);
       }),
       "invalid parameter error"},
      {"blocking_error type 2", with_error_state([](auto& e) {
         // Cause 1 is valid on its own, and blocking_error converts like a firewall policy error,
         // so its bad type gives the same text as policy_error.
         e.set_cause(1);
         e.mutable_blocking_error()->set_type(2);
       }),
       "invalid firewall policy error"},
      {"address without port", with_endpoint([](auto& e) { e.set_address("10.0.0.1"); }),
       "invalid endpoint address"},
      {"protocol 2", with_endpoint([](auto& e) { e.set_protocol(2); }),
       "invalid transport protocol"},
      {"empty obfuscation", with_endpoint([](auto& e) { e.mutable_obfuscation(); }),
       "unknown obfuscation info type"},
      {"single without endpoint",
       with_endpoint([](auto& e) { e.mutable_obfuscation()->mutable_single(); }),
       "missing obfuscation endpoint"},
      {"second obfuscator of type 4", with_endpoint([](auto& e) {
         auto& m = *e.mutable_obfuscation()->mutable_multiplexer();
         auto& first = *m.add_obfuscators();
         *first.mutable_endpoint() = wire_endpoint("10.0.0.1:443", 1);
         auto& second = *m.add_obfuscators();
         *second.mutable_endpoint() = wire_endpoint("10.0.0.1:80", 1);
         second.set_obfuscation_type(4);
       }),
       "unknown obfuscation type"},
      {"multiplexer direct with a bad address", with_endpoint([](auto& e) {
         *e.mutable_obfuscation()->mutable_multiplexer()->mutable_direct() = wire_endpoint("x", 0);
       }),
       "invalid endpoint address"},
      {"entry endpoint address",
       with_endpoint([](auto& e) { *e.mutable_entry_endpoint() = wire_endpoint("10.0.0.2", 0); }),
       "invalid entry endpoint address"},
      {"entry endpoint protocol",
       with_endpoint([](auto& e) { *e.mutable_entry_endpoint() = wire_endpoint("10.0.0.2:1", 9); }),
       "invalid transport protocol"},
      {"obfuscation is tested before the entry endpoint", with_endpoint([](auto& e) {
         e.mutable_obfuscation();
         *e.mutable_entry_endpoint() = wire_endpoint("bad", 0);
       }),
       "unknown obfuscation info type"},
      {"location ipv4 1.2.3",
       [] {
         auto s = valid_connected();
         // A dotted address with only three parts is rejected.
         s.mutable_connected()->mutable_relay_info()->mutable_location()->set_ipv4("1.2.3");
         return s;
       }(),
       "invalid IPv4 address"},
      {"location ipv6 present and empty",
       [] {
         auto s = valid_connected();
         // Presence, not content, decides whether the address is parsed: an empty string that is
         // present fails, while an absent one stays None.
         s.mutable_connected()->mutable_relay_info()->mutable_location()->set_ipv6("");
         return s;
       }(),
       "invalid IPv6 address"},
      {"disconnected location",
       [] {
         proto::TunnelState s;
         // The location of a disconnected state is converted too, with the same address checks.
         s.mutable_disconnected()->mutable_disconnected_location()->set_ipv4("1.2.3.4.5");
         return s;
       }(),
       "invalid IPv4 address"},
  };
  // The cases are const and the conversion takes an rvalue, so each row converts a copy of its
  // message.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto converted = try_from_proto(proto::TunnelState(c.wire));
    // The streamed message is only built when the assertion fails, which is when converted holds a
    // value, so the dereference is valid there.
    ASSERT_FALSE(converted) << debug(*converted);
    EXPECT_EQ(converted.error().text(), c.failure);
  }
}

// Covers every accepted cause and detail number. Cause 5 is left out because the table above shows
// that it fails.
TEST(TunnelStateConversion, ErrorCausesAndTheirTexts) {
  struct Case {
    int cause;
    int detail;  // auth_failed_error for 0, parameter_error for 6
    const char* display;
    const char* debug;
  };
  const Case cases[] = {
      {0, 0, "Authentication with remote server failed: [Unknown]",
       R"(AuthFailed(Some("[Unknown]")))"},
      {0, 1, "Authentication with remote server failed: [INVALID_ACCOUNT]",
       R"(AuthFailed(Some("[INVALID_ACCOUNT]")))"},
      {0, 2, "Authentication with remote server failed: [EXPIRED_ACCOUNT]",
       R"(AuthFailed(Some("[EXPIRED_ACCOUNT]")))"},
      {0, 3, "Authentication with remote server failed: [TOO_MANY_CONNECTIONS]",
       R"(AuthFailed(Some("[TOO_MANY_CONNECTIONS]")))"},
      {1, 0, "Failed to configure IPv6 because it's disabled in the platform", "Ipv6Unavailable"},
      {2, 0, "Failed to set firewall policy", "SetFirewallPolicyError(Generic)"},
      {3, 0, "Failed to set system DNS server", "SetDnsError"},
      {4, 0, "Failed to start connection to remote server", "StartTunnelError"},
      {6, 0,
       "Failure to generate tunnel parameters: Failure to select a matching entry tunnel relay",
       "TunnelParameterError(NoMatchingRelayEntry)"},
      {6, 1,
       "Failure to generate tunnel parameters: Failure to select a matching exit tunnel relay",
       "TunnelParameterError(NoMatchingRelayExit)"},
      {6, 2, "Failure to generate tunnel parameters: Failure to select a matching tunnel relay",
       "TunnelParameterError(NoMatchingRelay)"},
      {6, 3, "Failure to generate tunnel parameters: Failure to select a matching bridge relay",
       "TunnelParameterError(NoMatchingBridgeRelay)"},
      {6, 4, "Failure to generate tunnel parameters: Can't resolve hostname for custom tunnel host",
       "TunnelParameterError(CustomTunnelHostResolutionError)"},
      {6, 5,
       "Failure to generate tunnel parameters: The requested IP version (IPv4) is not available",
       "TunnelParameterError(IpVersionUnavailable { family: V4 })"},
      {6, 6,
       "Failure to generate tunnel parameters: The requested IP version (IPv6) is not available",
       "TunnelParameterError(IpVersionUnavailable { family: V6 })"},
      {7, 0, "This device is offline, no tunnels can be established", "IsOffline"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.debug);
    // Sets a detail field only for the cause that reads it. Cause 2 needs a policy_error to be
    // present, and the empty one has type 0, which converts to Generic.
    auto wire = with_error_state([&](proto::ErrorState& e) {
      e.set_cause(c.cause);
      if (c.cause == 0) e.set_auth_failed_error(c.detail);
      if (c.cause == 2) e.mutable_policy_error();
      if (c.cause == 6) e.set_parameter_error(c.detail);
    });
    auto converted = try_from_proto(std::move(wire));
    ASSERT_TRUE(converted) << converted.error().text();
    // std::get_if gives nullptr when the variant holds some other state, which the next assertion
    // catches.
    const auto* error = std::get_if<TunnelState::Error>(&converted->value);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(display(error->state.cause), c.display);
    // No blocking_error is set, so block_failure is always None here.
    EXPECT_EQ(debug(*converted),
              std::string("Error(ErrorState { cause: ") + c.debug + ", block_failure: None })");
  }
  // For cause 0 the conversion always yields a reason, since auth values outside 0 to 3 fail. This
  // no-reason value is therefore built directly to check its texts.
  const tunnel::ErrorStateCause no_reason{tunnel::ErrorStateCause::AuthFailed{}};
  EXPECT_EQ(display(no_reason), "Authentication with remote server failed: No reason provided");
  EXPECT_EQ(debug(no_reason), "AuthFailed(None)");
}

// Cause 1 reads none of the auth, parameter or policy fields, so values that would fail under
// causes 0, 6 or 2 pass here.
TEST(TunnelStateConversion, FieldsOnlyOtherCausesUseAreIgnored) {
  // Cause 1 with a blocking error, a bad auth value, a bad parameter value, a
  // bad policy error and every field the conversion does not read.
  auto wire = with_error_state([](proto::ErrorState& e) {
    e.set_cause(1);
    // The blocking error of type 0 becomes block_failure Some(Generic), and its lock_pid does not
    // appear in the result.
    e.mutable_blocking_error()->set_type(0);
    e.mutable_blocking_error()->set_lock_pid(42);
    e.set_auth_failed_error(99);
    e.set_parameter_error(99);
    e.mutable_policy_error()->set_type(5);
    e.set_create_tunnel_error(-2);
    e.mutable_other_always_on_app_error()->set_app_name("vpn");
    e.mutable_invalid_dns_servers_error()->add_ip_addrs("1.1.1.1");
    e.mutable_invalid_ipv6_config_error()->add_routes("::/0");
  });
  auto converted = try_from_proto(std::move(wire));
  ASSERT_TRUE(converted) << converted.error().text();
  EXPECT_EQ(debug(*converted),
            "Error(ErrorState { cause: Ipv6Unavailable, block_failure: Some(Generic) })");
}

TEST(TunnelStateConversion, OptionalPartsStayAbsentAndEmptyOnesStayEmpty) {
  auto wire = valid_connected();
  auto& relay_info = *wire.mutable_connected()->mutable_relay_info();
  // With the location cleared, connected.location must be empty rather than a default location.
  relay_info.clear_location();
  // A metadata message present with an empty name gives Some("") and not None.
  relay_info.mutable_tunnel_endpoint()->mutable_tunnel_metadata();  // empty interface name
  auto& features = *wire.mutable_connected()->mutable_feature_indicators();
  // Two 3s count once, while 99 and -1 lie outside 0 to 15 and are skipped, so only the indicator
  // for 3 (LockdownMode) remains.
  for (const int value : {3, 3, 99, -1}) features.add_active_features(value);

  auto converted = try_from_proto(std::move(wire));
  ASSERT_TRUE(converted) << converted.error().text();
  const auto& connected = std::get<TunnelState::Connected>(converted->value);
  EXPECT_FALSE(connected.location);
  EXPECT_EQ(connected.endpoint.tunnel_interface, std::optional<std::string>(""));
  EXPECT_EQ(connected.feature_indicators.to_vector(),
            std::vector<tunnel::FeatureIndicator>{tunnel::FeatureIndicator::LockdownMode});

  // The unmodified base state has empty indicators and no metadata, and its location sets only the
  // country.
  auto empty_features = valid_connected();
  auto plain = try_from_proto(std::move(empty_features));
  ASSERT_TRUE(plain);
  const auto& plain_connected = std::get<TunnelState::Connected>(plain->value);
  EXPECT_TRUE(plain_connected.feature_indicators.empty());
  EXPECT_FALSE(plain_connected.endpoint.tunnel_interface);
  ASSERT_TRUE(plain_connected.location);
  EXPECT_FALSE(plain_connected.location->ipv4);
  EXPECT_FALSE(plain_connected.location->ipv6);
  EXPECT_FALSE(plain_connected.location->city);
}

// Hand-encoded replies, byte by byte from the message tables.
TEST(TunnelStateGoldenBytes, SmallStates) {
  // Each row decodes the bytes, then converts them. Decoding and conversion are asserted
  // separately, so a bad byte string is reported apart from a conversion failure.
  struct Case {
    const char* bytes;
    const char* debug;
  };
  const Case cases[] = {
      {"0a 02 10 01", "Disconnected { location: None, locked_down: true }"},
      {"22 02 08 02", "Disconnecting(Reconnect)"},
      {"22 00", "Disconnecting(Nothing)"},
      {"2a 06 0a 04 08 07 12 00",
       "Error(ErrorState { cause: IsOffline, block_failure: Some(Generic) })"},
      {"2a 08 0a 06 08 06 20 05 38 01",  // tag 7 (not used) is skipped
       "Error(ErrorState { cause: TunnelParameterError(IpVersionUnavailable { family: V4 }), "
       "block_failure: None })"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    auto decoded = decode<proto::TunnelState>(hex(c.bytes));
    ASSERT_TRUE(decoded) << decoded.error().message;
    auto converted = try_from_proto(std::move(*decoded));
    ASSERT_TRUE(converted) << converted.error().text();
    EXPECT_EQ(debug(*converted), c.debug);
  }
}

TEST(TunnelStateGoldenBytes, AConnectedStateWithEveryField) {
  const std::string obfuscator =
      field_bytes(1, field_bytes(1, "185.65.134.1:443") + field_varint(2, 1)) + field_varint(2, 1);
  const std::string tunnel_endpoint =
      field_bytes(1, "185.65.134.1:51820") + field_varint(2, 0) + field_varint(3, 1) +
      field_bytes(4, field_bytes(1, obfuscator)) +
      field_bytes(5, field_bytes(1, "[2a03:1b20::1]:51820") + field_varint(2, 0)) +
      field_bytes(6, field_bytes(1, "wg0-orbelin")) + field_varint(7, 1);
  // No ipv6 field is written, so the expected text shows ipv6: None while the other fields carry
  // over as received.
  const std::string location = field_bytes(1, "185.65.134.77") + field_bytes(3, "Sweden") +
                               field_bytes(4, "Gothenburg") + field_double(5, 57.70887) +
                               field_double(6, 11.97456) + field_varint(7, 1) +
                               field_bytes(8, "se-got-wg-001") + field_bytes(10, "de-fra-wg-002") +
                               field_bytes(11, "Frankfurt") + field_bytes(12, "Germany");
  const std::string relay_info = field_bytes(1, tunnel_endpoint) + field_bytes(2, location);
  // Four feature numbers packed in one length-delimited field. The expected text lists the four
  // resulting indicators.
  const std::string features = field_bytes(1, hex("00 01 06 09"));
  // Field 3 of the state decodes as Connected, holding relay_info as field 1 and the features as
  // field 2.
  const std::string bytes = field_bytes(3, field_bytes(1, relay_info) + field_bytes(2, features));

  auto decoded = decode<proto::TunnelState>(bytes);
  ASSERT_TRUE(decoded) << decoded.error().message;
  auto converted = try_from_proto(std::move(*decoded));
  ASSERT_TRUE(converted) << converted.error().text();
  EXPECT_EQ(
      debug(*converted),
      "Connected { endpoint: TunnelEndpoint { endpoint: Endpoint { address: 185.65.134.1:51820, "
      "protocol: Udp }, quantum_resistant: true, obfuscation: Some(Single(ObfuscationEndpoint { "
      "endpoint: Endpoint { address: 185.65.134.1:443, protocol: Tcp }, obfuscation_type: "
      "Shadowsocks })), entry_endpoint: Some(Endpoint { address: [2a03:1b20::1]:51820, protocol: "
      "Udp }), tunnel_interface: Some(\"wg0-orbelin\"), zemra: true }, location: "
      "Some(GeoIpLocation { latitude: 57.70887, longitude: 11.97456, ipv4: Some(185.65.134.77), "
      "ipv6: None, orbelin_exit_ip: true, hostname: Some(\"se-got-wg-001\"), city: "
      "Some(\"Gothenburg\"), country: \"Sweden\", entry_hostname: Some(\"de-fra-wg-002\"), "
      "entry_city: Some(\"Frankfurt\"), entry_country: Some(\"Germany\") }), feature_indicators: "
      "FeatureIndicators([\"LAN Sharing\", \"Multihop\", \"Quantum Resistance\", \"Shadowsocks\"]) "
      "}");
}

TEST(TunnelStateGoldenBytes, AMultiplexerKeepsItsObfuscatorsInOrder) {
  const auto obfuscator = [](const char* address, int type) {
    return field_bytes(1, field_bytes(1, address)) + field_varint(2, type);
  };
  const std::string multiplexer = field_bytes(1, field_bytes(1, "10.0.0.1:51820")) +
                                  field_bytes(2, obfuscator("10.0.0.1:443", 2)) +
                                  field_bytes(2, obfuscator("10.0.0.1:80", 0)) +
                                  field_bytes(2, obfuscator("10.0.0.1:5001", 3));
  const std::string tunnel_endpoint =
      field_bytes(1, "10.0.0.1:51820") + field_bytes(4, field_bytes(2, multiplexer));
  // Field 2 decodes as Connecting. The empty feature-indicator field is still written, because
  // leaving the message out would fail the conversion.
  const std::string bytes =
      field_bytes(2, field_bytes(1, field_bytes(1, tunnel_endpoint)) + field_bytes(2, ""));
  auto decoded = decode<proto::TunnelState>(bytes);
  ASSERT_TRUE(decoded) << decoded.error().message;
  auto converted = try_from_proto(std::move(*decoded));
  ASSERT_TRUE(converted) << converted.error().text();
  const auto& connecting = std::get<TunnelState::Connecting>(converted->value);
  ASSERT_TRUE(connecting.endpoint.obfuscation);
  EXPECT_EQ(
      debug(*connecting.endpoint.obfuscation),
      "Multiplexer { direct: Some(Endpoint { address: 10.0.0.1:51820, protocol: Udp }), "
      "obfuscators: [ObfuscationEndpoint { endpoint: Endpoint { address: 10.0.0.1:443, protocol: "
      "Udp }, obfuscation_type: Quic }, ObfuscationEndpoint { endpoint: Endpoint { address: "
      "10.0.0.1:80, protocol: Udp }, obfuscation_type: Udp2Tcp }, ObfuscationEndpoint { endpoint: "
      "Endpoint { address: 10.0.0.1:5001, protocol: Udp }, obfuscation_type: Lwo }] }");
}

TEST(EndpointConversion, ParsesTheSocketAddressThenTheProtocol) {
  struct Case {
    const char* address;
    int protocol;
    std::optional<const char*> failure;  // none: converts
  };
  // An IPv6 address needs brackets before its port, and 65536 is past the 16-bit port range. The
  // last row has both parts bad and reports the address.
  const Case cases[] = {
      {"10.0.0.1:51820", 0, std::nullopt},
      {"[2001:db8::1]:443", 1, std::nullopt},
      {"10.0.0.1", 0, "invalid endpoint address"},
      {"2001:db8::1:443", 0, "invalid endpoint address"},
      {"", 0, "invalid endpoint address"},
      {"10.0.0.1:65536", 0, "invalid endpoint address"},
      {"10.0.0.1:53", 2, "invalid transport protocol"},
      {"10.0.0.1:53", -1, "invalid transport protocol"},
      {"nonsense", 7, "invalid endpoint address"},  // the address is tested first
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    const auto endpoint = try_from_proto(wire_endpoint(c.address, c.protocol));
    if (c.failure) {
      ASSERT_FALSE(endpoint);
      EXPECT_EQ(endpoint.error().text(), *c.failure);
    } else {
      ASSERT_TRUE(endpoint) << endpoint.error().text();
      // For every valid row, to_string gives back the input text exactly, brackets included.
      EXPECT_EQ(endpoint->address.to_string(), c.address);
      EXPECT_EQ(endpoint->protocol,
                c.protocol == 0 ? tunnel::TransportProtocol::Udp : tunnel::TransportProtocol::Tcp);
    }
  }
}

}  // namespace
}  // namespace orbelin::management
