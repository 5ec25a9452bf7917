// The program after its command line was read.
#pragma once

#include <expected>  // std::expected
#include <optional>  // std::optional
#include <string>    // std::string

#include "orbelin-tui/app/entry/cli.hpp"
#include "orbelin-tui/app/entry/error_report.hpp"

namespace orbelin::app {

/// Creates the log channel, installs the logging pipeline, creates the App and
/// runs the program (tui::run) on the calling thread; its error, if any, is
/// what the program prints before exiting with status 1. Export the socket
/// path (export_socket_path) and choose gRPC's polling before calling;
/// `replaced_polling` is the value that choice replaced, logged as a warning.
[[nodiscard]] std::expected<void, ProgramError> async_main(const Cli& cli,
                                                           const std::optional<std::string>& replaced_polling);

}  // namespace orbelin::app
