// The run loop: one pass draws the frame, repairs the focus and handles one
// item from the five sources, until the user quits or the input ends.
#pragma once

#include <expected>    // std::expected
#include <functional>  // std::function
#include <optional>    // std::optional
#include <string>      // std::string

#include "orbelin-tui/app/actions/dialog.hpp"
#include "orbelin-tui/app/focus/focus_grid.hpp"
#include "orbelin-tui/app/input/input_handler.hpp"
#include "orbelin-tui/app/run_loop/daemon_updates.hpp"
#include "orbelin-tui/app/run_loop/tick.hpp"
#include "orbelin-tui/app/state/app.hpp"
#include "orbelin-tui/integration/daemon_update.hpp"
#include "orbelin-tui/integration/log_entry.hpp"
#include "platform/runtime/channel.hpp"
#include "platform/term/error.hpp"
#include "platform/term/system_calls.hpp"
#include "platform/tui/buffer.hpp"
#include "platform/tui/terminal.hpp"

namespace orbelin::app {

/// Draws the whole frame of `app` (and the open modal and dialog) into
/// `buffer`, registering every focusable item in `grid`, which starts empty.
using FrameDrawer = std::function<void(App& app, const tui::ModalSlot& modal, const Dialog& dialog,
                                       toolkit::Buffer& buffer, FocusGrid& grid)>;

/// What the loop calls but does not own. Every member may be left unset.
struct LoopServices {
  /// Unset: the frames stay blank.
  FrameDrawer draw;
  /// Points the globe camera at the current selection; may start a flight.
  std::function<void(App&)> update_camera;
  UpdateServices updates;
  InputHooks input;
};

/// The taken-over terminal: where input is read, where frames are written.
struct LoopTerminal {
  term::SystemCalls* os = nullptr;
  int input_fd = 0;
  int output_fd = 1;
  int resize_fd = -1;                   ///< the resize signal's descriptor; negative: none
  toolkit::Terminal* frames = nullptr;  ///< sized to the terminal
};

/// Runs passes until `quit` is found set at the top of one (nothing more is
/// drawn) or the terminal's input ends; both are success. Fails when a frame
/// cannot be written or waiting on the terminal fails. `updates` is null when
/// the event listener did not start; `notifications` is the App's receiver.
/// Waits on `app.wake` when it is set.
[[nodiscard]] std::expected<void, term::TermError> run_passes(LoopTerminal terminal, App& app,
                                                              const LoopServices& services,
                                                              runtime::Receiver<integration::DaemonUpdate>* updates,
                                                              runtime::Receiver<integration::LogEntry>& logs,
                                                              runtime::Receiver<std::string> notifications);

}  // namespace orbelin::app
