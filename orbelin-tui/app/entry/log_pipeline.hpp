// Where the program's logging pipeline is installed.
#pragma once

#include <optional>  // std::optional
#include <string>    // std::string

#include "orbelin-tui/integration/log_entry.hpp"
#include "platform/runtime/channel.hpp"

namespace orbelin::app {

/// Installs the process-wide logging pipeline: the filter built from
/// `log_level` (else ORBELIN_LOG, else "info") with the library silencing
/// directives, feeding the capture layer that try-sends into `log_sender`.
/// Nothing is ever written to the terminal or a file. Called once, before any
/// thread exists.
void install_log_pipeline(std::optional<std::string> log_level,
                          runtime::BoundedSender<integration::LogEntry> log_sender);

}  // namespace orbelin::app
