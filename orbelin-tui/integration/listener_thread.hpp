// The thread of one listener. Its handle owns it: destroying the handle stops
// the thread and joins it, so no listener outlives its owner.
#pragma once

#include <chrono>      // std::chrono::steady_clock
#include <functional>  // std::move_only_function
#include <memory>      // std::shared_ptr
#include <thread>      // std::thread

#include "platform/runtime/stop.hpp"

namespace orbelin::integration {

class ListenerThread {
 public:
  /// A handle without a thread.
  ListenerThread() = default;

  /// Runs `body` on a new thread with the handle's stop token. The body must
  /// return soon after a stop is requested.
  explicit ListenerThread(std::move_only_function<void(runtime::StopToken)> body);

  ListenerThread(ListenerThread&&) noexcept = default;
  /// Stops and joins the thread held so far, then takes over `other`'s.
  ListenerThread& operator=(ListenerThread&& other) noexcept;
  ListenerThread(const ListenerThread&) = delete;
  ListenerThread& operator=(const ListenerThread&) = delete;

  /// Stops and joins.
  ~ListenerThread();

  /// Asks the thread to end: a call to the daemon (a stream read or any other
  /// call of the listener), a back-off wait or a wait for room in a channel
  /// ends at once, whatever the daemon does. Does not wait for the thread.
  void request_stop();

  /// Waits until the thread has ended, without asking it to. No-op without a thread.
  void join();

  /// Waits at most `timeout` for the thread to end by itself; true when it has.
  [[nodiscard]] bool wait_until_finished(std::chrono::steady_clock::duration timeout) const;

 private:
  struct Finished;

  runtime::StopSource stop_;
  std::shared_ptr<Finished> finished_;
  std::thread thread_;
};

}  // namespace orbelin::integration
