// The terminal the program runs in: its descriptors and the frames drawn on it.
#pragma once

#include "platform/term/system_calls.hpp"
#include "platform/tui/terminal.hpp"

namespace orbelin::tui {

/// Where terminal control happens: the OS calls (a fake in tests), the input
/// descriptor (standard input; when it is not a terminal, keys come from the
/// controlling terminal) and the output descriptor.
struct TerminalIo {
  term::SystemCalls* os = &term::system_calls();
  int input_fd = 0;
  int output_fd = 1;
};

/// The taken-over terminal as the run loop gets it.
struct Screen {
  TerminalIo io;               ///< input_fd: the terminal keys are read from and raw mode is set on
  int resize_fd = -1;          ///< readable when a resize signal is pending
  toolkit::Terminal frames;    ///< the frame being drawn and the one on screen
};

}  // namespace orbelin::tui
