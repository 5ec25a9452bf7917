/*
 * Builds the text printed for a ProgramError: the message, then its causes, plain when there is
 * one and numbered from 0 when there are several. Each cause's continuation lines are indented to
 * line up under its first.
 */
#include "orbelin-tui/app/entry/error_report.hpp"

#include <string_view>  // std::string_view
#include <utility>      // std::move

#include <fmt/format.h>

namespace orbelin::app {
namespace {

// Appends `text` with `first` before its first line and `indent` before every further one.
void append_indented(std::string& out, std::string_view text, std::string_view first, std::string_view indent) {
  out += first;
  for (const char c : text) {
    out += c;
    // The indent goes after every newline, so a cause ending in a newline leaves a trailing indent
    // before the final line break.
    if (c == '\n') out += indent;
  }
  out += '\n';
}

}  // namespace

ProgramError ProgramError::caused_by(std::string message, const management::ErrorLink& cause) {
  return ProgramError{std::move(message), management::error_chain(cause)};
}

std::string format_error_report(const ProgramError& error) {
  std::string out = "Error: " + error.message + "\n";
  if (error.causes.empty()) return out;
  out += "\nCaused by:\n";
  if (error.causes.size() == 1) {
    append_indented(out, error.causes.front(), "    ", "    ");
    return out;
  }
  for (std::size_t number = 0; number < error.causes.size(); ++number) {
    // {:>5} right-aligns the number in five columns, so 0 gives "    0: " and 10 gives "   10: ".
    // Both are seven wide, matching the seven-space continuation indent.
    append_indented(out, error.causes[number], fmt::format("{:>5}: ", number), "       ");
  }
  return out;
}

}  // namespace orbelin::app
