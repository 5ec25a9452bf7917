/*
 * Test client helpers: a direct Unix-socket connect, channels built over a path or over an already
 * connected socket, and RawCall, a callback bidi reactor that sends one request as its only
 * message and collects the replies. The callbacks fill messages_ and status_ under mutex_ and
 * signal changed_; next, finish and the destructor wait on that same condition. call_raw combines
 * these into a one-shot call with a bounded wait.
 */
#include "testing/fake-daemon/raw_client.hpp"

#include <cerrno>    // errno
#include <cstring>   // std::memcpy, std::strerror

#include <sys/socket.h>  // socket, connect
#include <sys/un.h>      // sockaddr_un
#include <unistd.h>      // close

#include <grpcpp/create_channel.h>                     // grpc::CreateChannel
#include <grpcpp/create_channel_posix.h>               // grpc::CreateCustomInsecureChannelFromFd
#include <grpcpp/generic/generic_stub.h>               // grpc::GenericStub
#include <grpcpp/security/credentials.h>               // grpc::InsecureChannelCredentials
#include <grpcpp/support/channel_arguments.h>          // grpc::ChannelArguments

#include "testing/fake-daemon/byte_buffers.hpp"

namespace orbelin::testing {
std::shared_ptr<grpc::Channel> channel_to_path(const std::string& socket_path) {
  return grpc::CreateChannel("unix:" + socket_path, grpc::InsecureChannelCredentials());
}

std::expected<int, std::string> connect_unix_socket(const std::string& socket_path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path must keep a terminating zero, so a path as long as the array is refused; with Linux's
  // 108-byte sun_path, the longest path accepted is 107 bytes.
  if (socket_path.size() >= sizeof address.sun_path) return std::unexpected("socket path too long");
  std::memcpy(address.sun_path, socket_path.data(), socket_path.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::unexpected(std::strerror(errno));
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    // errno is read before close, which may overwrite it.
    std::string error = std::strerror(errno);
    ::close(fd);
    return std::unexpected(error);
  }
  return fd;
}

std::expected<std::shared_ptr<grpc::Channel>, std::string> channel_over_socket(const std::string& socket_path) {
  std::expected<int, std::string> fd = connect_unix_socket(socket_path);
  if (!fd) return std::unexpected(fd.error());
  grpc::ChannelArguments arguments;
  // Retries are off, so a failing call reports its error rather than being tried again over the
  // single fd.
  arguments.SetInt(GRPC_ARG_ENABLE_RETRIES, 0);
  // The address string is never dialled; the channel talks over the fd that is already connected.
  return grpc::CreateCustomInsecureChannelFromFd("[::]:50051", *fd, arguments);
}

RawCall::RawCall(const std::shared_ptr<grpc::Channel>& channel, const std::string& path, const std::string& request) {
  request_ = to_buffer(request);
  grpc::GenericStub stub(channel);
  // This object is the reactor, so every callback below runs on gRPC's threads against this
  // RawCall.
  stub.PrepareBidiStreamingCall(&context_, path, grpc::StubOptions(), this);
  // The request goes out as the last write, and the first read is queued before StartCall.
  StartWriteLast(&request_, grpc::WriteOptions());
  StartRead(&incoming_);
  StartCall();
}

RawCall::~RawCall() {
  // The destructor blocks until OnDone has stored a status, because the reactor must outlive its
  // last callback.
  context_.TryCancel();
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return status_.has_value(); });
}

std::optional<std::string> RawCall::next(std::chrono::milliseconds guard) {
  std::unique_lock lock(mutex_);
  // Waits until a message arrives or the call ends; a message still queued after the end is handed
  // out before nullopt.
  changed_.wait_for(lock, guard, [this] { return !messages_.empty() || status_; });
  if (messages_.empty()) return std::nullopt;
  std::string message = std::move(messages_.front());
  messages_.pop_front();
  return message;
}

std::optional<grpc::Status> RawCall::finish(std::chrono::milliseconds guard) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, guard, [this] { return status_.has_value(); });
  return status_;
}

bool RawCall::ended() const {
  std::lock_guard lock(mutex_);
  return status_.has_value();
}

void RawCall::cancel() { context_.TryCancel(); }

void RawCall::OnWriteDone(bool) {}

void RawCall::OnReadDone(bool ok) {
  // ok false means no more messages arrive, so no further read is started; each successful read
  // starts the next one.
  if (!ok) return;
  {
    std::lock_guard lock(mutex_);
    messages_.push_back(to_bytes(incoming_));
  }
  changed_.notify_all();
  StartRead(&incoming_);
}

void RawCall::OnDone(const grpc::Status& status) {
  // Notify under the lock: the destructor may run as soon as the status is visible.
  std::lock_guard lock(mutex_);
  status_ = status;
  changed_.notify_all();
}

RawReply call_raw(const std::shared_ptr<grpc::Channel>& channel, Method method, const std::string& request,
                  std::chrono::milliseconds guard) {
  RawCall call(channel, method, request);
  std::optional<grpc::Status> status = call.finish(guard);
  // If the guard runs out, cancelling makes gRPC end the call, and finish with its default guard
  // collects that status.
  if (!status) {
    call.cancel();
    status = call.finish();
  }
  // DEADLINE_EXCEEDED with "no end" is used only when even the cancelled call reported no status.
  RawReply reply{status.value_or(grpc::Status(grpc::StatusCode::DEADLINE_EXCEEDED, "no end")), {}};
  // A zero guard collects only messages that are already stored and never waits for more.
  while (std::optional<std::string> message = call.next(std::chrono::milliseconds::zero())) {
    reply.messages.push_back(std::move(*message));
  }
  return reply;
}

}  // namespace orbelin::testing
