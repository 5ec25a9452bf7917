// The error that ends the program, and how it is printed to standard error.
#pragma once

#include <string>  // std::string
#include <vector>  // std::vector

#include "orbelin/management/error_link.hpp"

namespace orbelin::app {

/// What went wrong, with the display texts of its causes, outermost first.
struct ProgramError {
  std::string message;
  std::vector<std::string> causes;

  /// `message` caused by `cause` and, after it, the causes of `cause`.
  [[nodiscard]] static ProgramError caused_by(std::string message, const management::ErrorLink& cause);

  friend bool operator==(const ProgramError&, const ProgramError&) = default;
};

/// "Error: {message}" and a line break; with causes, a blank line, "Caused
/// by:" and each cause on its own line indented by four spaces; with two or
/// more, each cause instead starts with its number (from 0) right-aligned in
/// five columns and ": ", its continuation lines indented by seven spaces.
[[nodiscard]] std::string format_error_report(const ProgramError& error);

}  // namespace orbelin::app
