#pragma once

#include <string>
#include <vector>

namespace orbelin::management {

// One link of an error chain: its own display text, its debug form, and the
// error that caused it. Errors that carry a cause hand it out through cause();
// the chain ends at the first link without one.
class ErrorLink {
 public:
  virtual ~ErrorLink() = default;

  // The error's own text, without the texts of its causes.
  [[nodiscard]] virtual std::string display() const = 0;
  // Type or variant name with its payload; for logs and diagnostics only.
  [[nodiscard]] virtual std::string debug() const = 0;
  // The next link, or nullptr. Valid while this error is neither moved nor destroyed.
  [[nodiscard]] virtual const ErrorLink* cause() const { return nullptr; }

 protected:
  ErrorLink() = default;
  ErrorLink(const ErrorLink&) = default;
  ErrorLink(ErrorLink&&) = default;
  ErrorLink& operator=(const ErrorLink&) = default;
  ErrorLink& operator=(ErrorLink&&) = default;
};

// The display texts of `error` and of each of its causes, outermost first.
[[nodiscard]] std::vector<std::string> error_chain(const ErrorLink& error);

}  // namespace orbelin::management
