/*
 * Describes transport failures. from_io wraps an IoError under a fixed text and exposes it as the
 * cause, while with_text carries only a message. debug shows the quoted text, plus the IoError's
 * debug text when one is present.
 */
#include "orbelin/management/transport_error.hpp"

#include <fmt/format.h>

#include "types/debug_text.hpp"

namespace orbelin::management {

TransportError TransportError::from_io(IoError io) {
  return TransportError{"transport error", std::move(io)};
}

TransportError TransportError::with_text(std::string text) {
  return TransportError{std::move(text), std::nullopt};
}

std::string TransportError::display() const { return text_; }

std::string TransportError::debug() const {
  if (io_) {
    return fmt::format("TransportError({}, {})", types::debug_quoted(text_), io_->debug());
  }
  return fmt::format("TransportError({})", types::debug_quoted(text_));
}

const ErrorLink* TransportError::cause() const { return io_ ? &*io_ : nullptr; }

}  // namespace orbelin::management
