/*
 * Shares a stop request between one `StopSource` and its tokens through a `StopState`. The state
 * holds a flag under a mutex, with a condition variable for timed waits, and a standard stop
 * source that runs the registered callbacks. `request_stop` sets the flag and wakes waiters before
 * it runs the callbacks, and the callbacks run outside the mutex. A token without state never
 * reports a stop.
 */
#include "platform/runtime/stop.hpp"

#include "platform/runtime/deadline.hpp"

#include <condition_variable>  // std::condition_variable
#include <mutex>               // std::mutex
#include <stop_token>          // std::stop_source, std::stop_callback
#include <thread>              // std::this_thread
#include <utility>             // std::move

namespace orbelin::runtime {

namespace detail {

struct StopState {
  std::mutex mutex;
  std::condition_variable stopped_changed;
  bool stopped = false;
  // The standard stop source runs and unregisters the callbacks with the
  // guarantees StopCallback documents.
  std::stop_source callbacks;
};

// The standard stop callback can be neither copied nor moved, so it lives behind a `unique_ptr` to
// let `StopCallback` move. Destroying it unregisters the callback.
struct StopRegistration {
  StopRegistration(std::stop_token token, std::function<void()> callback)
      : registration(std::move(token), std::move(callback)) {}
  std::stop_callback<std::function<void()>> registration;
};

}  // namespace detail

StopCallback::StopCallback() noexcept = default;
StopCallback::StopCallback(std::unique_ptr<detail::StopRegistration> registration) noexcept
    : registration_(std::move(registration)) {}
StopCallback::StopCallback(StopCallback&&) noexcept = default;
StopCallback& StopCallback::operator=(StopCallback&&) noexcept = default;
StopCallback::~StopCallback() = default;

StopToken::StopToken(std::shared_ptr<detail::StopState> state) noexcept : state_(std::move(state)) {}

bool StopToken::stop_requested() const noexcept {
  if (!state_) return false;
  std::lock_guard lock(state_->mutex);
  return state_->stopped;
}

// The deadline is taken first so both branches end at the same time. Without state this only
// sleeps. Otherwise the result is the flag when the wait ends: true for a stop seen before the
// deadline.
bool StopToken::wait_for(std::chrono::steady_clock::duration timeout) const {
  const auto deadline = deadline_after(timeout);
  if (!state_) {
    std::this_thread::sleep_until(deadline);
    return false;
  }
  std::unique_lock lock(state_->mutex);
  return state_->stopped_changed.wait_until(lock, deadline, [&] { return state_->stopped; });
}

StopCallback StopToken::on_stop(std::function<void()> callback) const {
  // An empty function or a stateless token registers nothing and returns an empty callback.
  if (!state_ || !callback) return StopCallback();
  return StopCallback(
      std::make_unique<detail::StopRegistration>(state_->callbacks.get_token(), std::move(callback)));
}

StopSource::StopSource() : state_(std::make_shared<detail::StopState>()) {}

StopToken StopSource::token() const noexcept { return StopToken(state_); }

bool StopSource::request_stop() {
  {
    std::lock_guard lock(state_->mutex);
    // Only the first request flips the flag and runs the callbacks; later calls return false.
    if (state_->stopped) return false;
    state_->stopped = true;
  }
  state_->stopped_changed.notify_all();
  state_->callbacks.request_stop();
  return true;
}

bool StopSource::stop_requested() const noexcept {
  std::lock_guard lock(state_->mutex);
  return state_->stopped;
}

}  // namespace orbelin::runtime
