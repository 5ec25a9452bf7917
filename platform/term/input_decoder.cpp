/*
 * Runs the byte parser from input_parse.hpp over a buffer of unconsumed bytes and keeps an idle
 * timer that saturates at the timeout. feed() appends bytes and parses as far as it can. advance()
 * adds idle time and, on reaching the timeout, settles whatever is left. time_to_settle() reports
 * the remaining time.
 */
#include "platform/term/input_decoder.hpp"

#include <algorithm>
#include <cassert>

#include "input_parse.hpp"

namespace orbelin::term {

// A negative timeout is clamped to zero, so any advance() with bytes pending settles them at once.
InputDecoder::InputDecoder(std::chrono::nanoseconds escape_timeout)
    : escape_timeout_(std::max(escape_timeout, std::chrono::nanoseconds{0})) {}

void InputDecoder::feed(std::string_view bytes, std::vector<Event>& out) {
  if (bytes.empty()) return;
  idle_ = std::chrono::nanoseconds{0};
  pending_.append(bytes);
  std::size_t pos = 0;
  while (pos < pending_.size()) {
    const detail::Step step = detail::parse_step(std::string_view(pending_).substr(pos));
    // NeedMore keeps the unfinished tail in pending_ for the next feed; Drop consumes bytes
    // without emitting.
    if (step.kind == detail::StepKind::NeedMore) break;
    assert(step.length > 0);
    if (step.kind == detail::StepKind::Emit) out.push_back(step.event);
    pos += step.length;
  }
  pending_.erase(0, pos);
}

void InputDecoder::advance(std::chrono::nanoseconds elapsed, std::vector<Event>& out) {
  if (pending_.empty()) return;
  // idle_ never exceeds the timeout, so the sum cannot overflow.
  if (elapsed.count() > 0) {
    // Saturates at the timeout: with 50 ms timeout, 30 ms idle and 25 ms elapsed, 25 >= 20 so
    // idle_ becomes exactly 50 ms. Zero or negative elapsed time is ignored.
    idle_ = elapsed >= escape_timeout_ - idle_ ? escape_timeout_ : idle_ + elapsed;
  }
  if (idle_ < escape_timeout_) return;
  if (const std::optional<KeyEvent> k = detail::settle(pending_)) out.push_back(*k);
  pending_.clear();
  idle_ = std::chrono::nanoseconds{0};
}

std::optional<std::chrono::nanoseconds> InputDecoder::time_to_settle() const {
  if (pending_.empty()) return std::nullopt;
  return escape_timeout_ - idle_;
}

}  // namespace orbelin::term
