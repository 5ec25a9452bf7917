/*
 * Converts API access method settings from their protobuf form into the program's types, and turns
 * an access method id back into a protobuf Uuid. Conversion walks down from
 * ApiAccessMethodSettings through each setting and its access method, and for custom ones into the
 * proxy variant. The first failure is returned as the error. Strings are moved out of the wire
 * messages rather than copied. Each of the three built-in slots must be present, and each custom
 * entry is converted the same way as a slot.
 */
#include "management-interface/types/conversions/access_method.hpp"

#include <cstdint>      // std::uint16_t
#include <string_view>  // std::string_view
#include <utility>      // std::move

#include <fmt/format.h>

#include "management-interface/types/conversions/each.hpp"
#include "management-interface/types/conversions/tunnel_state.hpp"

namespace orbelin::management {
namespace {

// Shared text for a setting with no id or no access method, and for an access method whose oneof
// is unset.
constexpr std::string_view kNoAccessMethod = "Could not deserialize Access Method from protobuf";

// Ports travel as uint32; only the low 16 bits are kept, without a range check.
std::uint16_t port_from_proto(std::uint32_t port) { return static_cast<std::uint16_t>(port); }

// The remote IP must parse and the transport protocol number must be a known value; the IP is
// checked first.
Converted<types::Socks5Local> socks5_local_from_proto(proto::Socks5Local&& wire) {
  const auto ip = net::IpAddr::parse(wire.remote_ip());
  if (!ip) return conversion_failure("Could not parse Socks5 (local) message from protobuf");
  auto protocol = transport_protocol_try_from_i32(wire.remote_transport_protocol());
  if (!protocol) return std::unexpected(std::move(protocol.error()));
  // Under the low-16-bit rule, a wire port of 70000 arrives as 4464 (70000 - 65536).
  return types::Socks5Local{
      .remote_endpoint = tunnel::Endpoint{net::SocketAddr{*ip, port_from_proto(wire.remote_port())}, *protocol},
      .local_port = port_from_proto(wire.local_port()),
  };
}

Converted<types::Socks5Remote> socks5_remote_from_proto(proto::Socks5Remote&& wire) {
  const auto ip = net::IpAddr::parse(wire.ip());
  if (!ip) return conversion_failure("Could not parse Socks5 (remote) message from protobuf");
  types::Socks5Remote result{.endpoint = net::SocketAddr{*ip, port_from_proto(wire.port())}, .auth = {}};
  // Authentication is optional. When it is present, the username and password are moved into
  // SocksAuth::try_new, and a rejection fails the whole conversion.
  if (wire.has_auth()) {
    proto::SocksAuth& auth = *wire.mutable_auth();
    result.auth = types::SocksAuth::try_new(std::move(*auth.mutable_username()), std::move(*auth.mutable_password()));
    if (!result.auth) {
      return conversion_failure("Failed to parse Socks5 with authentication. Make sure the credentials are valid.");
    }
  }
  return result;
}

Converted<types::Shadowsocks> shadowsocks_from_proto(proto::Shadowsocks&& wire) {
  const auto ip = net::IpAddr::parse(wire.ip());
  // A missing cipher message fails here, before its name is read; an unparsable IP gives the same
  // text.
  if (!ip || !wire.has_cipher()) return conversion_failure("Could not parse Shadowsocks message from protobuf");
  const auto cipher = types::ShadowsocksCipher::from_name(wire.cipher().name());
  // The error repeats the cipher name exactly as it was sent.
  if (!cipher) return conversion_failure(fmt::format("invalid shadowsocks cipher: {}", wire.cipher().name()));
  return types::Shadowsocks{
      .endpoint = net::SocketAddr{*ip, port_from_proto(wire.port())},
      .password = std::move(*wire.mutable_password()),
      .cipher = *cipher,
  };
}

Converted<types::CustomProxy> custom_proxy_from_proto(proto::CustomProxy&& wire) {
  // Lifts each variant's result into CustomProxy, passing an error through unchanged.
  const auto wrap = [](auto&& converted) -> Converted<types::CustomProxy> {
    if (!converted) return std::unexpected(std::move(converted.error()));
    return types::CustomProxy{std::move(*converted)};
  };
  switch (wire.proxy_method_case()) {
    case proto::CustomProxy::kSocks5Local: return wrap(socks5_local_from_proto(std::move(*wire.mutable_socks5local())));
    case proto::CustomProxy::kSocks5Remote:
      return wrap(socks5_remote_from_proto(std::move(*wire.mutable_socks5remote())));
    case proto::CustomProxy::kShadowsocks: return wrap(shadowsocks_from_proto(std::move(*wire.mutable_shadowsocks())));
    // An unset oneof leaves the switch and reaches the failure below.
    case proto::CustomProxy::PROXY_METHOD_NOT_SET: break;
  }
  return conversion_failure("CustomProxy missing proxy_method field");
}

Converted<types::AccessMethod> access_method_from_proto(proto::AccessMethod&& wire) {
  switch (wire.access_method_case()) {
    // The built-in variants carry no data, so only the case is read.
    case proto::AccessMethod::kDirect: return types::AccessMethod{types::BuiltInAccessMethod::Direct};
    case proto::AccessMethod::kBridges: return types::AccessMethod{types::BuiltInAccessMethod::Bridges};
    case proto::AccessMethod::kEncryptedDnsProxy:
      return types::AccessMethod{types::BuiltInAccessMethod::EncryptedDnsProxy};
    case proto::AccessMethod::kCustom: {
      auto proxy = custom_proxy_from_proto(std::move(*wire.mutable_custom()));
      if (!proxy) return std::unexpected(std::move(proxy.error()));
      return types::AccessMethod{std::move(*proxy)};
    }
    case proto::AccessMethod::ACCESS_METHOD_NOT_SET: break;
  }
  return conversion_failure(std::string{kNoAccessMethod});
}

// A built-in slot: required, then converted like any setting.
Converted<types::AccessMethodSetting> slot_from_proto(proto::AccessMethodSetting* slot, std::string_view missing) {
  // Null means the field was absent; the caller supplies text that names the missing slot.
  if (slot == nullptr) return conversion_failure(std::string{missing});
  return try_from_proto(std::move(*slot));
}

}  // namespace

Converted<types::AccessMethodSetting> try_from_proto(proto::AccessMethodSetting&& setting) {
  // Checks run in this order: id present, id parses as a UUID, access method present, access
  // method converts. The first failure is returned.
  if (!setting.has_id()) return conversion_failure(std::string{kNoAccessMethod});
  const auto uuid = text::Uuid::parse(setting.id().value());
  if (!uuid) return conversion_failure("Could not parse UUID message from protobuf");
  if (!setting.has_access_method()) return conversion_failure(std::string{kNoAccessMethod});
  auto access_method = access_method_from_proto(std::move(*setting.mutable_access_method()));
  if (!access_method) return std::unexpected(std::move(access_method.error()));
  // With proto defaults, an unset name becomes an empty string and an unset enabled becomes false.
  return types::AccessMethodSetting{
      .id = types::AccessMethodId{*uuid},
      .name = std::move(*setting.mutable_name()),
      .enabled = setting.enabled(),
      .access_method = std::move(*access_method),
  };
}

Converted<types::ApiAccessMethodSettings> try_from_proto(proto::ApiAccessMethodSettings&& settings) {
  // Slots are converted in the order direct, bridges, encrypted DNS proxy, then the custom list,
  // so an earlier slot's failure is reported before any later slot is looked at.
  auto direct = slot_from_proto(settings.has_direct() ? settings.mutable_direct() : nullptr,
                                "Could not deserialize Direct Access Method from protobuf");
  if (!direct) return std::unexpected(std::move(direct.error()));
  auto bridges = slot_from_proto(settings.has_orbelin_bridges() ? settings.mutable_orbelin_bridges() : nullptr,
                                 "Could not deserialize Orbelin Bridges Access Method from protobuf");
  if (!bridges) return std::unexpected(std::move(bridges.error()));
  auto encrypted_dns_proxy =
      slot_from_proto(settings.has_encrypted_dns_proxy() ? settings.mutable_encrypted_dns_proxy() : nullptr,
                      "Could not deserialize Encrypted DNS proxy Access Method from protobuf");
  if (!encrypted_dns_proxy) return std::unexpected(std::move(encrypted_dns_proxy.error()));

  // Each custom entry is moved out of the repeated field and converted through the same
  // try_from_proto as the built-in slots.
  auto custom = convert_each(*settings.mutable_custom(),
                             [](proto::AccessMethodSetting& setting) { return try_from_proto(std::move(setting)); });
  if (!custom) return std::unexpected(std::move(custom.error()));
  return types::ApiAccessMethodSettings{
      .direct = std::move(*direct),
      .orbelin_bridges = std::move(*bridges),
      .encrypted_dns_proxy = std::move(*encrypted_dns_proxy),
      .custom = std::move(*custom),
  };
}

proto::Uuid access_method_id_to_proto(const types::AccessMethodId& id) {
  proto::Uuid wire;
  // Written as the id's display text.
  wire.set_value(types::display(id));
  return wire;
}

}  // namespace orbelin::management
