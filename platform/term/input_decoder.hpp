// Incremental decoder from terminal input bytes to key and mouse events.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/term/event.hpp"

namespace orbelin::term {

// Decodes keys (UTF-8 characters, control keys, CSI and SS3 sequences with modifiers) and mouse
// reports (SGR 1006, urxvt 1015 and X10). Bytes may be split anywhere between calls; an
// unfinished sequence waits for more bytes. Invalid bytes and unknown sequences are dropped.
// Reads no clock: the caller reports the time that passed without input through advance().
class InputDecoder {
 public:
  // How long a lone ESC waits for the rest of a sequence before it counts as the Esc key.
  static constexpr std::chrono::milliseconds kDefaultEscapeTimeout{50};

  explicit InputDecoder(std::chrono::nanoseconds escape_timeout = kDefaultEscapeTimeout);

  // Decodes `bytes`, appending each completed event to `out` in order. Restarts the escape timer.
  void feed(std::string_view bytes, std::vector<Event>& out);

  // Counts `elapsed` time without input. Once the escape timeout has passed since the last byte,
  // the unfinished sequence is settled: a lone ESC becomes Esc, ESC [ and ESC O become Alt+[
  // and Alt+O, anything else is dropped.
  void advance(std::chrono::nanoseconds elapsed, std::vector<Event>& out);

  // Time until advance() would settle the unfinished sequence; none when nothing waits.
  [[nodiscard]] std::optional<std::chrono::nanoseconds> time_to_settle() const;

  // Bytes of an unfinished sequence are waiting.
  [[nodiscard]] bool pending() const { return !pending_.empty(); }

 private:
  std::string pending_;
  std::chrono::nanoseconds idle_{0};
  std::chrono::nanoseconds escape_timeout_;
};

}  // namespace orbelin::term
