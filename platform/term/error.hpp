// Failures of terminal control: which step failed and the OS error number.
#pragma once

#include <cstdint>
#include <string>

namespace orbelin::term {

enum class TermOp : std::uint8_t {
  OpenTerminal,
  EnterRawMode,
  RestoreMode,
  Write,
  QuerySize,
  WatchSize,
  Read,
  Wait
};

struct TermError {
  TermOp op = TermOp::Write;
  int code = 0;  // errno value

  // For example "cannot switch the terminal to raw mode: Inappropriate ioctl for device".
  [[nodiscard]] std::string message() const;

  friend bool operator==(const TermError&, const TermError&) = default;
};

}  // namespace orbelin::term
