#include "orbelin-tui/app/run_loop/loop_sources.hpp"

#include <algorithm>  // std::min
#include <utility>    // std::move
#include <vector>     // std::vector

#include "platform/term/resize_signal.hpp"
#include "platform/term/size.hpp"

namespace orbelin::app {
namespace {

/// The oldest item of `receiver`; a closed channel resets `receiver`.
template <typename T, typename Slot>
std::optional<T> take_from(Slot& receiver) {
  if (!receiver) return std::nullopt;
  auto item = receiver->try_recv();
  if (item) return std::move(*item);
  if (item.error() == runtime::TryRecvError::Closed) receiver = nullptr;
  return std::nullopt;
}

}  // namespace

LoopSources::LoopSources(SourceSetup setup)
    : setup_(std::move(setup)),
      input_(*setup_.os, setup_.input_fd),
      tick_(setup_.start) {}

std::optional<LoopItem> LoopSources::take_ready(bool with_tick) {
  const LoopClock::time_point now = setup_.clock();
  std::vector<term::Event> decoded;
  if (input_ready_ && !input_ended_) {
    input_ready_ = false;
    const std::expected<bool, term::TermError> more = input_.read(now, decoded);
    if (more && !*more) input_ended_ = true;
  }
  input_.settle(now, decoded);
  if (resize_ready_) {
    resize_ready_ = false;
    // Every signal is an event, also when the size is back to the last one seen: the
    // terminal may have dropped cells while it was smaller.
    if (term::drain_resize_signal(*setup_.os, setup_.resize_fd)) {
      if (const auto size = term::query_size(*setup_.os, setup_.size_fd)) {
        decoded.emplace_back(term::ResizeEvent{.columns = size->columns, .rows = size->rows});
      }
    }
  }
  events_.insert(events_.end(), decoded.begin(), decoded.end());

  if (!events_.empty()) {
    term::Event event = events_.front();
    events_.pop_front();
    return event;
  }
  if (input_ended_) return InputEnded{};
  if (auto update = take_from<integration::DaemonUpdate>(setup_.updates)) return std::move(*update);
  if (auto entry = take_from<integration::LogEntry>(setup_.logs)) return std::move(*entry);
  if (setup_.notifications) {
    auto text = setup_.notifications->try_recv();
    if (text) return Notification{std::move(*text)};
    if (text.error() == runtime::TryRecvError::Closed) setup_.notifications.reset();
  }
  if (with_tick && tick_.due(now)) {
    tick_.take(now);
    return Tick{};
  }
  return std::nullopt;
}

std::optional<std::chrono::milliseconds> LoopSources::wait_limit(bool with_tick) const {
  const LoopClock::time_point now = setup_.clock();
  std::optional<std::chrono::milliseconds> limit = input_.settle_timeout(now);
  if (with_tick) {
    const auto until_tick =
        std::max(std::chrono::ceil<std::chrono::milliseconds>(tick_.deadline() - now), std::chrono::milliseconds{0});
    limit = limit ? std::min(*limit, until_tick) : until_tick;
  }
  return limit;
}

std::expected<LoopItem, term::TermError> LoopSources::next(bool with_tick) {
  // Look without waiting first, so that terminal input already queued in the
  // kernel goes before items waiting in the channels.
  std::optional<std::chrono::milliseconds> limit{0};
  for (;;) {
    if (events_.empty() && !input_ended_) {
      const term::WaitFds fds{
          .input = setup_.input_fd, .wake = setup_.wake ? setup_.wake->fd() : -1, .resize = setup_.resize_fd};
      const auto ready = term::wait_for_input(*setup_.os, fds, limit);
      if (!ready) return std::unexpected(ready.error());
      // Drained before the channels are looked at, so no item sent before a
      // notification can be missed.
      if (ready->wake) setup_.wake->drain();
      input_ready_ = ready->input;
      resize_ready_ = resize_ready_ || ready->resize;
    }
    if (std::optional<LoopItem> item = take_ready(with_tick)) return std::move(*item);
    limit = wait_limit(with_tick);
  }
}

}  // namespace orbelin::app
