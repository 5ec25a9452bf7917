/*
 * Converts between gRPC byte buffers and std::string: to_bytes joins the slices that Dump returns,
 * and to_buffer wraps the whole string in a single slice.
 */
#include "testing/fake-daemon/byte_buffers.hpp"

#include <vector>  // std::vector

namespace orbelin::testing {

std::string to_bytes(const grpc::ByteBuffer& buffer) {
  std::vector<grpc::Slice> slices;
  std::string bytes;
  if (!buffer.Dump(&slices).ok()) return bytes;
  for (const grpc::Slice& slice : slices) {
    bytes.append(reinterpret_cast<const char*>(slice.begin()), slice.size());
  }
  return bytes;
}

grpc::ByteBuffer to_buffer(const std::string& bytes) {
  grpc::Slice slice(bytes);
  return grpc::ByteBuffer(&slice, 1);
}

}  // namespace orbelin::testing
