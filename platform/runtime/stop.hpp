// Cooperative stopping of worker threads: a stoppable wait and a hook that
// runs when the stop is requested (for example to cancel a blocking call).
#pragma once

#include <chrono>      // std::chrono::steady_clock
#include <functional>  // std::function
#include <memory>      // std::shared_ptr, std::unique_ptr

namespace orbelin::runtime {

namespace detail {
struct StopState;
struct StopRegistration;
}  // namespace detail

/// A registration made by `StopToken::on_stop`. Destroying it unregisters the
/// callback; if the callback is running on another thread at that moment,
/// the destructor waits for it to return, so what the callback uses may be
/// destroyed right after.
class [[nodiscard]] StopCallback {
 public:
  StopCallback() noexcept;
  StopCallback(StopCallback&&) noexcept;
  StopCallback& operator=(StopCallback&&) noexcept;
  ~StopCallback();

 private:
  friend class StopToken;
  explicit StopCallback(std::unique_ptr<detail::StopRegistration> registration) noexcept;
  std::unique_ptr<detail::StopRegistration> registration_;
};

/// The observing side, handed to a worker. Cheap to copy. A default token
/// never stops.
class StopToken {
 public:
  StopToken() noexcept = default;

  [[nodiscard]] bool stop_requested() const noexcept;

  /// Sleeps for `timeout`, returning true as soon as a stop is requested (at
  /// once when it already was) and false when the time ran out.
  bool wait_for(std::chrono::steady_clock::duration timeout) const;

  /// Runs `callback` once when a stop is requested, on the thread that
  /// requests it; at once on this thread when the stop was already requested.
  /// The callback must not throw. A default token never calls it.
  [[nodiscard]] StopCallback on_stop(std::function<void()> callback) const;

 private:
  friend class StopSource;
  explicit StopToken(std::shared_ptr<detail::StopState> state) noexcept;
  std::shared_ptr<detail::StopState> state_;
};

/// The owning side: the thread that starts a worker keeps it and requests the
/// stop before joining. Copies share one stop state.
class StopSource {
 public:
  StopSource();

  [[nodiscard]] StopToken token() const noexcept;

  /// Requests the stop: wakes every `wait_for` and runs the registered
  /// callbacks on this thread. True for the call that made the request,
  /// false for later ones.
  bool request_stop();

  [[nodiscard]] bool stop_requested() const noexcept;

 private:
  std::shared_ptr<detail::StopState> state_;
};

}  // namespace orbelin::runtime
