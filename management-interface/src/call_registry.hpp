// The calls of one client that are in flight, so that another thread can
// cancel them (see CallCanceller).
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include <grpcpp/client_context.h>

namespace orbelin::management::detail {

struct CallRegistry {
  std::mutex mutex;
  std::vector<grpc::ClientContext*> in_flight;
  bool cancelled = false;
};

// Keeps one call in its client's registry for as long as it lives. Made
// before the call starts: a call registered after the cancel is cancelled as
// it starts, so it never goes out.
class CallRegistration {
 public:
  CallRegistration(std::shared_ptr<CallRegistry> registry, grpc::ClientContext& context);
  CallRegistration(const CallRegistration&) = delete;
  CallRegistration& operator=(const CallRegistration&) = delete;
  // Returns only once a cancel running on another thread is done with the
  // context, so the context may be destroyed right after.
  ~CallRegistration();

 private:
  std::shared_ptr<CallRegistry> registry_;
  grpc::ClientContext* context_ = nullptr;
};

}  // namespace orbelin::management::detail
