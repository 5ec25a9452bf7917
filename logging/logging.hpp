// The program's structured logging facade: events with a level, a module-path
// target, a message and named fields, handed to one pluggable sink.
//
// Nothing here prints: without a sink every event is dropped. Subsystems log
// through these functions without knowing who collects the events.
//
// Secrets are never logged: account numbers, private keys, passwords and
// tokens must not appear in a message or a field value. Callers are
// responsible for this; the facade passes text through unchanged.
#pragma once

#include <cstdint>      // std::uint8_t
#include <memory>       // std::shared_ptr
#include <string>       // std::string
#include <string_view>  // std::string_view
#include <vector>       // std::vector

namespace orbelin::logging {

/// Severity, from the most verbose to the most severe.
enum class Level : std::uint8_t { Trace, Debug, Info, Warn, Error };

/// Upper-case name of a level: "TRACE", "DEBUG", "INFO", "WARN", "ERROR".
[[nodiscard]] std::string_view level_name(Level level) noexcept;

/// One named value attached to an event.
struct Field {
  std::string name;
  std::string value;

  friend bool operator==(const Field&, const Field&) = default;
};

/// One log event. `target` is a `::`-separated module path such as
/// "orbelin_tui::integration::tolerant".
struct Event {
  Level level = Level::Info;
  std::string target;
  std::string message;
  std::vector<Field> fields;

  friend bool operator==(const Event&, const Event&) = default;
};

/// Receiver of events. Both functions may be called from any thread at once.
/// A sink must not log from inside either function.
class Sink {
 public:
  virtual ~Sink() = default;
  /// Whether events of this level and target would be kept; callers use it to
  /// skip building costly messages.
  [[nodiscard]] virtual bool enabled(Level level, std::string_view target) const = 0;
  /// Takes one event that passed `enabled`.
  virtual void write(const Event& event) = 0;
};

/// Installs the process-wide sink (nullptr removes it) and returns the one it
/// replaces. Thread-safe; an event being logged at the same time goes to the
/// old or the new sink.
std::shared_ptr<Sink> set_sink(std::shared_ptr<Sink> sink);

/// Whether an event of this level and target would reach the sink; false
/// without a sink.
[[nodiscard]] bool enabled(Level level, std::string_view target);

/// Hands an event to the sink when it is enabled there; otherwise drops it.
/// Never throws: a failure inside the sink drops the event.
void log(Level level, std::string_view target, std::string message, std::vector<Field> fields = {});

void trace(std::string_view target, std::string message, std::vector<Field> fields = {});
void debug(std::string_view target, std::string message, std::vector<Field> fields = {});
void info(std::string_view target, std::string message, std::vector<Field> fields = {});
void warn(std::string_view target, std::string message, std::vector<Field> fields = {});
void error(std::string_view target, std::string message, std::vector<Field> fields = {});

}  // namespace orbelin::logging
