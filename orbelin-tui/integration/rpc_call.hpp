// RpcClient's shared client and its call: what the operations themselves need. Kept
// apart from rpc.hpp so that the pages, which only call operations, do not compile the
// management interface's generated messages.
#pragma once

#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

#include "orbelin/management/client.hpp"
#include "orbelin-tui/integration/rpc.hpp"

namespace orbelin::integration {

struct RpcClient::Shared {
  explicit Shared(management::ManagementClient connected) : client(std::move(connected)) {}
  std::mutex mutex;
  management::ManagementClient client;  // guarded by mutex
};

template <class Body>
auto RpcClient::call(Body&& body) -> std::invoke_result_t<Body&, management::ManagementClient&> {
  using Result = std::invoke_result_t<Body&, management::ManagementClient&>;
  std::lock_guard lock(shared_->mutex);
  Result first = body(shared_->client);
  if (first.has_value() || !is_connection_lost(first.error())) return first;
  if (std::optional<CallError> failed = reconnect_locked()) return std::unexpected(std::move(*failed));
  return body(shared_->client);
}

}  // namespace orbelin::integration
