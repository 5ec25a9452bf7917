// The start-up steps between connecting and taking over the terminal.
#pragma once

#include <optional>     // std::optional
#include <string>       // std::string
#include <string_view>  // std::string_view

#include "orbelin-tui/app/state/app.hpp"
#include "orbelin-tui/integration/rpc.hpp"

namespace orbelin::app {

/// The log target of the start-up events.
inline constexpr std::string_view kStartupLogTarget = "orbelin_tui::tui";

/// Loads the daemon's state into `app` as operation 14: Running while it
/// loads, then Succeeded, or Failed with one WARN and no notification; what
/// loaded before the failing call stays.
void run_initial_resync(App& app, integration::RpcClient& client);

/// Logs whether the daemon's version text equals CLIENT_VERSION once both are
/// trimmed of surrounding Unicode white space (a WARN when they differ or the
/// daemon's version is unknown). Only logs.
void check_daemon_version(const std::optional<std::string>& daemon_version);

}  // namespace orbelin::app
