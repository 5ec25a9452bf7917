// A minimal byte-level client of the management service, for tests that talk to the
// fake daemon without the real client.
#pragma once

#include <chrono>       // std::chrono::milliseconds
#include <condition_variable>  // std::condition_variable
#include <deque>        // std::deque
#include <expected>     // std::expected
#include <memory>       // std::shared_ptr
#include <mutex>        // std::mutex
#include <optional>     // std::optional
#include <string>       // std::string
#include <vector>       // std::vector

#include <grpcpp/channel.h>                      // grpc::Channel
#include <grpcpp/client_context.h>               // grpc::ClientContext
#include <grpcpp/support/byte_buffer.h>          // grpc::ByteBuffer
#include <grpcpp/support/client_callback.h>      // grpc::ClientBidiReactor
#include <grpcpp/support/status.h>               // grpc::Status

#include "testing/fake-daemon/fake_daemon.hpp"  // kWaitGuard
#include "testing/fake-daemon/method_table.hpp"

namespace orbelin::testing {

/// A blocking Unix stream socket connected to `socket_path` (close-on-exec); the caller
/// owns the descriptor. Fails with the OS error text.
[[nodiscard]] std::expected<int, std::string> connect_unix_socket(const std::string& socket_path);

/// A channel to "unix:<path>" that gRPC connects, and reconnects, by itself.
[[nodiscard]] std::shared_ptr<grpc::Channel> channel_to_path(const std::string& socket_path);

/// A channel over one socket connected to `socket_path` now; like the real client's, it
/// never reconnects. Fails with the OS error text when the connect fails.
[[nodiscard]] std::expected<std::shared_ptr<grpc::Channel>, std::string> channel_over_socket(
    const std::string& socket_path);

/// One call with raw bytes: sends the request and collects every reply message and the
/// final status. The destructor cancels the call if it still runs and waits for its end.
class RawCall final : public grpc::ClientBidiReactor<grpc::ByteBuffer, grpc::ByteBuffer> {
 public:
  RawCall(const std::shared_ptr<grpc::Channel>& channel, const std::string& path, const std::string& request);
  RawCall(const std::shared_ptr<grpc::Channel>& channel, Method method, const std::string& request)
      : RawCall(channel, method_path(method), request) {}
  ~RawCall() override;
  RawCall(const RawCall&) = delete;
  RawCall& operator=(const RawCall&) = delete;

  /// The next reply message; none when the call ended first, or when the guard expired
  /// (then ended() is still false).
  [[nodiscard]] std::optional<std::string> next(std::chrono::milliseconds guard = kWaitGuard);
  /// Waits for the end; the final status, or none when the guard expired.
  [[nodiscard]] std::optional<grpc::Status> finish(std::chrono::milliseconds guard = kWaitGuard);
  [[nodiscard]] bool ended() const;
  void cancel();

  void OnWriteDone(bool ok) override;
  void OnReadDone(bool ok) override;
  void OnDone(const grpc::Status& status) override;

 private:
  grpc::ClientContext context_;
  grpc::ByteBuffer request_;
  grpc::ByteBuffer incoming_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> messages_;
  std::optional<grpc::Status> status_;
};

/// The outcome of a unary call: its status and the reply messages it carried.
struct RawReply {
  grpc::Status status;
  std::vector<std::string> messages;
};

/// A whole unary call. A call still running when the guard expires is cancelled.
[[nodiscard]] RawReply call_raw(const std::shared_ptr<grpc::Channel>& channel, Method method,
                                const std::string& request, std::chrono::milliseconds guard = kWaitGuard);

}  // namespace orbelin::testing
