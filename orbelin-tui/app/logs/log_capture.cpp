#include "orbelin-tui/app/logs/log_capture.hpp"

#include <utility>  // std::move

namespace orbelin::app {

std::string capture_message(const logging::Event& event) {
  std::string message = event.message;
  for (const logging::Field& field : event.fields) {
    if (field.name == "message") message += field.value;
  }
  return message;
}

LogCaptureLayer::LogCaptureLayer(logging::Filter filter, runtime::BoundedSender<integration::LogEntry> log)
    : filter_(std::move(filter)), log_(std::move(log)) {}

bool LogCaptureLayer::enabled(logging::Level level, std::string_view target) const {
  return filter_.enabled(level, target);
}

void LogCaptureLayer::write(const logging::Event& event) {
  integration::LogEntry entry{integration::LogEntry::Tui{
      .level = event.level,
      .target = event.target,
      .message = capture_message(event),
      .time = integration::LocalDateTime::now(),
  }};
  // Full or closed: the event is lost. Waiting could block the logging
  // thread on the run loop, and reporting it would log from inside the sink.
  (void)log_.try_send(std::move(entry));
}

}  // namespace orbelin::app
