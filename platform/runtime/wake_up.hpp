// A descriptor that a run loop can poll to learn that work arrived elsewhere.
#pragma once

#include <atomic>        // std::atomic
#include <expected>      // std::expected
#include <memory>        // std::shared_ptr
#include <system_error>  // std::error_code

namespace orbelin::runtime {

/// An eventfd that becomes readable on `notify` and stays readable until
/// `drain`. Shared by the run loop (which polls it) and any number of
/// notifiers on any thread.
///
/// Protocol for the poller: when `fd` is readable, call `drain` first and then
/// look at every source; an item sent before a notify is then always seen.
class WakeUp {
 public:
  /// Creates the eventfd (non-blocking, close-on-exec); fails with the OS
  /// error (for example when the process is out of descriptors).
  [[nodiscard]] static std::expected<std::shared_ptr<WakeUp>, std::error_code> create();

  ~WakeUp();
  WakeUp(const WakeUp&) = delete;
  WakeUp& operator=(const WakeUp&) = delete;

  /// The descriptor to poll for readability (POLLIN). Owned by this object.
  [[nodiscard]] int fd() const noexcept { return fd_; }

  /// Makes `fd` readable. Costs no system call when it already is signalled
  /// and not yet drained.
  void notify() noexcept;

  /// Makes `fd` unreadable again, consuming every notification so far.
  void drain() noexcept;

 private:
  explicit WakeUp(int fd) noexcept : fd_(fd) {}

  int fd_;
  std::atomic<bool> signalled_{false};
};

}  // namespace orbelin::runtime
