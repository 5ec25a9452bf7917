/*
 * Runs an async generic gRPC server whose single thread drains one completion queue and routes
 * each completion, by the Tag it carries, to the ServerCall it belongs to. Each call counts its
 * pending operations under its own mutex, and the server counts its live calls under another. A
 * call is deleted only after gRPC's done notice, the finish completion and every read and write
 * have arrived. The destructor waits for the call count to reach zero before it shuts the queue
 * down.
 */
#include "testing/fake-daemon/generic_server.hpp"

#include <chrono>   // std::chrono::system_clock
#include <utility>  // std::move

#include <grpcpp/security/server_credentials.h>  // grpc::InsecureServerCredentials
#include <grpcpp/server_builder.h>               // grpc::ServerBuilder

namespace orbelin::testing {

// --- ServerCall ---

ServerCall::ServerCall(GenericServer& server) : server_(server) {}

// The count goes up before the operation starts, even when another thread starts it, so
// completed() can never see zero while a read is still queued.
void ServerCall::start_read(grpc::ByteBuffer* buffer) {
  {
    std::lock_guard lock(mutex_);
    ++ops_in_flight_;
  }
  stream_.Read(buffer, &read_tag_);
}

void ServerCall::start_write(const grpc::ByteBuffer& buffer) {
  {
    std::lock_guard lock(mutex_);
    ++ops_in_flight_;
  }
  stream_.Write(buffer, &write_tag_);
}

void ServerCall::finish(const grpc::Status& status) {
  {
    std::lock_guard lock(mutex_);
    ++ops_in_flight_;
  }
  stream_.Finish(status, &finish_tag_);
}

// gRPC can deliver the done notice, the finish and the last read or write in any order, so true
// comes back only once all three have arrived. Example: done_ is already set and Finish arrives
// with ops_in_flight_ at 1; the count drops to 0 and the result is true.
bool ServerCall::completed(Step step, bool ok) {
  switch (step) {
    // run() handles Accept itself and never passes it here.
    case Step::Accept:
      break;
    case Step::Read:
    case Step::Write: {
      {
        std::lock_guard lock(mutex_);
        --ops_in_flight_;
      }
      if (step == Step::Read) {
        // The handler runs outside the lock, so it may start the next read or write from this
        // callback without deadlocking on mutex_.
        handler_->on_read_done(ok);
      } else {
        handler_->on_write_done(ok);
      }
      break;
    }
    case Step::Finish: {
      std::lock_guard lock(mutex_);
      --ops_in_flight_;
      finished_ = true;
      break;
    }
    case Step::Done:
      {
        std::lock_guard lock(mutex_);
        done_ = true;
      }
      // Only a cancelled call gets on_cancel; a call that ended normally does not.
      if (context_.IsCancelled()) handler_->on_cancel();
      break;
  }
  // Once finished nobody starts another operation, so this cannot change under us.
  std::lock_guard lock(mutex_);
  return done_ && finished_ && ops_in_flight_ == 0;
}

// --- GenericServer ---

GenericServer::GenericServer(NewCall new_call) : new_call_(std::move(new_call)) {}

std::expected<std::unique_ptr<GenericServer>, std::string> GenericServer::start(const std::string& address,
                                                                                NewCall new_call) {
  // The constructor is private, which is why new is used here.
  std::unique_ptr<GenericServer> server(new GenericServer(std::move(new_call)));
  grpc::ServerBuilder builder;
  int bound = 0;
  builder.AddListeningPort(address, grpc::InsecureServerCredentials(), &bound);
  builder.RegisterAsyncGenericService(&server->service_);
  server->queue_ = builder.AddCompletionQueue();
  server->server_ = builder.BuildAndStart();
  // On this path the unique_ptr's destructor still runs; with no thread started, it drains queue_
  // itself.
  if (!server->server_ || bound == 0) return std::unexpected("cannot listen on " + address);
  // The first request is posted before the thread starts, so calls_ is 1 for this pending accept.
  server->accept_next();
  server->thread_ = std::thread(&GenericServer::run, server.get());
  return server;
}

GenericServer::~GenericServer() {
  if (server_) {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    // A deadline of now cancels every call in flight at once instead of waiting for
    // streams that never end by themselves.
    server_->Shutdown(std::chrono::system_clock::now());
    std::unique_lock lock(mutex_);
    // The queue thread is still running here. Each call it releases, including the pending accept
    // that completes with ok false, lowers calls_ and wakes this wait.
    released_.wait(lock, [this] { return calls_ == 0; });
  }
  // Nothing can start an operation any more; let the queue run dry.
  queue_->Shutdown();
  if (thread_.joinable()) {
    thread_.join();
  } else {
    // Start failed before the thread was launched, so the queue is drained here, because a
    // completion queue must be emptied after Shutdown before it is destroyed.
    void* tag = nullptr;
    bool ok = false;
    while (queue_->Next(&tag, &ok)) {
    }
  }
}

// The call is counted before its accept is posted, so the destructor also waits for a call that is
// never accepted.
void GenericServer::accept_next() {
  auto* call = new ServerCall(*this);
  {
    std::lock_guard lock(mutex_);
    ++calls_;
  }
  // The done notice has to be registered before the call is requested.
  call->context_.AsyncNotifyWhenDone(&call->done_tag_);
  service_.RequestCall(&call->context_, &call->stream_, queue_.get(), queue_.get(), &call->accept_tag_);
}

void GenericServer::run() {
  void* raw = nullptr;
  bool ok = false;
  while (queue_->Next(&raw, &ok)) {
    // Every tag posted to queue_ is one of a ServerCall's Tag members, so the cast recovers both
    // the call and the step.
    const auto* tag = static_cast<const ServerCall::Tag*>(raw);
    ServerCall* call = tag->call;
    if (tag->step == ServerCall::Step::Accept) {
      if (!ok) {  // the server is stopping
        release(call);
        continue;
      }
      bool stopping = false;
      {
        std::lock_guard lock(mutex_);
        stopping = stopping_;
      }
      // The next accept is posted before the handler is made. Once stopping, none is posted, so
      // calls_ can fall to zero.
      if (!stopping) accept_next();
      call->handler_ = new_call_(*call);
      continue;
    }
    if (call->completed(tag->step, ok)) {
      // on_done runs before the delete, so the handler may delete itself while the call still
      // exists.
      call->handler_->on_done();
      release(call);
    }
  }
}

void GenericServer::release(ServerCall* call) {
  delete call;
  // The notify happens under the lock, so the destructor cannot return and destroy released_ while
  // this thread still uses it.
  std::lock_guard lock(mutex_);
  --calls_;
  released_.notify_all();
}

}  // namespace orbelin::testing
