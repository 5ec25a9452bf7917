// Terminal input for a run loop that waits with poll(2) on the terminal, a wake-up descriptor
// and the resize signal's descriptor.
#pragma once

#include <chrono>
#include <expected>
#include <optional>
#include <vector>

#include "platform/term/error.hpp"
#include "platform/term/event.hpp"
#include "platform/term/input_decoder.hpp"
#include "platform/term/system_calls.hpp"

namespace orbelin::term {

using Clock = std::chrono::steady_clock;

struct Readiness {
  bool input = false;
  bool wake = false;
  bool resize = false;

  friend constexpr bool operator==(const Readiness&, const Readiness&) = default;
};

// The descriptors of one wait; a negative one is not watched.
struct WaitFds {
  int input = 0;
  int wake = -1;
  int resize = -1;
};

// Waits until one of `fds` is readable, or `timeout` passes (none: no limit). An interrupted
// wait reports nothing ready. A hang-up or error on the input counts as readable, so that the
// next read reports the end of input.
[[nodiscard]] std::expected<Readiness, TermError> wait_for_input(
    SystemCalls& os, WaitFds fds, std::optional<std::chrono::milliseconds> timeout);

// Reads the terminal and decodes what arrives.
class InputStream {
 public:
  explicit InputStream(
      SystemCalls& os, int fd,
      std::chrono::nanoseconds escape_timeout = InputDecoder::kDefaultEscapeTimeout);

  // One read (call it when the wait reported input); appends the decoded events. Returns false
  // once the input has ended: end of file, or EIO after the terminal went away.
  [[nodiscard]] std::expected<bool, TermError> read(Clock::time_point now, std::vector<Event>& out);

  // Settles a sequence left unfinished for the escape timeout: a lone ESC becomes Esc.
  void settle(Clock::time_point now, std::vector<Event>& out);

  // The longest the next wait may sleep for settle() to be on time (rounded up to whole
  // milliseconds); none while no sequence is unfinished.
  [[nodiscard]] std::optional<std::chrono::milliseconds> settle_timeout(
      Clock::time_point now) const;

 private:
  SystemCalls* os_;
  int fd_;
  InputDecoder decoder_;
  Clock::time_point last_advance_{};
};

}  // namespace orbelin::term
