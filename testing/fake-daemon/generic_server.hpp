// A gRPC server for calls of any method, driven by one completion-queue thread.
//
// The library's callback server hands every step of a call between several of its
// own threads; draining one queue ourselves answers a call in a fraction of the
// time, which keeps the daemon out of the way of the client's figures.
#pragma once

#include <condition_variable>  // std::condition_variable
#include <cstddef>             // std::size_t
#include <expected>            // std::expected
#include <functional>          // std::function
#include <memory>              // std::unique_ptr
#include <mutex>               // std::mutex
#include <string>              // std::string
#include <thread>              // std::thread

#include <grpcpp/generic/async_generic_service.h>  // grpc::AsyncGenericService
#include <grpcpp/server.h>                         // grpc::Server
#include <grpcpp/support/byte_buffer.h>            // grpc::ByteBuffer
#include <grpcpp/support/status.h>                 // grpc::Status

namespace orbelin::testing {

/// What a call is told. Every callback runs on the server's queue thread; on_done comes
/// last, once gRPC is finished with the call, and the handler may delete itself there.
class CallHandler {
 public:
  virtual ~CallHandler() = default;
  virtual void on_read_done(bool ok) = 0;
  virtual void on_write_done(bool ok) = 0;
  /// The client went away or the server is stopping; the handler must still finish.
  virtual void on_cancel() = 0;
  virtual void on_done() = 0;
};

class GenericServer;

/// One accepted call. At most one read and one write at a time, and a write never
/// overlaps finish; these may be started from any thread.
class ServerCall {
 public:
  ServerCall(const ServerCall&) = delete;
  ServerCall& operator=(const ServerCall&) = delete;

  /// The full method path, e.g. "/package.Service/Method".
  const std::string& method() const { return context_.method(); }

  void start_read(grpc::ByteBuffer* buffer);
  void start_write(const grpc::ByteBuffer& buffer);
  void finish(const grpc::Status& status);

 private:
  friend class GenericServer;
  enum class Step { Accept, Read, Write, Finish, Done };
  struct Tag {
    ServerCall* call;
    Step step;
  };

  explicit ServerCall(GenericServer& server);
  // Returns true when the call is over and may be deleted.
  bool completed(Step step, bool ok);

  GenericServer& server_;
  grpc::GenericServerContext context_;
  grpc::GenericServerAsyncReaderWriter stream_{&context_};
  CallHandler* handler_ = nullptr;

  Tag accept_tag_{this, Step::Accept};
  Tag read_tag_{this, Step::Read};
  Tag write_tag_{this, Step::Write};
  Tag finish_tag_{this, Step::Finish};
  Tag done_tag_{this, Step::Done};

  std::mutex mutex_;
  std::size_t ops_in_flight_ = 0;  // reads, writes and the finish not yet completed
  bool finished_ = false;          // the finish has completed
  bool done_ = false;              // gRPC has said the call is over
};

class GenericServer {
 public:
  /// Makes the handler of a newly accepted call; runs on the queue thread.
  using NewCall = std::function<CallHandler*(ServerCall&)>;

  /// Listens on `address` (e.g. "unix:/path"), or says why it cannot.
  static std::expected<std::unique_ptr<GenericServer>, std::string> start(const std::string& address,
                                                                          NewCall new_call);
  /// Cancels the calls in flight, waits until each has finished, then stops.
  ~GenericServer();

  GenericServer(const GenericServer&) = delete;
  GenericServer& operator=(const GenericServer&) = delete;

 private:
  friend class ServerCall;
  explicit GenericServer(NewCall new_call);
  void accept_next();
  void run();
  void release(ServerCall* call);

  NewCall new_call_;
  grpc::AsyncGenericService service_;
  std::unique_ptr<grpc::ServerCompletionQueue> queue_;
  std::unique_ptr<grpc::Server> server_;
  std::thread thread_;

  std::mutex mutex_;
  std::condition_variable released_;
  std::size_t calls_ = 0;  // calls (and the one waiting to be accepted) not yet deleted
  bool stopping_ = false;
};

}  // namespace orbelin::testing
