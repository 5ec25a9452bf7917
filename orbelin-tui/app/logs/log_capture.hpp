// The capture layer: the program's own log events, filtered, into the log
// channel as log page entries.
#pragma once

#include <string>  // std::string

#include "logging/filter.hpp"
#include "logging/logging.hpp"
#include "orbelin-tui/integration/log_entry.hpp"
#include "platform/runtime/channel.hpp"

namespace orbelin::app {

/// The text a log page entry shows for an event: its message, followed by the
/// value of any field named "message". Every other field is left out.
[[nodiscard]] std::string capture_message(const logging::Event& event);

/// A sink that keeps the events `filter` enables and try-sends each as a
/// `LogEntry::Tui` (level, target, message, local time of capture) into the
/// log channel. It never waits: an event that finds the channel full or
/// closed is dropped silently. Safe from any thread at once; it logs nothing
/// itself.
class LogCaptureLayer final : public logging::Sink {
 public:
  LogCaptureLayer(logging::Filter filter, runtime::BoundedSender<integration::LogEntry> log);

  [[nodiscard]] bool enabled(logging::Level level, std::string_view target) const override;
  void write(const logging::Event& event) override;

 private:
  const logging::Filter filter_;
  const runtime::BoundedSender<integration::LogEntry> log_;
};

}  // namespace orbelin::app
