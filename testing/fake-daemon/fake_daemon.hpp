// A scriptable in-process server of the management service on a Unix socket, for tests.
#pragma once

#include <chrono>       // std::chrono::milliseconds
#include <cstddef>      // std::size_t
#include <expected>     // std::expected
#include <functional>   // std::function
#include <memory>       // std::unique_ptr
#include <optional>     // std::optional
#include <string>       // std::string
#include <string_view>  // std::string_view
#include <vector>       // std::vector

#include <google/protobuf/message_lite.h>  // google::protobuf::MessageLite
#include <grpcpp/support/status.h>         // grpc::Status, grpc::StatusCode

#include "testing/fake-daemon/method_table.hpp"

namespace orbelin::testing {

/// How long the wait helpers wait before giving up. A guard against a hanging test, not a
/// timing requirement: a healthy test never comes near it.
inline constexpr std::chrono::milliseconds kWaitGuard{30'000};

/// What a unary call answers.
struct Reply {
  grpc::Status status;               // OK, or the failure the call ends with
  std::optional<std::string> bytes;  // the reply message; none sends no message at all

  [[nodiscard]] static Reply message(std::string bytes) { return {grpc::Status::OK, std::move(bytes)}; }
  [[nodiscard]] static Reply message(const google::protobuf::MessageLite& m) {
    return message(m.SerializeAsString());
  }
  /// Status OK without a reply message.
  [[nodiscard]] static Reply no_message() { return {grpc::Status::OK, std::nullopt}; }
  [[nodiscard]] static Reply failure(grpc::StatusCode code, std::string text = {}) {
    return {grpc::Status(code, std::move(text)), std::nullopt};
  }
};

/// Computes a unary call's answer from its request bytes. Runs on the daemon's one call
/// thread without any lock of the daemon held, so it may call the daemon (push an event,
/// change a reply); it must not block, as every other call waits meanwhile (hold_calls
/// delays answers instead).
using ReplyHook = std::function<Reply(std::string_view request)>;

/// One request as the daemon received it.
struct RecordedRequest {
  std::string path;              // the gRPC method path
  std::optional<Method> method;  // none for a path this service does not have
  std::string bytes;             // the request message, as sent

  bool operator==(const RecordedRequest&) const = default;
};

/// What every new subscriber of a stream method receives first, before pushed items.
struct StreamScript {
  std::vector<std::string> items;
  std::optional<grpc::Status> end;  // none: the stream stays open after the items
};

struct FakeDaemonOptions {
  /// Route gRPC's and protobuf's log output away from stderr (capture_library_logs).
  bool capture_library_logs = true;
};

/// The management service on "unix:<path>", served from scripts the test controls.
///
/// Unary calls answer, in this order of precedence: a queued failure (fail_next), the
/// method's hook, the method's reply (by default an empty message). Stream calls answer a
/// queued failure, else the method's script, then items and ends pushed by the test.
/// Every request is recorded with its bytes. Scripts, queues and records survive stop and
/// restart. All members are safe to call from any thread, also while calls are running.
class FakeDaemon {
 public:
  explicit FakeDaemon(FakeDaemonOptions options = {});
  ~FakeDaemon();  // stops the server
  FakeDaemon(const FakeDaemon&) = delete;
  FakeDaemon& operator=(const FakeDaemon&) = delete;

  // --- lifecycle ---

  /// Listens on the Unix socket at `socket_path` (at most 107 bytes; an existing socket
  /// file there is replaced). Fails with a text when running already or when it cannot listen.
  [[nodiscard]] std::expected<void, std::string> start(const std::string& socket_path);

  /// Closes the listener and every connection; calls in flight end with CANCELLED, so
  /// clients see their connection lost. Returns once every call has ended. No-op when stopped.
  void stop();

  /// stop, then start on the path of the last start.
  [[nodiscard]] std::expected<void, std::string> restart();

  [[nodiscard]] bool running() const;
  /// The path of the last successful start; empty before one.
  [[nodiscard]] std::string socket_path() const;

  // --- unary scripting ---

  void set_reply(Method method, Reply reply);
  void set_reply(Method method, std::string bytes) { set_reply(method, Reply::message(std::move(bytes))); }
  void set_reply(Method method, const google::protobuf::MessageLite& m) { set_reply(method, Reply::message(m)); }

  /// A hook replaces the reply while set; an empty function removes it.
  void set_hook(Method method, ReplyHook hook);

  /// The next `count` calls of `method` fail with this status (queued after earlier
  /// fail_next entries). For a stream method the subscription fails at once.
  void fail_next(Method method, grpc::StatusCode code, std::string message = {}, std::size_t count = 1);

  /// While held, unary calls of `method` are recorded but not answered; release answers
  /// them in arrival order (a queued failure, the hook or the reply as of the release).
  void hold_calls(Method method);
  void release_calls(Method method);
  [[nodiscard]] std::size_t held_calls(Method method) const;
  [[nodiscard]] bool wait_for_held_calls(Method method, std::size_t count,
                                         std::chrono::milliseconds guard = kWaitGuard) const;

  // --- streams ---

  /// Replaces the standing script of a stream method. Defaults: GetSplitTunnelProcesses
  /// sends no item and ends with OK; EventsListen and LogListen send nothing and stay open.
  void set_stream_script(Method method, StreamScript script);

  /// Sends an item to every current subscriber of `method`; with none, it waits in the
  /// method's queue and goes to the next subscriber.
  void push_item(Method method, std::string bytes);
  void push_item(Method method, const google::protobuf::MessageLite& m) { push_item(method, m.SerializeAsString()); }

  /// Sends an item to the current subscribers of `method` only; with none it is dropped.
  /// Returns how many subscriptions it went to.
  std::size_t broadcast(Method method, std::string bytes);
  std::size_t broadcast(Method method, const google::protobuf::MessageLite& m) {
    return broadcast(method, m.SerializeAsString());
  }

  /// Ends every current subscription of `method` with `status`, after the items already
  /// sent to it; with none, the end waits in the queue and ends the next subscription.
  void end_streams(Method method, grpc::Status status = grpc::Status::OK);

  /// Subscriptions of `method` that are open (not ended, not cancelled).
  [[nodiscard]] std::size_t subscriber_count(Method method) const;
  /// Waits until at least `count` subscriptions of `method` are open; false when the guard expired.
  [[nodiscard]] bool wait_for_subscribers(Method method, std::size_t count,
                                          std::chrono::milliseconds guard = kWaitGuard) const;
  /// Waits until no subscription of `method` is open; false when the guard expired.
  [[nodiscard]] bool wait_for_no_subscribers(Method method, std::chrono::milliseconds guard = kWaitGuard) const;

  // --- records ---

  [[nodiscard]] std::vector<RecordedRequest> requests() const;
  /// The request bytes of one method, in arrival order.
  [[nodiscard]] std::vector<std::string> requests(Method method) const;
  [[nodiscard]] std::size_t request_count() const;
  [[nodiscard]] std::size_t request_count(Method method) const;
  /// Waits until at least `count` requests (of `method`) have been recorded; false when
  /// the guard expired.
  [[nodiscard]] bool wait_for_requests(std::size_t count, std::chrono::milliseconds guard = kWaitGuard) const;
  [[nodiscard]] bool wait_for_requests(Method method, std::size_t count,
                                       std::chrono::milliseconds guard = kWaitGuard) const;
  void clear_requests();

  /// The requests of `method` decoded as `M`; none when one of them does not decode.
  template <class M>
  [[nodiscard]] std::optional<std::vector<M>> requests_as(Method method) const {
    std::vector<M> decoded;
    for (const std::string& bytes : requests(method)) {
      if (!decoded.emplace_back().ParseFromString(bytes)) return std::nullopt;
    }
    return decoded;
  }


 private:
  struct Impl;
  friend class CallReactor;
  std::unique_ptr<Impl> impl_;
};

}  // namespace orbelin::testing
