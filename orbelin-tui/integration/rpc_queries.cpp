// The queries: read the daemon's state without changing it.
#include "orbelin-tui/integration/rpc.hpp"

namespace orbelin::integration {

using management::ManagementClient;

std::expected<version::AppVersionInfo, CallError> RpcClient::get_version_info() {
  return call([](ManagementClient& client) { return to_call_result(client.get_version_info()); });
}

std::expected<std::vector<std::int32_t>, CallError> RpcClient::get_split_tunnel_processes() {
  return call([](ManagementClient& client) { return to_call_result(client.get_split_tunnel_processes()); });
}

}  // namespace orbelin::integration
