// The program's channels: bounded (with back-pressure) and unbounded, each
// with any number of senders and one receiver, safe across threads.
#pragma once

#include <algorithm>           // std::max
#include <chrono>              // std::chrono::steady_clock
#include <condition_variable>  // std::condition_variable
#include <cstddef>             // std::size_t
#include <deque>               // std::deque
#include <expected>            // std::expected, std::unexpected
#include <memory>              // std::shared_ptr
#include <mutex>               // std::mutex
#include <optional>            // std::optional
#include <utility>             // std::pair, std::move, std::exchange

#include "platform/runtime/deadline.hpp"
#include "platform/runtime/stop.hpp"
#include "platform/runtime/wake_up.hpp"

namespace orbelin::runtime {

/// Why `try_recv` (or `recv_for`) gave no item.
enum class TryRecvError {
  Empty,   ///< nothing queued yet, senders remain
  Closed,  ///< nothing queued and every sender is gone: no item will ever come
};

/// Why `try_send` did not queue its item.
enum class TrySendFailure {
  Full,    ///< the bounded channel holds its capacity
  Closed,  ///< the receiver is gone
};

/// A refused `try_send`: the reason and the item handed back.
template <typename T>
struct TrySendError {
  TrySendFailure reason;
  T item;
};

namespace detail {

template <typename T>
class ChannelState {
 public:
  enum class Push { Sent, Full, Closed };

  // capacity 0 means unbounded.
  ChannelState(std::size_t capacity, std::shared_ptr<WakeUp> wake)
      : capacity_(capacity), wake_(std::move(wake)) {}

  // Moves from `item` only when the result is Sent. A stop requested on
  // `stop` ends the wait for room (the result is then Full).
  Push push(T& item, bool wait_for_room, const StopToken* stop = nullptr) {
    StopCallback wake_on_stop;
    if (wait_for_room && stop != nullptr) {
      wake_on_stop = stop->on_stop([this] {
        // Under the lock, so the waiter cannot miss it between its test and its wait.
        { std::lock_guard lock(mutex_); }
        not_full_.notify_all();
      });
    }
    {
      std::unique_lock lock(mutex_);
      if (wait_for_room) {
        not_full_.wait(lock, [&] {
          return !receiver_alive_ || !full() || (stop != nullptr && stop->stop_requested());
        });
      }
      if (!receiver_alive_) return Push::Closed;
      if (full()) return Push::Full;
      queue_.push_back(std::move(item));
    }
    not_empty_.notify_one();
    if (wake_) wake_->notify();
    return Push::Sent;
  }

  std::expected<T, TryRecvError> pop(std::optional<std::chrono::steady_clock::time_point> deadline,
                                     bool wait) {
    std::unique_lock lock(mutex_);
    const auto ready = [&] { return !queue_.empty() || senders_ == 0; };
    if (wait) {
      if (deadline) {
        not_empty_.wait_until(lock, *deadline, ready);
      } else {
        not_empty_.wait(lock, ready);
      }
    }
    if (queue_.empty()) return std::unexpected(senders_ == 0 ? TryRecvError::Closed : TryRecvError::Empty);
    T item = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    if (capacity_ != 0) not_full_.notify_one();
    return item;
  }

  void add_sender() {
    std::lock_guard lock(mutex_);
    ++senders_;
  }

  void remove_sender() {
    bool last = false;
    {
      std::lock_guard lock(mutex_);
      last = --senders_ == 0;
    }
    if (!last) return;
    not_empty_.notify_all();
    // A poller learns of the close the same way it learns of an item.
    if (wake_) wake_->notify();
  }

  void close_receiver() {
    std::deque<T> dropped;
    {
      std::lock_guard lock(mutex_);
      receiver_alive_ = false;
      dropped.swap(queue_);
    }
    not_full_.notify_all();
    // `dropped` is destroyed here, outside the lock: an item may own a sender
    // of this very channel.
  }

 private:
  bool full() const { return capacity_ != 0 && queue_.size() >= capacity_; }

  const std::size_t capacity_;
  const std::shared_ptr<WakeUp> wake_;
  std::mutex mutex_;
  std::condition_variable not_empty_;
  std::condition_variable not_full_;
  std::deque<T> queue_;
  std::size_t senders_ = 1;
  bool receiver_alive_ = true;
};

// Counts itself among the channel's senders while it holds the state.
template <typename T>
class SenderHandle {
 public:
  explicit SenderHandle(std::shared_ptr<ChannelState<T>> state) : state_(std::move(state)) {}
  SenderHandle(const SenderHandle& other) : state_(other.state_) {
    if (state_) state_->add_sender();
  }
  SenderHandle(SenderHandle&& other) noexcept : state_(std::exchange(other.state_, nullptr)) {}
  SenderHandle& operator=(SenderHandle other) noexcept {
    std::swap(state_, other.state_);
    return *this;
  }
  ~SenderHandle() {
    if (state_) state_->remove_sender();
  }

  // Closed for a moved-from handle.
  typename ChannelState<T>::Push push(T& item, bool wait_for_room, const StopToken* stop = nullptr) const {
    if (!state_) return ChannelState<T>::Push::Closed;
    return state_->push(item, wait_for_room, stop);
  }

