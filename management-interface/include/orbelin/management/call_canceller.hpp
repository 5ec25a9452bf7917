#pragma once

#include <memory>

namespace orbelin::management {

namespace detail {
struct CallRegistry;
}  // namespace detail

// Ends the calls of one ManagementClient from another thread, for an owner
// that must not wait on a daemon that stops answering. Cheap to copy; a copy
// may outlive the client.
class CallCanceller {
 public:
  explicit CallCanceller(std::shared_ptr<detail::CallRegistry> registry) noexcept;

  // Every call of the client in flight ends at once with status Cancelled,
  // and so does every later one, without reaching the daemon. Safe from any
  // thread, any number of times.
  void cancel() const;

 private:
  std::shared_ptr<detail::CallRegistry> registry_;
};

}  // namespace orbelin::management
