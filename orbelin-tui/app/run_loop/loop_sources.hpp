// The five sources the run loop waits on, served in a fixed priority:
// terminal input, daemon updates, log entries, notification texts, the tick.
#pragma once

#include <deque>     // std::deque
#include <expected>  // std::expected
#include <functional>  // std::function
#include <memory>    // std::shared_ptr
#include <optional>  // std::optional
#include <string>    // std::string
#include <variant>   // std::variant

#include "orbelin-tui/app/run_loop/tick.hpp"
#include "orbelin-tui/integration/daemon_update.hpp"
#include "orbelin-tui/integration/log_entry.hpp"
#include "platform/runtime/channel.hpp"
#include "platform/runtime/wake_up.hpp"
#include "platform/term/error.hpp"
#include "platform/term/event.hpp"
#include "platform/term/input_stream.hpp"
#include "platform/term/system_calls.hpp"

namespace orbelin::app {

struct Notification {
  std::string text;
};
struct Tick {};
/// The terminal's input has ended: the loop ends.
struct InputEnded {};

using LoopItem =
    std::variant<term::Event, integration::DaemonUpdate, integration::LogEntry, Notification, Tick, InputEnded>;

/// Where the sources come from. The channels' senders notify `wake`; the
/// receivers not owned here must outlive the sources.
struct SourceSetup {
  term::SystemCalls* os = nullptr;
  int input_fd = 0;
  int size_fd = 1;     ///< the descriptor whose size is watched
  int resize_fd = -1;  ///< readable when a resize signal is pending; negative: none
  std::shared_ptr<runtime::WakeUp> wake;                        ///< may be null
  runtime::Receiver<integration::DaemonUpdate>* updates = nullptr;  ///< null: no event listener
  runtime::Receiver<integration::LogEntry>* logs = nullptr;
  std::optional<runtime::Receiver<std::string>> notifications;
  LoopClock::time_point start = LoopClock::now();  ///< the first tick is due then
  /// Where the sources read the time (ticks, escape settling); tests hold it still.
  std::function<LoopClock::time_point()> clock = [] { return LoopClock::now(); };
};

class LoopSources {
 public:
  explicit LoopSources(SourceSetup setup);

  /// The first ready item in priority order, one per call; waits (poll on
  /// the terminal, the wake-up and the resize signal) while none is, without a
  /// time limit unless the tick takes part (only when `with_tick`) or an
  /// escape sequence waits to be settled. The size is looked at only after a
  /// resize signal, and each signal gives one resize event of the size then,
  /// changed or not. A closed channel is dropped and never
  /// looked at again. Fails only when the wait itself fails; a read error of
  /// the terminal is dropped.
  [[nodiscard]] std::expected<LoopItem, term::TermError> next(bool with_tick);

 private:
  /// Reads and settles what the terminal has, then looks at the sources in
  /// order without waiting.
  [[nodiscard]] std::optional<LoopItem> take_ready(bool with_tick);
  [[nodiscard]] std::optional<std::chrono::milliseconds> wait_limit(bool with_tick) const;

  SourceSetup setup_;
  term::InputStream input_;
  TickTimer tick_;
  std::deque<term::Event> events_;  // decoded, not yet served
  bool input_ready_ = false;        // the last wait saw the terminal readable
  bool resize_ready_ = false;       // the last wait saw a resize signal
  bool input_ended_ = false;
};

}  // namespace orbelin::app
