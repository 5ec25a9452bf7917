/*
 * Converts statuses between gRPC's type and RpcStatus by casting the code and copying the message.
 * The cast keeps the number, so both code enums must share numeric values.
 */
#include "orbelin/management/grpc_status.hpp"

namespace orbelin::management {

RpcStatus to_rpc_status(const grpc::Status& status) {
  return RpcStatus{static_cast<StatusCode>(status.error_code()), status.error_message()};
}

grpc::Status to_grpc_status(const RpcStatus& status) {
  return grpc::Status{static_cast<grpc::StatusCode>(status.code), status.message};
}

}  // namespace orbelin::management
