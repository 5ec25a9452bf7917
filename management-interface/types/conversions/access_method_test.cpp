/*
 * Checks the conversion of single access-method settings and of the whole settings list from the
 * wire, and the writing of an id back to the wire. Builder helpers produce messages with a valid
 * id, name and flag. Each failure case removes or spoils one field to pin both the fixed error
 * text and the order in which fields are tested. Other cases decode hand-built protobuf bytes
 * first, so the field numbers and the wire format's merge rules are exercised together with the
 * conversion.
 */
#include "management-interface/types/conversions/access_method.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "management-interface/testing/wire.hpp"
#include "orbelin/management/decode.hpp"

namespace orbelin::management {
namespace {

namespace wire = testing;

// The canonical form: every accepted spelling of the id is expected to display as exactly this
// lower-case, hyphenated text.
constexpr const char* kId = "67e55044-10b1-426f-9247-bb680e5fe0c8";

// A setting with an id, the name "mine" and enabled set, but no access method, so on its own it
// fails at the access-method check; callers add the method they need.
proto::AccessMethodSetting with_id(const char* id = kId) {
  proto::AccessMethodSetting setting;
  setting.mutable_id()->set_value(id);
  setting.set_name("mine");
  setting.set_enabled(true);
  return setting;
}

// Wraps a Shadowsocks proxy at port 443 with password "secret". The address and cipher name are
// what the cases vary, and the cipher message is always set, even with an empty name.
proto::AccessMethodSetting shadowsocks(const char* ip, const char* cipher) {
  auto setting = with_id();
  auto& ss = *setting.mutable_access_method()->mutable_custom()->mutable_shadowsocks();
  ss.set_ip(ip);
  ss.set_port(443);
  ss.set_password("secret");
  ss.mutable_cipher()->set_name(cipher);
  return setting;
}

proto::AccessMethodSetting socks5_remote(std::optional<std::pair<std::string, std::string>> auth) {
  auto setting = with_id();
  auto& socks = *setting.mutable_access_method()->mutable_custom()->mutable_socks5remote();
  socks.set_ip("192.0.2.1");
  socks.set_port(1080);
  if (auth) {
    socks.mutable_auth()->set_username(auth->first);
    socks.mutable_auth()->set_password(auth->second);
  }
  return setting;
}

// The protocol is passed as a raw int so cases can set values outside the known ones, such as 2
// and -1.
proto::AccessMethodSetting socks5_local(const char* ip, int protocol) {
  auto setting = with_id();
  auto& socks = *setting.mutable_access_method()->mutable_custom()->mutable_socks5local();
  socks.set_remote_ip(ip);
  // 70000 does not fit in 16 bits; the conversion keeps the low 16 bits, 70000 - 65536 = 4464, as
  // the CustomProxies test expects.
  socks.set_remote_port(70'000);
  socks.set_remote_transport_protocol(protocol);
  socks.set_local_port(1080);
  return setting;
}

// Each case yields a setting that must fail with one exact text; several cases spoil two fields at
// once to show which one is tested first.
TEST(AccessMethodSettingConversion, Failures) {
  struct Case {
    const char* name;
    std::function<proto::AccessMethodSetting()> make;
    std::string failure;
  };
  // One shared text covers every credential failure: oversize username, empty password and empty
  // auth message.
  const std::string auth_failure = "Failed to parse Socks5 with authentication. Make sure the credentials are valid.";
  // Order shown by the paired cases: "x" without a method fails on the UUID, so the id is parsed
  // before the method is looked at. An empty local address with protocol 9 fails on the address,
  // so the address comes before the protocol. A hostname, an address with a port and a bracketed
  // IPv6 address are each rejected where a bare address is required.
  const Case cases[] = {
      {"no id",
       [] {
         auto s = with_id();
         // Even with a valid direct method, a missing id message is reported with the
         // access-method text, not the UUID text.
         s.clear_id();
         s.mutable_access_method()->mutable_direct();
         return s;
       },
       "Could not deserialize Access Method from protobuf"},
      {"empty id", [] { return with_id(""); }, "Could not parse UUID message from protobuf"},
      {"eight digits", [] { return with_id("67e55044"); }, "Could not parse UUID message from protobuf"},
      {"id before access method", [] { return with_id("x"); }, "Could not parse UUID message from protobuf"},
      {"no access method", [] { return with_id(); }, "Could not deserialize Access Method from protobuf"},
      {"access method without variant",
       [] {
         auto s = with_id();
         // Creates an access method that is present but has no member of its oneof set.
         s.mutable_access_method();
         return s;
       },
       "Could not deserialize Access Method from protobuf"},
      {"custom without proxy method",
       [] {
         auto s = with_id();
         // A custom proxy with none of its kinds set gets its own text, distinct from the
         // access-method one.
         s.mutable_access_method()->mutable_custom();
         return s;
       },
       "CustomProxy missing proxy_method field"},
      {"socks5 local address", [] { return socks5_local("localhost", 0); },
       "Could not parse Socks5 (local) message from protobuf"},
      {"socks5 local address before protocol", [] { return socks5_local("", 9); },
       "Could not parse Socks5 (local) message from protobuf"},
      {"socks5 local protocol 2", [] { return socks5_local("127.0.0.1", 2); }, "invalid transport protocol"},
      {"socks5 local protocol -1", [] { return socks5_local("127.0.0.1", -1); }, "invalid transport protocol"},
      {"socks5 remote address",
       [] {
         auto s = socks5_remote(std::nullopt);
         // The ip field must hold a bare address; the port belongs in its own field.
         s.mutable_access_method()->mutable_custom()->mutable_socks5remote()->set_ip("192.0.2.1:1080");
         return s;
       },
       "Could not parse Socks5 (remote) message from protobuf"},
      {"username of 256 bytes", [] { return socks5_remote(std::pair{std::string(256, 'u'), std::string("p")}); },
       auth_failure},
      {"empty password", [] { return socks5_remote(std::pair{std::string("u"), std::string()}); }, auth_failure},
      {"empty auth message", [] { return socks5_remote(std::pair{std::string(), std::string()}); }, auth_failure},
      {"shadowsocks address", [] { return shadowsocks("[::1]", "aes-256-gcm"); },
       "Could not parse Shadowsocks message from protobuf"},
      {"shadowsocks without cipher",
       [] {
         auto s = shadowsocks("192.0.2.1", "");
         // This case clears the cipher message rather than leaving its name empty. It fails with
         // the general Shadowsocks text, unlike an unknown name, whose text quotes the name as
         // given.
         s.mutable_access_method()->mutable_custom()->mutable_shadowsocks()->clear_cipher();
         return s;
       },
       "Could not parse Shadowsocks message from protobuf"},
      {"unknown cipher", [] { return shadowsocks("192.0.2.1", "AES-192-GCM"); },
       "invalid shadowsocks cipher: AES-192-GCM"},
  };
  // ASSERT_FALSE ends the test at the first case that converts, so error() is never read from a
  // success.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto converted = try_from_proto(c.make());
    ASSERT_FALSE(converted);
    EXPECT_EQ(converted.error().text(), c.failure);
  }
}

// Upper case, no hyphens, braces and an upper-case URN prefix are all accepted, and all normalise
// to kId.
TEST(AccessMethodSettingConversion, IdForms) {
  const char* const forms[] = {
      "67E55044-10B1-426F-9247-BB680E5FE0C8",
      "67e5504410b1426f9247bb680e5fe0c8",
      "{67e55044-10b1-426f-9247-bb680e5fe0c8}",
      "URN:UUID:67e55044-10b1-426f-9247-bb680e5fe0c8",
  };
  for (const char* form : forms) {
    SCOPED_TRACE(form);
    auto setting = with_id(form);
    // Bridges supplies a valid built-in method, so only the form of the id decides the outcome.
    setting.mutable_access_method()->mutable_bridges();
    const auto converted = try_from_proto(std::move(setting));
    ASSERT_TRUE(converted) << converted.error().text();
    EXPECT_EQ(display(converted->id), kId);
  }
}

TEST(AccessMethodSettingConversion, CustomProxies) {
  // The cipher name matches regardless of case and is stored in lower case: "AES-256-GCM" reads
  // back as "aes-256-gcm". The unknown "AES-192-GCM" keeps its case in the error text.
  const auto ss = try_from_proto(shadowsocks("192.0.2.1", "AES-256-GCM"));
  ASSERT_TRUE(ss) << ss.error().text();
  const auto& shadow = std::get<types::Shadowsocks>(std::get<types::CustomProxy>(ss->access_method.value).value);
  EXPECT_EQ(shadow.endpoint.to_string(), "192.0.2.1:443");
  EXPECT_EQ(shadow.password, "secret");
  EXPECT_EQ(shadow.cipher.name(), "aes-256-gcm");
  EXPECT_EQ(ss->name, "mine");
  EXPECT_TRUE(ss->enabled);

  // An IPv6 address without brackets is accepted here, and the cipher "plain" reads back under the
  // name "none".
  const auto plain = try_from_proto(shadowsocks("2001:db8::1", "plain"));
  ASSERT_TRUE(plain);
  EXPECT_EQ(std::get<types::Shadowsocks>(std::get<types::CustomProxy>(plain->access_method.value).value).cipher.name(),
            "none");

  // Protocol 1 maps to Tcp, and the endpoint prints an IPv6 address in brackets before the port.
  const auto local = try_from_proto(socks5_local("::1", 1));
  ASSERT_TRUE(local) << local.error().text();
  const auto& socks_local = std::get<types::Socks5Local>(std::get<types::CustomProxy>(local->access_method.value).value);
  EXPECT_EQ(socks_local.remote_endpoint.address.to_string(), "[::1]:4464");  // low 16 bits of 70000
  EXPECT_EQ(socks_local.remote_endpoint.protocol, tunnel::TransportProtocol::Tcp);
  EXPECT_EQ(socks_local.local_port, 1080);

  auto udp = socks5_local("127.0.0.1", 0);
  // With the field cleared the protocol reads as 0, which maps to Udp, the same as passing 0
  // explicitly.
  udp.mutable_access_method()->mutable_custom()->mutable_socks5local()->clear_remote_transport_protocol();
  const auto udp_local = try_from_proto(std::move(udp));
  ASSERT_TRUE(udp_local);
  EXPECT_EQ(std::get<types::Socks5Local>(std::get<types::CustomProxy>(udp_local->access_method.value).value)
                .remote_endpoint.protocol,
            tunnel::TransportProtocol::Udp);

  // 255 bytes is accepted as a username; 256 fails in the Failures cases.
  const auto remote = try_from_proto(socks5_remote(std::pair{std::string(255, 'u'), std::string("p")}));
  ASSERT_TRUE(remote) << remote.error().text();
  const auto& socks_remote =
      std::get<types::Socks5Remote>(std::get<types::CustomProxy>(remote->access_method.value).value);
  ASSERT_TRUE(socks_remote.auth);
  EXPECT_EQ(socks_remote.auth->username().size(), 255u);
  // Without an auth message the proxy holds no credentials at all rather than empty ones.
  const auto anonymous = try_from_proto(socks5_remote(std::nullopt));
  ASSERT_TRUE(anonymous);
  EXPECT_FALSE(std::get<types::Socks5Remote>(std::get<types::CustomProxy>(anonymous->access_method.value).value).auth);
}

// Fills all three required slots with valid settings; the same id in every slot is not rejected.
proto::ApiAccessMethodSettings all_slots() {
  proto::ApiAccessMethodSettings settings;
  settings.mutable_direct()->CopyFrom(with_id());
  settings.mutable_direct()->mutable_access_method()->mutable_direct();
  settings.mutable_orbelin_bridges()->CopyFrom(with_id());
  settings.mutable_orbelin_bridges()->mutable_access_method()->mutable_bridges();
  settings.mutable_encrypted_dns_proxy()->CopyFrom(with_id());
  settings.mutable_encrypted_dns_proxy()->mutable_access_method()->mutable_encrypted_dns_proxy();
  return settings;
}

// Each case starts from all_slots() and makes one change, so the failure comes from that change
// alone.
TEST(ApiAccessMethodSettingsConversion, Failures) {
  struct Case {
    const char* name;
    std::function<void(proto::ApiAccessMethodSettings&)> change;
    const char* failure;
  };
  // Slots are tested in the order direct, bridges, encrypted DNS proxy. A bad slot reports its
  // inner conversion text, not the slot text. Spoiling direct while dropping bridges shows that
  // direct is fully converted before bridges is even checked for presence. Among the custom
  // entries, the second one's bad cipher ends the conversion.
  const Case cases[] = {
      {"no direct", [](auto& s) { s.clear_direct(); }, "Could not deserialize Direct Access Method from protobuf"},
      {"no bridges, others fine", [](auto& s) { s.clear_orbelin_bridges(); },
       "Could not deserialize Orbelin Bridges Access Method from protobuf"},
      {"no encrypted dns proxy", [](auto& s) { s.clear_encrypted_dns_proxy(); },
       "Could not deserialize Encrypted DNS proxy Access Method from protobuf"},
      {"bad direct slot reports its own text", [](auto& s) { s.mutable_direct()->mutable_id()->set_value(""); },
       "Could not parse UUID message from protobuf"},
      {"bad direct before missing bridges",
       [](auto& s) {
         s.mutable_direct()->clear_access_method();
         s.clear_orbelin_bridges();
       },
       "Could not deserialize Access Method from protobuf"},
      {"one bad custom entry",
       [](auto& s) {
         *s.add_custom() = shadowsocks("192.0.2.1", "aes-256-gcm");
         *s.add_custom() = shadowsocks("192.0.2.1", "rot13");
         *s.add_custom() = shadowsocks("192.0.2.1", "aes-256-gcm");
       },
       "invalid shadowsocks cipher: rot13"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto settings = all_slots();
    c.change(settings);
    const auto converted = try_from_proto(std::move(settings));
    ASSERT_FALSE(converted);
    EXPECT_EQ(converted.error().text(), c.failure);
  }
}

TEST(ApiAccessMethodSettingsConversion, SlotsAndCustomInOrder) {
  auto settings = all_slots();
  // A slot is not compared with its method's kind.
  *settings.mutable_direct() = socks5_remote(std::nullopt);
  *settings.add_custom() = shadowsocks("192.0.2.1", "aes-256-gcm");
  *settings.add_custom() = socks5_local("127.0.0.1", 0);
  // Custom entries come out in the order they were added: Shadowsocks first, then the local
  // Socks5.
  const auto converted = try_from_proto(std::move(settings));
  ASSERT_TRUE(converted) << converted.error().text();
  EXPECT_TRUE(std::holds_alternative<types::CustomProxy>(converted->direct.access_method.value));
  ASSERT_EQ(converted->custom.size(), 2u);
  EXPECT_TRUE(std::holds_alternative<types::Shadowsocks>(
      std::get<types::CustomProxy>(converted->custom[0].access_method.value).value));
  EXPECT_TRUE(std::holds_alternative<types::Socks5Local>(
      std::get<types::CustomProxy>(converted->custom[1].access_method.value).value));

  // Having no custom entries is valid and gives an empty list.
  auto empty = all_slots();
  const auto without_custom = try_from_proto(std::move(empty));
  ASSERT_TRUE(without_custom);
  EXPECT_TRUE(without_custom->custom.empty());
}

// Parsing accepts the upper-case URN form, and writing gives the lower-case hyphenated text.
TEST(AccessMethodIdToProto, WritesLowerCaseHyphenatedText) {
  const auto uuid = text::Uuid::parse("URN:UUID:67E55044-10B1-426F-9247-BB680E5FE0C8");
  ASSERT_TRUE(uuid);
  const proto::Uuid wire_id = access_method_id_to_proto(types::AccessMethodId{*uuid});
  EXPECT_EQ(wire_id.value(), kId);
  // The serialized message is a single length-delimited field 1 holding the 36 characters, with
  // nothing else set.
  EXPECT_EQ(wire_id.SerializeAsString(), wire::field_bytes(1, kId));
}

TEST(AccessMethodSettingConversion, DecodesHandWrittenBytes) {
  // id, name, enabled, access_method { custom { socks5remote { ip port auth { username password } } } }
  const std::string auth = wire::field_bytes(1, "user") + wire::field_bytes(2, "pass");
  // Socks5Remote fields: ip 1, port 2, auth 3; inside auth, username 1 and password 2.
  const std::string remote =
      wire::field_bytes(1, "2001:db8::5") + wire::field_varint(2, 1080) + wire::field_bytes(3, auth);
  // Setting fields: id 1 (a Uuid whose value is its field 1), name 2, enabled 3, access method 4.
  // Inside the access method, custom is 4; inside the custom proxy, remote Socks5 is 2.
  const std::string bytes = wire::field_bytes(1, wire::field_bytes(1, kId)) + wire::field_bytes(2, "Office proxy") +
                            wire::field_varint(3, 1) +
                            wire::field_bytes(4, wire::field_bytes(4, wire::field_bytes(2, remote)));
  auto decoded = decode<proto::AccessMethodSetting>(bytes);
  ASSERT_TRUE(decoded) << decoded.error().message;
  const auto converted = try_from_proto(std::move(*decoded));
  ASSERT_TRUE(converted) << converted.error().text();
  EXPECT_EQ(converted->name, "Office proxy");
  EXPECT_TRUE(converted->enabled);
  const auto& socks = std::get<types::Socks5Remote>(std::get<types::CustomProxy>(converted->access_method.value).value);
  // A remote IPv6 endpoint prints with brackets around the address.
  EXPECT_EQ(socks.endpoint.to_string(), "[2001:db8::5]:1080");
  ASSERT_TRUE(socks.auth);
  EXPECT_EQ(socks.auth->username(), "user");
  EXPECT_EQ(socks.auth->password(), "pass");
}

TEST(AccessMethodSettingConversion, DecodesHandWrittenShadowsocksAndLocalSocks) {
  // Shadowsocks fields: ip 1, port 2, password 3, and cipher 4, whose name is its field 1.
  const std::string ss = wire::field_bytes(1, "192.0.2.9") + wire::field_varint(2, 8388) +
                         wire::field_bytes(3, "pw") + wire::field_bytes(4, wire::field_bytes(1, "chacha20-ietf-poly1305"));
  // Local Socks5 fields: remote ip 1, remote port 2, protocol 3 (1 is Tcp), local port 4.
  const std::string local = wire::field_bytes(1, "127.0.0.1") + wire::field_varint(2, 443) +
                            wire::field_varint(3, 1) + wire::field_varint(4, 1080);
  const std::string id = wire::field_bytes(1, wire::field_bytes(1, kId));
  // Custom proxy field 3 holds Shadowsocks and field 1 holds local Socks5. Both inputs share the
  // id prefix and leave name and enabled absent, yet conversion still succeeds.
  for (const auto& [proxy_field, payload] : {std::pair{3, ss}, std::pair{1, local}}) {
    SCOPED_TRACE(proxy_field);
    auto decoded = decode<proto::AccessMethodSetting>(
        id + wire::field_bytes(4, wire::field_bytes(4, wire::field_bytes(proxy_field, payload))));
    ASSERT_TRUE(decoded) << decoded.error().message;
    const auto converted = try_from_proto(std::move(*decoded));
    ASSERT_TRUE(converted) << converted.error().text();
    const auto& proxy = std::get<types::CustomProxy>(converted->access_method.value).value;
    if (proxy_field == 3) {
      const auto& shadow = std::get<types::Shadowsocks>(proxy);
      EXPECT_EQ(shadow.endpoint.to_string(), "192.0.2.9:8388");
      EXPECT_EQ(shadow.password, "pw");
      EXPECT_EQ(shadow.cipher.name(), "chacha20-ietf-poly1305");
    } else {
      const auto& socks = std::get<types::Socks5Local>(proxy);
      EXPECT_EQ(socks.remote_endpoint.address.to_string(), "127.0.0.1:443");
      EXPECT_EQ(socks.remote_endpoint.protocol, tunnel::TransportProtocol::Tcp);
      EXPECT_EQ(socks.local_port, 1080);
    }
  }
}

TEST(AccessMethodSettingConversion, RepeatedOneofVariantMergesAndAnotherReplaces) {
  const std::string id = wire::field_bytes(1, wire::field_bytes(1, kId));
  // Wraps Socks5Remote fields in custom proxy field 2, access method field 4 and setting field 4.
  const auto remote_part = [](const std::string& fields) {
    return wire::field_bytes(4, wire::field_bytes(4, wire::field_bytes(2, fields)));
  };
  // The same variant twice: the port of the second joins the address of the first.
  auto merged = decode<proto::AccessMethodSetting>(id + remote_part(wire::field_bytes(1, "192.0.2.1")) +
                                                   remote_part(wire::field_varint(2, 1080)));
  // Standard protobuf parsing merges a singular message field seen twice instead of replacing it,
  // so the two chunks form one proxy.
  ASSERT_TRUE(merged) << merged.error().message;
  const auto converted = try_from_proto(std::move(*merged));
  ASSERT_TRUE(converted) << converted.error().text();
  EXPECT_EQ(std::get<types::Socks5Remote>(std::get<types::CustomProxy>(converted->access_method.value).value)
                .endpoint.to_string(),
            "192.0.2.1:1080");

  // A different variant afterwards replaces the custom proxy: the last one wins.
  auto replaced = decode<proto::AccessMethodSetting>(id + remote_part(wire::field_bytes(1, "192.0.2.1")) +
                                                     wire::field_bytes(4, wire::field_bytes(2, "")));
  ASSERT_TRUE(replaced) << replaced.error().message;
  const auto bridges = try_from_proto(std::move(*replaced));
  ASSERT_TRUE(bridges) << bridges.error().text();
  // Access-method field 2 with an empty payload is the Bridges built-in, and the earlier custom
  // proxy is gone entirely.
  EXPECT_EQ(bridges->access_method, types::AccessMethod{types::BuiltInAccessMethod::Bridges});
}

}  // namespace
}  // namespace orbelin::management
