#include "orbelin-tui/app/logs_page/log_lines.hpp"

#include <cstddef>      // std::size_t
#include <cstdint>      // std::int64_t
#include <string_view>  // std::string_view
#include <utility>      // std::move
#include <variant>      // std::get_if, std::get

#include <fmt/core.h>

#include "platform/ansi/ansi_text.hpp"

namespace orbelin::app {
namespace {

using toolkit::Color;
using toolkit::Line;
using toolkit::Span;

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::string_view kDaemonPrefix = "[daemon] ";

constexpr std::int64_t floor_mod(std::int64_t value, std::int64_t divisor) noexcept {
  const std::int64_t rest = value % divisor;
  return rest < 0 ? rest + divisor : rest;
}

// `text` on one row: every line feed goes, and a carriage return just before one goes with it.
std::string joined_on_one_row(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c != '\n') {
      out.push_back(c);
    } else if (!out.empty() && out.back() == '\r') {
      out.pop_back();
    }
  }
  return out;
}

Line tui_line(const integration::LogEntry::Tui& entry) {
  const std::string text = fmt::format("{} {:<5} {}: {}", format_log_time(entry.time),
                                       logging::level_name(entry.level), entry.target, entry.message);
  return Line(joined_on_one_row(text), toolkit::fg(log_level_color(entry.level)));
}

Line daemon_line(const integration::LogEntry::Daemon& entry) {
  std::string_view text = entry.text;
  while (!text.empty() && text.back() == '\n') text.remove_suffix(1);

  Line line(kDaemonPrefix, toolkit::fg(Color::magenta));
  // The converter never fails, so there is no raw fallback to take; of its
  // lines only the first is shown, keeping one row per entry.
  std::vector<Line> converted = ansi::to_lines(text);
  if (!converted.empty()) {
    Line& first = converted.front();
    for (Span& span : first.spans) {
      line.spans.push_back(Span{std::move(span.content), first.style.patch(span.style)});
    }
  }
  return line;
}

}  // namespace

std::string format_log_time(const integration::LocalDateTime& time) {
  // Each part reduced on its own first, so no sum can overflow.
  const std::int64_t seconds =
      floor_mod(floor_mod(time.unix_seconds, kSecondsPerDay) + floor_mod(time.utc_offset_seconds, kSecondsPerDay),
                kSecondsPerDay);
  const unsigned millis = time.nanosecond < 1'000'000'000u ? time.nanosecond / 1'000'000u : 999u;
  return fmt::format("{:02}:{:02}:{:02}.{:03}", seconds / 3600, seconds / 60 % 60, seconds % 60, millis);
}

Color log_level_color(logging::Level level) noexcept {
  switch (level) {
    case logging::Level::Trace: return Color::dark_grey;
    case logging::Level::Debug: return Color::cyan;
    case logging::Level::Info: return Color::green;
    case logging::Level::Warn: return Color::yellow;
    case logging::Level::Error: return Color::red;
  }
  return Color::red;
}

Line log_entry_line(const integration::LogEntry& entry) {
  if (const auto* own = std::get_if<integration::LogEntry::Tui>(&entry.value)) return tui_line(*own);
  return daemon_line(std::get<integration::LogEntry::Daemon>(entry.value));
}

void log_entry_lines(const LogRing& ring, std::vector<Line>& lines) {
  for (std::size_t i = 0; i < ring.size(); ++i) lines.push_back(log_entry_line(ring[i]));
}

}  // namespace orbelin::app
