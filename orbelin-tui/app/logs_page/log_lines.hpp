// Log entries as the styled rows of the Logs page: one row per entry.
#pragma once

#include <string>  // std::string
#include <vector>  // std::vector

#include "logging/logging.hpp"
#include "orbelin-tui/app/state/log_ring.hpp"
#include "orbelin-tui/integration/log_entry.hpp"
#include "platform/tui/style.hpp"
#include "platform/tui/text.hpp"

namespace orbelin::app {

/// The local wall-clock time of `time` as "HH:MM:SS.mmm".
[[nodiscard]] std::string format_log_time(const integration::LocalDateTime& time);

/// The colour of the program's own entries of `level`: TRACE dark grey, DEBUG
/// cyan, INFO green, WARN yellow, ERROR red.
[[nodiscard]] toolkit::Color log_level_color(logging::Level level) noexcept;

/// The one row `entry` shows as. The program's own entries read
/// "time LEVEL target: message" in their level's colour, their line breaks
/// left out. Daemon lines read "[daemon] " in magenta followed by the first
/// line of their text with its SGR styles; every other escape sequence and
/// control character is dropped, and their time is not shown.
[[nodiscard]] toolkit::Line log_entry_line(const integration::LogEntry& entry);

/// Appends one row per entry of `ring`, oldest first, to `lines`.
void log_entry_lines(const LogRing& ring, std::vector<toolkit::Line>& lines);

}  // namespace orbelin::app
