#include "server_stream.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <google/protobuf/message.h>
#include <grpcpp/client_context.h>
#include <grpcpp/impl/codegen/proto_utils.h>
#include <grpcpp/support/byte_buffer.h>
#include <grpcpp/support/sync_stream.h>

#include "orbelin/management/decode.hpp"
#include "orbelin/management/grpc_status.hpp"

namespace orbelin::management {

struct ServerStream::Impl {
  explicit Impl(std::shared_ptr<detail::CallRegistry> registry) : registration(std::move(registry), context) {}

  grpc::ClientContext context;
  // Reads raw messages: we decode them ourselves, so that a message that does
  // not decode is told apart from the end of the call.
  std::unique_ptr<grpc::ClientReader<grpc::ByteBuffer>> reader;
  // How the call ended (code Ok for a clean end); none while it runs.
  std::optional<RpcStatus> end;
  // Last, so that it goes first: no cancel reaches a context being destroyed.
  detail::CallRegistration registration;
};

namespace {

// Decodes by the rules of the daemon's messages; the text says what was wrong.
std::expected<void, std::string> decode(const grpc::ByteBuffer& buffer, google::protobuf::Message& item) {
  grpc::Slice bytes;
  if (!buffer.DumpToSingleSlice(&bytes).ok()) return std::unexpected("the message could not be read");
  std::expected<void, DecodeError> decoded =
      decode_into(std::string_view(reinterpret_cast<const char*>(bytes.begin()), bytes.size()), item);
  if (!decoded) return std::unexpected(std::move(decoded.error().message));
  return {};
}

std::expected<bool, RpcStatus> end_result(const RpcStatus& end) {
  if (end.code == StatusCode::Ok) return false;
  return std::unexpected(end);
}

}  // namespace

ServerStream::ServerStream(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
ServerStream::ServerStream(ServerStream&&) noexcept = default;
ServerStream& ServerStream::operator=(ServerStream&& other) noexcept {
  if (this != &other) {
    ServerStream dropped(std::move(*this));
    impl_ = std::move(other.impl_);
  }
  return *this;
}

ServerStream::~ServerStream() {
  if (impl_ && !impl_->end) {
    impl_->context.TryCancel();
    (void)impl_->reader->Finish();
  }
}

std::expected<bool, RpcStatus> ServerStream::next(google::protobuf::Message& item) {
  if (impl_->end) return end_result(*impl_->end);
  grpc::ByteBuffer buffer;
  if (impl_->reader->Read(&buffer)) {
    std::expected<void, std::string> decoded = decode(buffer, item);
    if (decoded) return true;
    impl_->context.TryCancel();
    (void)impl_->reader->Finish();
    impl_->end = RpcStatus{StatusCode::Internal, std::move(decoded.error())};
    return std::unexpected(*impl_->end);
  }
  impl_->end = to_rpc_status(impl_->reader->Finish());
  return end_result(*impl_->end);
}

void ServerStream::cancel() { impl_->context.TryCancel(); }

namespace detail {

ServerStream start_call(grpc::ChannelInterface& channel, const grpc::internal::RpcMethod& method,
                        const google::protobuf::Message& request, const std::shared_ptr<CallRegistry>& registry) {
  // Registered before the call starts, so that a cancel from now on reaches it.
  auto impl = std::make_unique<ServerStream::Impl>(registry);
  impl->reader.reset(grpc::internal::ClientReaderFactory<grpc::ByteBuffer>::Create(
      &channel, method, &impl->context, static_cast<const google::protobuf::MessageLite&>(request)));
  return ServerStream(std::move(impl));
}

}  // namespace detail

}  // namespace orbelin::management
