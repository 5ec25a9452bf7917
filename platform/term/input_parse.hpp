// One decoding step of the input decoder (private to orbelin_term; used by its tests).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/term/event.hpp"

namespace orbelin::term::detail {

// A control sequence that has not ended within this many bytes is garbage: these bytes are
// dropped and decoding goes on after them.
inline constexpr std::size_t kMaxSequenceBytes = 64;

enum class StepKind {
  NeedMore,  // the bytes so far start a sequence that is not finished
  Drop,      // the first `length` bytes are invalid or unknown
  Emit,      // the first `length` bytes are `event`
};

struct Step {
  StepKind kind = StepKind::NeedMore;
  std::size_t length = 0;
  Event event{};
};

// Decodes the sequence at the start of `input` (not empty).
[[nodiscard]] Step parse_step(std::string_view input);

// Settles a sequence that stayed unfinished past the escape timeout: a lone ESC is Esc,
// ESC [ and ESC O are Alt+[ and Alt+O; none for anything else.
[[nodiscard]] std::optional<KeyEvent> settle(std::string_view unfinished);

}  // namespace orbelin::term::detail
