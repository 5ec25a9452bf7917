// Starting a call whose replies are read through a ServerStream.
#pragma once

#include <grpcpp/impl/rpc_method.h>
#include <grpcpp/impl/codegen/channel_interface.h>

#include "orbelin/management/stream_reader.hpp"

namespace orbelin::management::detail {

// Sends `request` as the one request of `method` on `channel`, without a
// deadline or metadata of our own, and returns the call for reading.
[[nodiscard]] ServerStream start_call(grpc::ChannelInterface& channel, const grpc::internal::RpcMethod& method,
                                      const google::protobuf::Message& request);

}  // namespace orbelin::management::detail
