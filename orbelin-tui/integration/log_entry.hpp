// One line of the log page: an event of the program's own logging or a line
// of the daemon's log, with the local time it was taken.
#pragma once

#include <cstddef>  // std::size_t
#include <cstdint>  // std::int32_t, std::int64_t, std::uint32_t
#include <string>   // std::string
#include <variant>  // std::variant

#include "logging/logging.hpp"

namespace orbelin::integration {

/// An instant with the local UTC offset in force at it.
struct LocalDateTime {
  std::int64_t unix_seconds = 0;        ///< since 1970-01-01T00:00:00Z
  std::uint32_t nanosecond = 0;         ///< 0 to 999 999 999
  std::int32_t utc_offset_seconds = 0;  ///< east of UTC positive; 0 when the zone is unknown

  /// The current instant and offset. Never fails.
  [[nodiscard]] static LocalDateTime now() noexcept;

  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

struct LogEntry {
  /// An event of the program's own logging.
  struct Tui {
    logging::Level level = logging::Level::Info;
    std::string target;
    std::string message;
    LocalDateTime time;
    friend bool operator==(const Tui&, const Tui&) = default;
  };
  /// One line of the daemon's log stream, exactly as received, and when it arrived.
  struct Daemon {
    std::string text;
    LocalDateTime time;
    friend bool operator==(const Daemon&, const Daemon&) = default;
  };

  std::variant<Tui, Daemon> value;

  friend bool operator==(const LogEntry&, const LogEntry&) = default;
};

/// The room of the log channel.
inline constexpr std::size_t kLogChannelCapacity = 1024;

}  // namespace orbelin::integration
