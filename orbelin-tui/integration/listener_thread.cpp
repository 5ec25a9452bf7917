/*
 * Runs a listener body on its own thread with the handle's stop token; once the body returns, the
 * thread marks a shared Finished record done and wakes its waiters, so wait_until_finished can see
 * the end without joining.
 */
#include "orbelin-tui/integration/listener_thread.hpp"

#include <condition_variable>  // std::condition_variable
#include <mutex>               // std::mutex
#include <utility>             // std::move, std::swap

#include "platform/runtime/deadline.hpp"

namespace orbelin::integration {

// Shared with the thread, so the thread can still mark it done after the handle is moved.
struct ListenerThread::Finished {
  std::mutex mutex;
  std::condition_variable changed;
  bool done = false;
};

ListenerThread::ListenerThread(std::move_only_function<void(runtime::StopToken)> body)
    : finished_(std::make_shared<Finished>()) {
  thread_ =
      std::thread([body = std::move(body), token = stop_.token(), finished = finished_]() mutable {
        body(token);
        {
          std::lock_guard lock(finished->mutex);
          finished->done = true;
        }
        finished->changed.notify_all();
      });
}

ListenerThread& ListenerThread::operator=(ListenerThread&& other) noexcept {
  if (this != &other) {
    // The old handle's destructor stops and joins the held thread before its fields are replaced.
    ListenerThread old(std::move(*this));
    stop_ = other.stop_;
    finished_ = std::move(other.finished_);
    thread_ = std::move(other.thread_);
  }
  return *this;
}

ListenerThread::~ListenerThread() {
  request_stop();
  join();
}

void ListenerThread::request_stop() {
  if (thread_.joinable()) stop_.request_stop();
}

void ListenerThread::join() {
  if (thread_.joinable()) thread_.join();
}

bool ListenerThread::wait_until_finished(std::chrono::steady_clock::duration timeout) const {
  // A handle without a thread has no Finished, so it counts as finished.
  if (!finished_) return true;
  std::unique_lock lock(finished_->mutex);
  return finished_->changed.wait_until(lock, runtime::deadline_after(timeout),
                                       [&] { return finished_->done; });
}

}  // namespace orbelin::integration
