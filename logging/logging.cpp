#include "logging/logging.hpp"

#include <mutex>    // std::mutex, std::lock_guard
#include <utility>  // std::move

namespace orbelin::logging {
namespace {

// The one process-wide sink. A logging facade is process-wide by nature; a
// logger copies the pointer under the lock and keeps that sink alive until
// its write returns, so set_sink may race with loggers.
struct SinkSlot {
  std::mutex mutex;
  std::shared_ptr<Sink> sink;
};

SinkSlot& slot() {
  static SinkSlot instance;
  return instance;
}

std::shared_ptr<Sink> current_sink() {
  auto& s = slot();
  std::lock_guard lock(s.mutex);
  return s.sink;
}

}  // namespace

std::string_view level_name(Level level) noexcept {
  switch (level) {
    case Level::Trace: return "TRACE";
    case Level::Debug: return "DEBUG";
    case Level::Info: return "INFO";
    case Level::Warn: return "WARN";
    case Level::Error: return "ERROR";
  }
  return "UNKNOWN";
}

std::shared_ptr<Sink> set_sink(std::shared_ptr<Sink> sink) {
  auto& s = slot();
  std::lock_guard lock(s.mutex);
  s.sink.swap(sink);
  return sink;
}

bool enabled(Level level, std::string_view target) {
  const auto sink = current_sink();
  if (!sink) return false;
  try {
    return sink->enabled(level, target);
  } catch (...) {
    return false;
  }
}

void log(Level level, std::string_view target, std::string message, std::vector<Field> fields) {
  const auto sink = current_sink();
  if (!sink) return;
  try {
    if (!sink->enabled(level, target)) return;
    sink->write(Event{level, std::string(target), std::move(message), std::move(fields)});
  } catch (...) {
    // Logging must never fail the caller; the event is lost.
  }
}

void trace(std::string_view target, std::string message, std::vector<Field> fields) {
  log(Level::Trace, target, std::move(message), std::move(fields));
}
void debug(std::string_view target, std::string message, std::vector<Field> fields) {
  log(Level::Debug, target, std::move(message), std::move(fields));
}
void info(std::string_view target, std::string message, std::vector<Field> fields) {
  log(Level::Info, target, std::move(message), std::move(fields));
}
void warn(std::string_view target, std::string message, std::vector<Field> fields) {
  log(Level::Warn, target, std::move(message), std::move(fields));
}
void error(std::string_view target, std::string message, std::vector<Field> fields) {
  log(Level::Error, target, std::move(message), std::move(fields));
}

}  // namespace orbelin::logging
