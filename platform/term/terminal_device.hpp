// The terminal that keys come from and raw mode is set on: standard input when it is a
// terminal, otherwise the process's controlling terminal, opened for the session.
#pragma once

#include <expected>

#include "platform/term/error.hpp"
#include "platform/term/system_calls.hpp"

namespace orbelin::term {

// The controlling terminal's device, opened when standard input is not a terminal.
inline constexpr const char* kControllingTerminalPath = "/dev/tty";

// Owns the descriptor when it opened the device; closes it on destruction.
class TerminalDevice {
 public:
  // `stdin_fd` when it is a terminal, else kControllingTerminalPath opened. Fails with
  // TermOp::OpenTerminal when there is no controlling terminal (for example under setsid).
  [[nodiscard]] static std::expected<TerminalDevice, TermError> open(SystemCalls& os, int stdin_fd);

  TerminalDevice(TerminalDevice&& other) noexcept;
  TerminalDevice& operator=(TerminalDevice&&) = delete;
  TerminalDevice(const TerminalDevice&) = delete;
  TerminalDevice& operator=(const TerminalDevice&) = delete;
  ~TerminalDevice();

  [[nodiscard]] int fd() const { return fd_; }

 private:
  TerminalDevice(SystemCalls& os, int fd, bool owned) : os_(&os), fd_(fd), owned_(owned) {}

  SystemCalls* os_;
  int fd_;
  bool owned_;
};

}  // namespace orbelin::term
