// The ManagementClient calls that send a structured setting.
#include <google/protobuf/wrappers.pb.h>

#include <utility>  // std::move

#include "management-interface/types/conversions/access_method.hpp"
#include "management-interface/types/conversions/relay_settings_request.hpp"
#include "management-interface/types/conversions/settings_requests.hpp"
#include "orbelin/management/client.hpp"

namespace orbelin::management {

// Each setter converts its argument into the request message and sends it with
// unary_without_reply. Success carries no value and failure comes back as a ManagementError.
// Arguments taken by value are moved into the conversion rather than copied.
std::expected<void, ManagementError> ManagementClient::set_relay_settings(
    types::RelaySettings settings) {
  return unary_without_reply(Method::SetRelaySettings, to_proto(std::move(settings)));
}

std::expected<void, ManagementError> ManagementClient::set_dns_options(types::DnsOptions options) {
  return unary_without_reply(Method::SetDnsOptions, to_proto(std::move(options)));
}

std::expected<void, ManagementError> ManagementClient::set_obfuscation_settings(
    types::ObfuscationSettings settings) {
  return unary_without_reply(Method::SetObfuscationSettings, to_proto(std::move(settings)));
}

std::expected<void, ManagementError> ManagementClient::set_wireguard_mtu(
    std::optional<std::uint16_t> mtu) {
  google::protobuf::UInt32Value request;
  // An empty optional is sent as 0, so on the wire no MTU and an MTU of zero are the same request.
  request.set_value(mtu.value_or(0));
  return unary_without_reply(Method::SetWireguardMtu, request);
}

std::expected<void, ManagementError> ManagementClient::set_quantum_resistant_tunnel(
    types::QuantumResistantState state) {
  // The state is passed to to_proto without a move, unlike the other setters.
  return unary_without_reply(Method::SetQuantumResistantTunnel, to_proto(state));
}

std::expected<void, ManagementError> ManagementClient::set_relay_override(
    types::RelayOverride relay_override) {
  return unary_without_reply(Method::SetRelayOverride, to_proto(std::move(relay_override)));
}

std::expected<void, ManagementError> ManagementClient::set_api_access_method(
    types::AccessMethodId id) {
  // The id travels as its display text inside a proto::Uuid, through access_method_id_to_proto.
  return unary_without_reply(Method::SetApiAccessMethod, access_method_id_to_proto(id));
}

std::expected<void, ManagementError> ManagementClient::update_api_access_method(
    types::AccessMethodSetting setting) {
  return unary_without_reply(Method::UpdateApiAccessMethod, to_proto(std::move(setting)));
}

}  // namespace orbelin::management
