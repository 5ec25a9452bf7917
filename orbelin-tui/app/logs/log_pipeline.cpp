/*
 * Reads the filter variable, builds the filter with the option first, installs a capture layer
 * over it as the process-wide sink, and only then installs the library log bridges, so their
 * events meet the sink already in place.
 */
#include "orbelin-tui/app/logs/log_pipeline.hpp"

#include <memory>   // std::make_shared
#include <utility>  // std::move

#include "logging/logging.hpp"
#include "orbelin-tui/app/logs/log_capture.hpp"
#include "orbelin-tui/app/logs/log_filter.hpp"
#include "orbelin/management/library_logs.hpp"

namespace orbelin::app {

void install_log_pipeline(std::optional<std::string> log_level, runtime::BoundedSender<integration::LogEntry> log) {
  const std::optional<std::string> env_value = log_filter_env();
  logging::Filter filter = build_log_filter(log_level, env_value);
  logging::set_sink(std::make_shared<LogCaptureLayer>(std::move(filter), std::move(log)));
  management::install_library_log_bridges();
}

}  // namespace orbelin::app
