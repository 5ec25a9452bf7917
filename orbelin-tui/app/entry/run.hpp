// Everything the program does between setting up logging and exiting.
#pragma once

#include <expected>  // std::expected

#include "orbelin-tui/app/entry/error_report.hpp"
#include "orbelin-tui/app/entry/screen.hpp"
#include "orbelin-tui/app/state/app.hpp"
#include "orbelin-tui/integration/log_entry.hpp"
#include "platform/runtime/channel.hpp"

namespace orbelin::tui {

/// The error when the daemon cannot be reached; its cause is the connect's error.
inline constexpr const char* kCannotConnectMessage =
    "Cannot connect to orbelin-daemon. Is the Orbelin daemon running?";

/// Connects to the daemon (failing with kCannotConnectMessage before the
/// terminal is touched), loads its state into `app`, checks its version,
/// starts the event and log listeners (`log_sender` goes to the latter), takes
/// over the terminal, runs the run loop until it returns, and gives the
/// terminal back: raw mode off, mouse capture and alternate screen off, cursor
/// shown. A failed restore is returned in place of the run loop's result. The
/// listeners are stopped and joined before this returns.
[[nodiscard]] std::expected<void, app::ProgramError> run(app::App& app,
                                                         runtime::BoundedSender<integration::LogEntry> log_sender,
                                                         runtime::Receiver<integration::LogEntry> log_receiver,
                                                         TerminalIo io = {});

}  // namespace orbelin::tui
