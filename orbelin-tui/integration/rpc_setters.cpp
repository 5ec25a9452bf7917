// The setters that hand a structured value to the daemon. Each keeps its
// argument for the whole operation and gives the management client a copy on
// every run, so a repeat after a lost connection sends the same request.
#include "orbelin-tui/integration/rpc_call.hpp"

namespace orbelin::integration {

using management::ManagementClient;

std::expected<void, CallError> RpcClient::set_dns_options(types::DnsOptions options) {
  return call([&options](ManagementClient& client) {
    return to_call_result(client.set_dns_options(options));
  });
}

std::expected<void, CallError> RpcClient::set_obfuscation_settings(
    types::ObfuscationSettings settings) {
  return call([&settings](ManagementClient& client) {
    return to_call_result(client.set_obfuscation_settings(settings));
  });
}

std::expected<void, CallError> RpcClient::set_wireguard_mtu(std::optional<std::uint16_t> mtu) {
  return call(
      [mtu](ManagementClient& client) { return to_call_result(client.set_wireguard_mtu(mtu)); });
}

std::expected<void, CallError> RpcClient::set_quantum_resistant_tunnel(
    types::QuantumResistantState state) {
  return call([state](ManagementClient& client) {
    return to_call_result(client.set_quantum_resistant_tunnel(state));
  });
}

std::expected<void, CallError> RpcClient::set_relay_override(types::RelayOverride relay_override) {
  return call([&relay_override](ManagementClient& client) {
    return to_call_result(client.set_relay_override(relay_override));
  });
}

std::expected<void, CallError> RpcClient::set_api_access_method(types::AccessMethodId id) {
  return call(
      [&id](ManagementClient& client) { return to_call_result(client.set_api_access_method(id)); });
}

std::expected<void, CallError> RpcClient::update_api_access_method(
    types::AccessMethodSetting setting) {
  return call([&setting](ManagementClient& client) {
    return to_call_result(client.update_api_access_method(setting));
  });
}

}  // namespace orbelin::integration
