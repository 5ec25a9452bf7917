#include "orbelin-tui/app/entry/log_pipeline.hpp"

namespace orbelin::app {

// Until the filter and the capture layer are in place, no sink is installed:
// every event is dropped, and nothing reaches the terminal.
void install_log_pipeline(std::optional<std::string> /*log_level*/,
                          runtime::BoundedSender<integration::LogEntry> /*log_sender*/) {}

}  // namespace orbelin::app
