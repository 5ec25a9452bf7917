// Conversions between gRPC's byte buffers and plain byte strings.
#pragma once

#include <string>  // std::string

#include <grpcpp/support/byte_buffer.h>  // grpc::ByteBuffer

namespace orbelin::testing {

/// The buffer's bytes joined; empty when the buffer cannot be read.
[[nodiscard]] std::string to_bytes(const grpc::ByteBuffer& buffer);

[[nodiscard]] grpc::ByteBuffer to_buffer(const std::string& bytes);

}  // namespace orbelin::testing
