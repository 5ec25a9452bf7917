/*
 * Builds and prints IoError values, which carry either an OS error number (kind Os) or a text
 * (kind InvalidInput or Other). display() gives the system message with its number, or the text
 * alone. debug() gives a structured form with its strings quoted.
 */
#include "orbelin/management/io_error.hpp"

#include <system_error>

#include <fmt/format.h>

#include "types/debug_text.hpp"

namespace orbelin::management {

namespace {

std::string os_message(int os_error) {
  // Thread-safe, unlike strerror.
  return std::system_category().message(os_error);
}

std::string_view kind_name(IoErrorKind kind) {
  switch (kind) {
    case IoErrorKind::Os: return "Os";
    case IoErrorKind::InvalidInput: return "InvalidInput";
    case IoErrorKind::Other: return "Other";
  }
  // Reached only for a value outside the enum's named members.
  return "Other";
}

}  // namespace

// The text stays empty for OS errors; the message is looked up from the number each time one is
// printed.
IoError IoError::from_errno(int os_error) { return IoError{IoErrorKind::Os, os_error, {}}; }

IoError IoError::invalid_input(std::string text) {
  return IoError{IoErrorKind::InvalidInput, 0, std::move(text)};
}

IoError IoError::other(std::string text) { return IoError{IoErrorKind::Other, 0, std::move(text)}; }

// Only Os errors report a number. Other kinds give nullopt even though their stored number is 0.
std::optional<int> IoError::raw_os_error() const {
  if (kind_ == IoErrorKind::Os) {
    return os_error_;
  }
  return std::nullopt;
}

std::string IoError::display() const {
  if (kind_ == IoErrorKind::Os) {
    // Error number 2, for example, prints as the system's message for 2 followed by " (os error
    // 2)".
    return fmt::format("{} (os error {})", os_message(os_error_), os_error_);
  }
  return text_;
}

std::string IoError::debug() const {
  if (kind_ == IoErrorKind::Os) {
    return fmt::format("Os {{ code: {}, message: {} }}", os_error_,
                       types::debug_quoted(os_message(os_error_)));
  }
  return fmt::format("Custom {{ kind: {}, error: {} }}", kind_name(kind_), types::debug_quoted(text_));
}

}  // namespace orbelin::management
