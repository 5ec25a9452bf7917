// The run loop: everything between taking over the terminal and giving it back.
#pragma once

#include <expected>  // std::expected

#include "orbelin-tui/app/entry/error_report.hpp"
#include "orbelin-tui/app/entry/screen.hpp"
#include "orbelin-tui/app/state/app.hpp"
#include "orbelin-tui/integration/daemon_update.hpp"
#include "orbelin-tui/integration/log_entry.hpp"
#include "orbelin-tui/integration/rpc.hpp"
#include "platform/runtime/channel.hpp"

namespace orbelin::tui {

/// STAND-IN for the run loop: takes the notification receiver out of `app`,
/// draws nothing and handles nothing but the terminal's input, returning when
/// "q" is pressed or the input ends. It ignores `client`, `updates` (null when
/// the event listener did not start) and `log_receiver`. Fails when waiting
/// on or reading the terminal fails.
[[nodiscard]] std::expected<void, app::ProgramError> run_loop(Screen& screen, app::App& app,
                                                              integration::RpcClient& client,
                                                              runtime::Receiver<integration::DaemonUpdate>* updates,
                                                              runtime::Receiver<integration::LogEntry>& log_receiver);

}  // namespace orbelin::tui
