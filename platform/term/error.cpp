/*
 * Turns a TermError into one line of text: message() picks a fixed phrase for the failed step,
 * then appends a colon and the system's text for the stored errno value.
 */
#include "platform/term/error.hpp"

#include <system_error>

#include "platform/term/terminal_device.hpp"

namespace orbelin::term {

std::string TermError::message() const {
  std::string what;
  switch (op) {
    case TermOp::OpenTerminal:
      what = std::string("cannot open the terminal ") + kControllingTerminalPath;
      break;
    case TermOp::EnterRawMode:
      what = "cannot switch the terminal to raw mode";
      break;
    case TermOp::RestoreMode:
      what = "cannot restore the terminal mode";
      break;
    case TermOp::Write:
      what = "cannot write to the terminal";
      break;
    case TermOp::QuerySize:
      what = "cannot query the terminal size";
      break;
    case TermOp::WatchSize:
      what = "cannot watch the terminal size";
      break;
    case TermOp::Read:
      what = "cannot read from the terminal";
      break;
    case TermOp::Wait:
      what = "cannot wait for terminal input";
      break;
  }
  // The errno value goes through std::system_category, so the text after the colon is the
  // platform's own description for that number.
  return what + ": " + std::error_code(code, std::system_category()).message();
}

}  // namespace orbelin::term
