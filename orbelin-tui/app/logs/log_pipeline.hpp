// Installs the program's logging once at start-up.
#pragma once

#include <optional>  // std::optional
#include <string>    // std::string

#include "orbelin-tui/integration/log_entry.hpp"
#include "platform/runtime/channel.hpp"

namespace orbelin::app {

/// Builds the program's filter from `log_level` (the --log-level text), else
/// the environment's filter variable, else "info" (see `build_log_filter`),
/// and installs a `LogCaptureLayer` over it, holding `log`, as the process-wide
/// sink. Also routes gRPC's and protobuf's own output into that sink, so their
/// events pass the same filter. Nothing is ever written to the terminal.
void install_log_pipeline(std::optional<std::string> log_level,
                          runtime::BoundedSender<integration::LogEntry> log);

}  // namespace orbelin::app