 private:
  std::shared_ptr<ChannelState<T>> state_;
};

}  // namespace detail

/// The one receiving side of a channel. Move-only. Destroying it closes the
/// channel: queued items are dropped, blocked senders wake up and every later
/// send hands its item back.
template <typename T>
class Receiver {
 public:
  explicit Receiver(std::shared_ptr<detail::ChannelState<T>> state) : state_(std::move(state)) {}
  Receiver(Receiver&& other) noexcept : state_(std::exchange(other.state_, nullptr)) {}
  Receiver& operator=(Receiver&& other) noexcept {
    if (this != &other) {
      close();
      state_ = std::exchange(other.state_, nullptr);
    }
    return *this;
  }
  Receiver(const Receiver&) = delete;
  Receiver& operator=(const Receiver&) = delete;
  ~Receiver() { close(); }

  /// The oldest queued item, without waiting. Items still queued are
  /// delivered after the last sender is gone; Closed comes only after them.
  [[nodiscard]] std::expected<T, TryRecvError> try_recv() { return pop(std::nullopt, false); }

  /// Waits for the oldest item; nullopt once the channel is empty and every
  /// sender is gone.
  [[nodiscard]] std::optional<T> recv() {
    auto item = pop(std::nullopt, true);
    if (!item) return std::nullopt;
    return std::move(*item);
  }

  /// Like `recv`, but gives up with Empty after `timeout`.
  [[nodiscard]] std::expected<T, TryRecvError> recv_for(std::chrono::steady_clock::duration timeout) {
    return pop(deadline_after(timeout), true);
  }

 private:
  std::expected<T, TryRecvError> pop(std::optional<std::chrono::steady_clock::time_point> deadline,
                                     bool wait) {
    if (!state_) return std::unexpected(TryRecvError::Closed);
    return state_->pop(deadline, wait);
  }

  void close() {
    if (state_) state_->close_receiver();
    state_.reset();
  }

  std::shared_ptr<detail::ChannelState<T>> state_;
};

/// A sending side of a bounded channel. Copy it for more producers; the
/// channel closes for the receiver when the last copy is gone.
template <typename T>
class BoundedSender {
 public:
  explicit BoundedSender(detail::SenderHandle<T> handle) : handle_(std::move(handle)) {}

  /// Queues the item, waiting while the channel is full. Hands the item back
  /// when the receiver is gone, also when it goes away during the wait.
  std::expected<void, T> send(T item) const {
    if (handle_.push(item, true) != detail::ChannelState<T>::Push::Sent) {
      return std::unexpected(std::move(item));
    }
    return {};
  }

  /// Like `send`, but a stop requested on `stop` also ends the wait for room
  /// and hands the item back, so a stopping worker never hangs on a full
  /// channel. Sends without waiting when there is room, stop or not.
  std::expected<void, T> send(T item, const StopToken& stop) const {
    if (handle_.push(item, true, &stop) != detail::ChannelState<T>::Push::Sent) {
      return std::unexpected(std::move(item));
    }
    return {};
  }

  /// Queues the item only if there is room now; otherwise hands it back with
  /// the reason (Closed wins over Full).
  std::expected<void, TrySendError<T>> try_send(T item) const {
    switch (handle_.push(item, false)) {
      case detail::ChannelState<T>::Push::Sent: return {};
      case detail::ChannelState<T>::Push::Full:
        return std::unexpected(TrySendError<T>{TrySendFailure::Full, std::move(item)});
      case detail::ChannelState<T>::Push::Closed: break;
    }
    return std::unexpected(TrySendError<T>{TrySendFailure::Closed, std::move(item)});
  }

 private:
  detail::SenderHandle<T> handle_;
};

/// A sending side of an unbounded channel. Copy it for more producers.
template <typename T>
class UnboundedSender {
 public:
  explicit UnboundedSender(detail::SenderHandle<T> handle) : handle_(std::move(handle)) {}

  /// Queues the item without waiting; hands it back when the receiver is gone.
  std::expected<void, T> send(T item) const {
    if (handle_.push(item, false) != detail::ChannelState<T>::Push::Sent) {
      return std::unexpected(std::move(item));
    }
    return {};
  }

 private:
  detail::SenderHandle<T> handle_;
};

/// A channel that holds at most `capacity` items (at least 1). Each
/// successful send, and the departure of the last sender, notifies `wake`
/// when one is given.
template <typename T>
[[nodiscard]] std::pair<BoundedSender<T>, Receiver<T>> bounded_channel(
    std::size_t capacity, std::shared_ptr<WakeUp> wake = nullptr) {
  auto state = std::make_shared<detail::ChannelState<T>>(std::max<std::size_t>(capacity, 1), std::move(wake));
  return {BoundedSender<T>(detail::SenderHandle<T>(state)), Receiver<T>(state)};
}

/// A channel without a bound; sends never wait. Notifies `wake` like
/// `bounded_channel`.
template <typename T>
[[nodiscard]] std::pair<UnboundedSender<T>, Receiver<T>> unbounded_channel(
    std::shared_ptr<WakeUp> wake = nullptr) {
  auto state = std::make_shared<detail::ChannelState<T>>(0, std::move(wake));
  return {UnboundedSender<T>(detail::SenderHandle<T>(state)), Receiver<T>(state)};
}

}  // namespace orbelin::runtime
