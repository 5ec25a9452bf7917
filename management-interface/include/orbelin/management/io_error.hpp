#pragma once

#include <optional>
#include <string>
#include <utility>

#include "orbelin/management/error_link.hpp"

namespace orbelin::management {

enum class IoErrorKind {
  Os,            // an errno value reported by the operating system
  InvalidInput,  // refused by our own checks before any system call
  Other,
};

// An input/output error: either an OS error number or a text of our own.
class IoError final : public ErrorLink {
 public:
  // From an errno value; displayed "{strerror} (os error {n})".
  [[nodiscard]] static IoError from_errno(int os_error);
  // A refusal of our own with its text (for example a socket path that is too long).
  [[nodiscard]] static IoError invalid_input(std::string text);
  [[nodiscard]] static IoError other(std::string text);

  [[nodiscard]] IoErrorKind kind() const { return kind_; }
  // The errno value when kind() is Os.
  [[nodiscard]] std::optional<int> raw_os_error() const;

  [[nodiscard]] std::string display() const override;
  // Os { code: 2, message: "..." } or Custom { kind: InvalidInput, error: "..." }.
  [[nodiscard]] std::string debug() const override;

  friend bool operator==(const IoError& a, const IoError& b) {
    return a.kind_ == b.kind_ && a.os_error_ == b.os_error_ && a.text_ == b.text_;
  }

 private:
  IoError(IoErrorKind kind, int os_error, std::string text)
      : kind_(kind), os_error_(os_error), text_(std::move(text)) {}
  IoErrorKind kind_;
  int os_error_;
  std::string text_;
};

}  // namespace orbelin::management
