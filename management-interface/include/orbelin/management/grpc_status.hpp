#pragma once

#include <grpcpp/support/status.h>

#include "orbelin/management/rpc_status.hpp"

namespace orbelin::management {

// A gRPC library status as the client keeps it (code and message).
[[nodiscard]] RpcStatus to_rpc_status(const grpc::Status& status);
// The other way, for servers of the same schema (the test daemon).
[[nodiscard]] grpc::Status to_grpc_status(const RpcStatus& status);

}  // namespace orbelin::management
