// Starting a call whose replies are read through a ServerStream.
#pragma once

#include <memory>

#include <grpcpp/impl/rpc_method.h>
#include <grpcpp/impl/codegen/channel_interface.h>

#include "call_registry.hpp"
#include "orbelin/management/stream_reader.hpp"

namespace orbelin::management::detail {

// Sends `request` as the one request of `method` on `channel`, without a
// deadline or metadata of our own, and returns the call for reading. The call
// is in `registry` while it lives.
[[nodiscard]] ServerStream start_call(grpc::ChannelInterface& channel, const grpc::internal::RpcMethod& method,
                                      const google::protobuf::Message& request,
                                      const std::shared_ptr<CallRegistry>& registry);

}  // namespace orbelin::management::detail
