#pragma once

#include <string_view>

namespace orbelin::management {

// The log targets under which the libraries' own messages arrive.
inline constexpr std::string_view kGrpcLogTarget = "grpc";
inline constexpr std::string_view kProtobufLogTarget = "protobuf";

// Routes gRPC's and protobuf's log output into the program's logging, so that
// neither library ever writes to stderr, whatever GRPC_VERBOSITY or GRPC_TRACE
// say. Process-wide; the first call installs, later calls do nothing. Call it
// before any gRPC channel or server exists (ManagementClient::connect does).
void install_library_log_bridges();

}  // namespace orbelin::management
