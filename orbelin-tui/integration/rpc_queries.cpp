// The queries: read the daemon's state without changing it.
#include "orbelin-tui/integration/rpc_call.hpp"

namespace orbelin::integration {

using management::ManagementClient;

// Each query runs one body under call(). A reply that fails conversion comes back as an error at
// once; only a lost connection reruns the body after a reconnect.
std::expected<version::AppVersionInfo, CallError> RpcClient::get_version_info() {
  return call([](ManagementClient& client) { return to_call_result(client.get_version_info()); });
}

std::expected<tunnel::TunnelState, CallError> RpcClient::get_tunnel_state() {
  return call([](ManagementClient& client) { return to_call_result(client.get_tunnel_state()); });
}

std::expected<types::AccessMethodSetting, CallError> RpcClient::get_current_api_access_method() {
  return call([](ManagementClient& client) {
    return to_call_result(client.get_current_api_access_method());
  });
}

// The ids come from a stream that is collected inside the body, so a repeat gathers a new list
// from the start.
std::expected<std::vector<std::int32_t>, CallError> RpcClient::get_split_tunnel_processes() {
  return call(
      [](ManagementClient& client) { return to_call_result(client.get_split_tunnel_processes()); });
}

}  // namespace orbelin::integration
