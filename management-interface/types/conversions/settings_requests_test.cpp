/*
 * Checks the exact bytes of each settings request against encodings built with the testing wire
 * helpers. These cover default values, repeated and duplicate entries, port limits and every
 * access-method form. Each access-method request is also converted back through the reply
 * conversion and compared with the value it came from.
 */
#include "management-interface/types/conversions/settings_requests.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "management-interface/testing/wire.hpp"
#include "management-interface/types/conversions/access_method.hpp"

namespace orbelin::management {
namespace {

using namespace orbelin::management::testing;
using types::Constraint;

// Every access-method case uses this id, so its text appears in each expected encoding.
constexpr const char* kId = "67e55044-10b1-426f-9247-bb680e5fe0c8";

// The text must parse, because value() is called on the result without a check.
net::SocketAddr socket(const char* text) { return net::SocketAddr::parse(text).value(); }

// The defaults give name "proxy" and enabled true, matching the most common expected bytes.
types::AccessMethodSetting setting(types::AccessMethod method, std::string name = "proxy",
                                   bool enabled = true) {
  return types::AccessMethodSetting{
      .id = types::AccessMethodId{text::Uuid::parse(kId).value()},
      .name = std::move(name),
      .enabled = enabled,
      .access_method = std::move(method),
  };
}

// Wraps any proxy alternative as a custom access method.
types::AccessMethod custom(auto proxy) {
  return types::AccessMethod{types::CustomProxy{std::move(proxy)}};
}

// AccessMethodSetting bytes around the given `access_method` content.
std::string setting_bytes(const std::string& name, bool enabled, const std::string& method) {
  // This follows proto3 encoding: an empty name and a false flag are omitted, while the id is
  // nested as field 1 inside field 1.
  return field_bytes(1, field_bytes(1, kId)) + (name.empty() ? "" : field_bytes(2, name)) +
         (enabled ? field_varint(3, 1) : "") + field_bytes(4, method);
}

TEST(DnsOptionsRequest, Bytes) {
  // The default state 0 is omitted, leaving two empty sub-messages: tag 0x12 is field 2 and 0x1a
  // is field 3, each with length 0.
  EXPECT_EQ(to_proto(types::DnsOptions{}).SerializeAsString(), hex("12 00 1a 00"));

  types::DnsOptions custom;
  custom.state = types::DnsState::Custom;
  custom.default_options.block_ads = true;
  custom.default_options.block_social_media = true;
  for (const char* text : {"1.1.1.1", "::1", "::ffff:10.0.0.1", "1.1.1.1"}) {
    custom.custom_options.addresses.push_back(net::IpAddr::parse(text).value());
  }
  EXPECT_EQ(to_proto(custom).SerializeAsString(),
            field_varint(1, 1) + field_bytes(2, field_varint(1, 1) + field_varint(6, 1)) +
                field_bytes(3, field_bytes(1, "1.1.1.1") + field_bytes(1, "::1") +
                                   field_bytes(1, "::ffff:10.0.0.1") + field_bytes(1, "1.1.1.1")));

  types::DnsOptions blockers;
  // Setting all six blockers true gives varint tags 08 through 30, one for each of fields 1 to 6,
  // each with value 1.
  blockers.default_options = {true, true, true, true, true, true};
  EXPECT_EQ(to_proto(blockers).SerializeAsString(),
            field_bytes(2, hex("08 01 10 01 18 01 20 01 28 01 30 01")) + hex("1a 00"));
}

TEST(ObfuscationSettingsRequest, Bytes) {
  types::ObfuscationSettings quic;
  quic.selected_obfuscation = types::SelectedObfuscation::Quic;
  // Quic is written as 5, followed by four empty port messages for fields 2 to 5.
  EXPECT_EQ(to_proto(quic).SerializeAsString(), hex("08 05 12 00 1a 00 22 00 2a 00"));

  types::ObfuscationSettings ports;
  // 65535 is the largest port and encodes as the three varint bytes ff ff 03.
  ports.udp2tcp = Constraint<std::uint16_t>::only(65535);
  ports.shadowsocks = Constraint<std::uint16_t>::only(0);
  ports.wireguard_port = Constraint<std::uint16_t>::only(51820);
  ports.lwo = Constraint<std::uint16_t>::only(1);
  // Auto is 0 and stays off the wire; a present port 0 is written.
  EXPECT_EQ(to_proto(ports).SerializeAsString(), hex("12 04 08 ff ff 03") + hex("1a 02 08 00") +
                                                     field_bytes(4, field_varint(1, 51820)) +
                                                     hex("2a 02 08 01"));

  types::ObfuscationSettings lwo;
  lwo.selected_obfuscation = types::SelectedObfuscation::Lwo;
  // Lwo is the highest mode, and it encodes as 6.
  EXPECT_EQ(to_proto(lwo).SerializeAsString(), hex("08 06 12 00 1a 00 22 00 2a 00"));
}

TEST(RelayOverrideRequest, Bytes) {
  struct Case {
    const char* name;
    types::RelayOverride relay_override;
    std::string expected;
  };
  // The IPv6 case starts from upper-case, uncompressed text and expects the compressed lower-case
  // form on the wire.
  Case cases[] = {
      {"neither address",
       {"se-got-wg-001", std::nullopt, std::nullopt},
       field_bytes(1, "se-got-wg-001")},
      {"IPv6 only",
       {"se-got-wg-001", std::nullopt, net::Ipv6Addr::parse("2001:DB8:0:0:0:0:0:1").value()},
       field_bytes(1, "se-got-wg-001") + field_bytes(3, "2001:db8::1")},
      {"both",
       {"h", net::Ipv4Addr::parse("10.0.0.1").value(),
        net::Ipv6Addr::parse("::ffff:10.0.0.1").value()},
       field_bytes(1, "h") + field_bytes(2, "10.0.0.1") + field_bytes(3, "::ffff:10.0.0.1")},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(to_proto(std::move(c.relay_override)).SerializeAsString(), c.expected);
  }
}

TEST(QuantumResistantStateRequest, Bytes) {
  // On is enum value 0, so the whole message serialises to an empty string.
  EXPECT_EQ(to_proto(types::QuantumResistantState::On).SerializeAsString(), "");
  EXPECT_EQ(to_proto(types::QuantumResistantState::Off).SerializeAsString(), hex("08 01"));
}

TEST(AccessMethodSettingRequest, Bytes) {
  struct Case {
    const char* name;
    types::AccessMethodSetting setting;
    std::string expected;
  };
  const auto cipher = types::ShadowsocksCipher::from_name("aes-256-gcm").value();
  std::vector<Case> cases;
  // Direct selects oneof field 1, encoded as the empty sub-message "0a 00".
  cases.push_back({"direct", setting({types::BuiltInAccessMethod::Direct}, "Direct"),
                   setting_bytes("Direct", true, hex("0a 00"))});
  // An empty name and a false flag remove fields 2 and 3 from the setting's bytes.
  cases.push_back({"bridges, whatever the name and flag",
                   setting({types::BuiltInAccessMethod::Bridges}, "", false),
                   setting_bytes("", false, hex("12 00"))});
  cases.push_back({"encrypted DNS proxy", setting({types::BuiltInAccessMethod::EncryptedDnsProxy}),
                   setting_bytes("proxy", true, hex("1a 00"))});
  // A custom proxy nests under field 4, and Shadowsocks sits at field 3 inside it.
  cases.push_back(
      {"shadowsocks",
       setting(custom(types::Shadowsocks{socket("[2001:db8::5]:443"), "pw", cipher})),
       setting_bytes(
           "proxy", true,
           field_bytes(4, field_bytes(3, field_bytes(1, "2001:db8::5") + field_varint(2, 443) +
                                             field_bytes(3, "pw") +
                                             field_bytes(4, field_bytes(1, "aes-256-gcm")))))});
  cases.push_back(
      {"SOCKS5 local over TCP",
       setting(custom(
           types::Socks5Local{{socket("10.0.0.2:1080"), tunnel::TransportProtocol::Tcp}, 1081})),
       setting_bytes(
           "proxy", true,
           field_bytes(4, field_bytes(1, field_bytes(1, "10.0.0.2") + field_varint(2, 1080) +
                                             field_varint(3, 1) + field_varint(4, 1081))))});
  // UDP maps to protocol 0, so field 3 is missing from these bytes, unlike the TCP case above.
  cases.push_back({"SOCKS5 local over UDP",
                   setting(custom(types::Socks5Local{
                       {socket("10.0.0.2:1080"), tunnel::TransportProtocol::Udp}, 1081})),
                   setting_bytes("proxy", true,
                                 field_bytes(4, field_bytes(1, field_bytes(1, "10.0.0.2") +
                                                                   field_varint(2, 1080) +
                                                                   field_varint(4, 1081))))});
  cases.push_back({"SOCKS5 remote without credentials",
                   setting(custom(types::Socks5Remote{socket("192.0.2.1:65535"), std::nullopt})),
                   setting_bytes("proxy", true,
                                 field_bytes(4, field_bytes(2, field_bytes(1, "192.0.2.1") +
                                                                   field_varint(2, 65535))))});
  // The credentials include spaces and a quote, to check that they are sent without trimming or
  // escaping.
  cases.push_back(
      {"SOCKS5 remote with credentials",
       setting(custom(types::Socks5Remote{socket("192.0.2.1:1080"),
                                          types::SocksAuth::try_new(" u ", "p\"w")})),
       setting_bytes(
           "proxy", true,
           field_bytes(4, field_bytes(2, field_bytes(1, "192.0.2.1") + field_varint(2, 1080) +
                                             field_bytes(3, field_bytes(1, " u ") +
                                                                field_bytes(2, "p\"w")))))});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The copy is taken before the move, so the round trip can be compared against the untouched
    // value.
    const types::AccessMethodSetting original = c.setting;
    const proto::AccessMethodSetting wire = to_proto(std::move(c.setting));
    EXPECT_EQ(wire.SerializeAsString(), c.expected);
    // Back through the reply conversion: the same value.
    auto back = try_from_proto(proto::AccessMethodSetting(wire));
    // ASSERT ends the case on failure before *back is dereferenced, and it prints the conversion's
    // error text.
    ASSERT_TRUE(back) << back.error().text();
    EXPECT_EQ(*back, original);
  }
}

}  // namespace
}  // namespace orbelin::management
