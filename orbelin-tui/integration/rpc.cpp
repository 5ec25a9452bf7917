/*
 * Builds CallError and its text forms, decides which failures count as a lost connection, and
 * defines the plain RpcClient operations. Each operation hands call a lambda that invokes one
 * ManagementClient method and converts its error with to_call_result. call runs that lambda under
 * the shared lock and may run it twice, so arguments are captured by value or by reference to the
 * caller's live argument. connect and reconnect_locked both use tolerant::connect.
 */
#include "orbelin-tui/integration/rpc_call.hpp"

#include <fmt/format.h>

#include "orbelin-tui/integration/tolerant.hpp"

namespace orbelin::integration {

using management::ManagementClient;
using management::ManagementError;

// Shared ownership lets CallError be copied even though it carries a ManagementError. The text
// stays empty.
CallError::CallError(ManagementError error)
    : CallError(Kind::Rpc, std::make_shared<const ManagementError>(std::move(error)), {}) {}

// A validation error carries no daemon error, so rpc_ is null and rpc_error returns nullptr.
CallError CallError::validation(std::string text) { return CallError(Kind::Validation, nullptr, std::move(text)); }

std::string CallError::display() const {
  // rpc_ is non-null here, because only the ManagementError constructor builds Kind::Rpc.
  if (kind_ == Kind::Rpc) return fmt::format("daemon RPC error: {}", rpc_->display());
  return fmt::format("validation error: {}", text_);
}

namespace {

std::string content_debug(const CallError& error) {
  if (const ManagementError* rpc = error.rpc_error()) return rpc->debug();
  // The text is shown in fmt's debug form, quoted and escaped, giving for example
  // Validation("bad").
  return fmt::format("{:?}", *error.validation_text());
}

std::string_view kind_name(CallError::Kind kind) { return kind == CallError::Kind::Rpc ? "Rpc" : "Validation"; }

}  // namespace

std::string CallError::debug() const { return fmt::format("{}({})", kind_name(kind_), content_debug(*this)); }

std::string CallError::debug_pretty() const {
  // For a validation text x this yields Validation(\n    "x",\n).
  return fmt::format("{}(\n    {},\n)", kind_name(kind_), content_debug(*this));
}

bool is_connection_lost(const CallError& error) {
  const ManagementError* rpc = error.rpc_error();
  if (rpc == nullptr) return false;
  // Any transport error counts as lost. Among daemon statuses only Unavailable does, so NotFound,
  // for example, goes back to the caller with no reconnect.
  if (rpc->kind() == ManagementError::Kind::GrpcTransportError) return true;
  return rpc->kind() == ManagementError::Kind::Rpc && rpc->status()->code == management::StatusCode::Unavailable;
}

std::expected<RpcClient, CallError> RpcClient::connect() {
  std::expected<ManagementClient, ManagementError> client = tolerant::connect();
  if (!client) return std::unexpected(CallError(std::move(client.error())));
  // The fresh client goes into a new Shared, which this handle and all its copies then share along
  // with one lock.
  return RpcClient(std::make_shared<Shared>(std::move(*client)));
}

std::optional<CallError> RpcClient::reconnect_locked() {
  std::expected<ManagementClient, ManagementError> client = tolerant::connect();
  if (!client) return CallError(std::move(client.error()));
  // The client is replaced inside Shared, so every copy of this RpcClient uses the new connection
  // from now on.
  shared_->client = std::move(*client);
  return std::nullopt;
}

std::expected<bool, CallError> RpcClient::connect_tunnel() {
  // The bool is the daemon's answer, passed through as is.
  return call([](ManagementClient& client) { return to_call_result(client.connect_tunnel()); });
}

std::expected<bool, CallError> RpcClient::disconnect_tunnel() {
  return call([](ManagementClient& client) { return to_call_result(client.disconnect_tunnel()); });
}

std::expected<bool, CallError> RpcClient::reconnect_tunnel() {
  return call([](ManagementClient& client) { return to_call_result(client.reconnect_tunnel()); });
}

std::expected<void, CallError> RpcClient::set_allow_lan(bool allow) {
  return call([allow](ManagementClient& client) { return to_call_result(client.set_allow_lan(allow)); });
}

std::expected<void, CallError> RpcClient::set_lockdown_mode(bool enabled) {
  return call([enabled](ManagementClient& client) { return to_call_result(client.set_lockdown_mode(enabled)); });
}

std::expected<void, CallError> RpcClient::set_auto_connect(bool enabled) {
  return call([enabled](ManagementClient& client) { return to_call_result(client.set_auto_connect(enabled)); });
}

std::expected<void, CallError> RpcClient::set_enable_ipv6(bool enabled) {
  return call([enabled](ManagementClient& client) { return to_call_result(client.set_enable_ipv6(enabled)); });
}

std::expected<void, CallError> RpcClient::set_enable_zemra(bool enabled) {
  return call([enabled](ManagementClient& client) { return to_call_result(client.set_enable_zemra(enabled)); });
}

std::expected<void, CallError> RpcClient::set_zemra_direct_only(bool enabled) {
  return call(
      [enabled](ManagementClient& client) { return to_call_result(client.set_zemra_direct_only(enabled)); });
}

std::expected<void, CallError> RpcClient::rotate_wireguard_key() {
  return call([](ManagementClient& client) { return to_call_result(client.rotate_wireguard_key()); });
}

std::expected<void, CallError> RpcClient::clear_all_relay_overrides() {
  return call([](ManagementClient& client) { return to_call_result(client.clear_all_relay_overrides()); });
}

std::expected<void, CallError> RpcClient::set_split_tunnel_state(bool enabled) {
  return call(
      [enabled](ManagementClient& client) { return to_call_result(client.set_split_tunnel_state(enabled)); });
}

std::expected<std::string, CallError> RpcClient::get_current_version() {
  return call([](ManagementClient& client) { return to_call_result(client.get_current_version()); });
}

// Each run builds its request from the caller's path again, so a repeat sends
// the same request.
std::expected<void, CallError> RpcClient::add_split_tunnel_app(const std::filesystem::path& path) {
  return call([&path](ManagementClient& client) { return to_call_result(client.add_split_tunnel_app(path)); });
}

std::expected<void, CallError> RpcClient::remove_split_tunnel_app(const std::filesystem::path& path) {
  // Like the add, this captures `path` by reference. That is sound because call blocks until its
  // result, so the caller's path outlives every run of the body.
  return call([&path](ManagementClient& client) { return to_call_result(client.remove_split_tunnel_app(path)); });
}

std::expected<void, CallError> RpcClient::add_split_tunnel_process(std::int32_t pid) {
  return call([pid](ManagementClient& client) { return to_call_result(client.add_split_tunnel_process(pid)); });
}

std::expected<void, CallError> RpcClient::remove_split_tunnel_process(std::int32_t pid) {
  return call([pid](ManagementClient& client) { return to_call_result(client.remove_split_tunnel_process(pid)); });
}

}  // namespace orbelin::integration
