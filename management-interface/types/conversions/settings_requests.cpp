/*
 * Builds the wire request messages that change one daemon setting from domain values, and none of
 * these conversions can fail. Sub-messages are created through the mutable accessors, so each one
 * is present on the wire even when all of its fields hold defaults. Access methods are encoded by
 * visiting the method variant and then, for custom proxies, the proxy variant.
 */
#include "management-interface/types/conversions/settings_requests.hpp"

#include <utility>  // std::move

#include "management-interface/types/conversions/access_method.hpp"
#include "types/overloaded.hpp"

namespace orbelin::management {
namespace {

template <class PortMessage>
void set_port(PortMessage& message, const types::Constraint<std::uint16_t>& port) {
  // Any writes no port, but the caller's mutable_ call has already made the message present. It
  // serialises as an empty sub-message, such as "12 00".
  if (port.is_only()) message.set_port(port.value());
}

proto::AccessMethod access_method_to_proto(types::AccessMethod method) {
  proto::AccessMethod wire;
  // Each alternative fills exactly one branch of the method oneof.
  std::visit(
      types::Overloaded{
          [&](types::BuiltInAccessMethod built_in) {
            switch (built_in) {
              case types::BuiltInAccessMethod::Direct:
                // Calling the mutable accessor alone creates the empty sub-message that selects
                // the built-in method.
                wire.mutable_direct();
                break;
              case types::BuiltInAccessMethod::Bridges:
                wire.mutable_bridges();
                break;
              case types::BuiltInAccessMethod::EncryptedDnsProxy:
                wire.mutable_encrypted_dns_proxy();
                break;
            }
          },
          [&](types::CustomProxy& custom) {
            // A custom proxy selects the custom branch, and then the proxy variant chooses the
            // inner branch.
            proto::CustomProxy& proxy = *wire.mutable_custom();
            std::visit(
                types::Overloaded{
                    [&](types::Shadowsocks& shadowsocks) {
                      proto::Shadowsocks& out = *proxy.mutable_shadowsocks();
                      out.set_ip(shadowsocks.endpoint.ip.to_string());
                      out.set_port(shadowsocks.endpoint.port);
                      out.set_password(std::move(shadowsocks.password));
                      // Only the cipher's name is sent, as text.
                      out.mutable_cipher()->set_name(std::string(shadowsocks.cipher.name()));
                    },
                    [&](types::Socks5Local& local) {
                      proto::Socks5Local& out = *proxy.mutable_socks5local();
                      out.set_remote_ip(local.remote_endpoint.address.ip.to_string());
                      out.set_remote_port(local.remote_endpoint.address.port);
                      // Udp maps to 0 and every other protocol to 1. Because 0 is the default, UDP
                      // leaves this field off the wire.
                      out.set_remote_transport_protocol(
                          local.remote_endpoint.protocol == tunnel::TransportProtocol::Udp ? 0 : 1);
                      out.set_local_port(local.local_port);
                    },
                    [&](types::Socks5Remote& remote) {
                      proto::Socks5Remote& out = *proxy.mutable_socks5remote();
                      out.set_ip(remote.endpoint.ip.to_string());
                      out.set_port(remote.endpoint.port);
                      // The auth message is written only when credentials are held, so an absent
                      // auth and an empty one stay distinct.
                      if (remote.auth) {
                        proto::SocksAuth& auth = *out.mutable_auth();
                        auth.set_username(remote.auth->username());
                        auth.set_password(remote.auth->password());
                      }
                    },
                },
                custom.value);
          },
      },
      method.value);
  return wire;
}

}  // namespace

proto::DnsOptions to_proto(types::DnsOptions options) {
  proto::DnsOptions wire;
  // Default becomes 0 and Custom becomes 1. Because 0 is the default, the Default state adds no
  // bytes.
  wire.set_state(options.state == types::DnsState::Default ? 0 : 1);
  // The blockers message is created even when every flag is false.
  proto::DefaultDnsOptions& blockers = *wire.mutable_default_options();
  blockers.set_block_ads(options.default_options.block_ads);
  blockers.set_block_trackers(options.default_options.block_trackers);
  blockers.set_block_malware(options.default_options.block_malware);
  blockers.set_block_adult_content(options.default_options.block_adult_content);
  blockers.set_block_gambling(options.default_options.block_gambling);
  blockers.set_block_social_media(options.default_options.block_social_media);
  // The custom message is always created, and its addresses are written in order with duplicates
  // kept.
  proto::CustomDnsOptions& custom = *wire.mutable_custom_options();
  for (const net::IpAddr& address : options.custom_options.addresses)
    custom.add_addresses(address.to_string());
  return wire;
}

proto::ObfuscationSettings to_proto(types::ObfuscationSettings settings) {
  proto::ObfuscationSettings wire;
  // The enum's underlying value is sent unchanged as the mode number, for example Quic as 5 and
  // Lwo as 6.
  wire.set_selected_obfuscation(static_cast<std::int32_t>(settings.selected_obfuscation));
  // Every port message goes out, whatever mode is selected.
  set_port(*wire.mutable_udp2tcp(), settings.udp2tcp);
  set_port(*wire.mutable_shadowsocks(), settings.shadowsocks);
  set_port(*wire.mutable_wireguard_port(), settings.wireguard_port);
  set_port(*wire.mutable_lwo(), settings.lwo);
  return wire;
}

proto::RelayOverride to_proto(types::RelayOverride relay_override) {
  proto::RelayOverride wire;
  wire.set_hostname(std::move(relay_override.hostname));
  // Each address is written only when the override holds it.
  if (relay_override.ipv4_addr_in) wire.set_ipv4_addr_in(relay_override.ipv4_addr_in->to_string());
  if (relay_override.ipv6_addr_in) wire.set_ipv6_addr_in(relay_override.ipv6_addr_in->to_string());
  return wire;
}

proto::AccessMethodSetting to_proto(types::AccessMethodSetting setting) {
  proto::AccessMethodSetting wire;
  *wire.mutable_id() = access_method_id_to_proto(setting.id);
  wire.set_name(std::move(setting.name));
  wire.set_enabled(setting.enabled);
  *wire.mutable_access_method() = access_method_to_proto(std::move(setting.access_method));
  return wire;
}

proto::QuantumResistantState to_proto(types::QuantumResistantState state) {
  proto::QuantumResistantState wire;
  // The enum value is sent as the state number. On is 0, so its request serialises to no bytes.
  wire.set_state(static_cast<std::int32_t>(state));
  return wire;
}

}  // namespace orbelin::management
