/*
 * Tests how log entries become screen lines: `format_log_time` for the timestamp, `log_entry_line`
 * for a single entry and `log_entry_lines` for a whole ring. The `own` and `daemon` helpers build
 * the two entry kinds, both at one fixed time. An own entry becomes one span coloured by its
 * level, holding the time, a five-wide level, the target and the message, with line breaks cut
 * out. A daemon entry keeps only its first line after a magenta prefix, with SGR colours turned
 * into styles and other controls dropped.
 */
#include "orbelin-tui/app/logs_page/log_lines.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace orbelin::app {
namespace {

using integration::LocalDateTime;
using integration::LogEntry;
using logging::Level;
using toolkit::Color;
using toolkit::Line;
using toolkit::Modifier;
using toolkit::Span;
using toolkit::Style;

// 14:03:07.512 UTC on 2024-05-05.
constexpr LocalDateTime kAfternoon{.unix_seconds = 1714867200 + 14 * 3600 + 3 * 60 + 7,
                                   .nanosecond = 512'345'678,
                                   .utc_offset_seconds = 0};

// Builds an entry from the program's own logging. The time defaults to kAfternoon, so every
// expected own line starts with 14:03:07.512.
LogEntry own(Level level, std::string target, std::string message, LocalDateTime time = kAfternoon) {
  return LogEntry{LogEntry::Tui{level, std::move(target), std::move(message), time}};
}
// Daemon entries are stamped with kAfternoon too, yet their expected lines below contain no time
// at all.
LogEntry daemon(std::string text) { return LogEntry{LogEntry::Daemon{std::move(text), kAfternoon}}; }

// The expected lines compare this first span in full, style included, so both the text and the
// magenta must match.
const Span kPrefix{"[daemon] ", toolkit::fg(Color::magenta)};

struct TimeCase {
  std::string name;
  LocalDateTime time;
  std::string text;
};

class LogTime : public ::testing::TestWithParam<TimeCase> {};

// The expected text is the wall-clock time of the instant shifted by utc_offset_seconds, taken
// within one day as HH:MM:SS.mmm.
TEST_P(LogTime, ReadsAsLocalWallClock) { EXPECT_EQ(format_log_time(GetParam().time), GetParam().text); }

// These feed the cases whose instant plus offset lies beyond the int64 range; each still expects
// an ordinary time of day.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// Worked cases: 23:30 UTC plus 3600 s gives 24:30, shown as 00:30:00.000. Instant -1 s with 250 ms
// falls on the previous day at 23:59:59.250. A nanosecond of 1'500'000'000 shows .999, so it stays
// inside its second instead of carrying into the seconds.
INSTANTIATE_TEST_SUITE_P(
    All, LogTime,
    ::testing::Values(TimeCase{"Epoch", {0, 0, 0}, "00:00:00.000"},
                      TimeCase{"MillisecondsAreCutNotRounded", kAfternoon, "14:03:07.512"},
                      TimeCase{"LastNanosecondOfASecond", {59, 999'999'999, 0}, "00:00:59.999"},
                      TimeCase{"OffsetEastCrossesMidnight", {23 * 3600 + 30 * 60, 0, 3600}, "00:30:00.000"},
                      TimeCase{"OffsetWestCrossesMidnight", {30 * 60, 0, -3600}, "23:30:00.000"},
                      TimeCase{"BeforeTheEpoch", {-1, 250'000'000, 0}, "23:59:59.250"},
                      TimeCase{"HalfHourZone", {0, 0, 5 * 3600 + 30 * 60}, "05:30:00.000"},
                      // No sum of instant and offset may overflow.
                      TimeCase{"LatestInstantWithOffset", {kMax, 0, 14 * 3600}, "05:30:07.000"},
                      TimeCase{"EarliestInstantWithOffset", {kMin, 0, -12 * 3600}, "20:29:52.000"},
                      TimeCase{"NanosecondOutOfRange", {0, 1'500'000'000, 0}, "00:00:00.999"}),
    [](const auto& test) { return test.param.name; });

// `padded` is the level name as it appears in the line, filled to five columns, so INFO and WARN
// carry a trailing space.
struct LevelCase {
  Level level;
  std::string padded;
  Color color;
};

// The colour sits on the Line's style rather than on a span, so the whole row takes it. It must
// equal what log_level_color returns for the same level.
TEST(OwnEntryLine, EachLevelIsPaddedToFiveAndColoursTheWholeLine) {
  const std::vector<LevelCase> cases = {{Level::Trace, "TRACE", Color::dark_grey},
                                        {Level::Debug, "DEBUG", Color::cyan},
                                        {Level::Info, "INFO ", Color::green},
                                        {Level::Warn, "WARN ", Color::yellow},
                                        {Level::Error, "ERROR", Color::red}};
  for (const LevelCase& c : cases) {
    EXPECT_EQ(log_entry_line(own(c.level, "orbelin_tui::app", "Connected")),
              Line("14:03:07.512 " + c.padded + " orbelin_tui::app: Connected", toolkit::fg(c.color)))
        << c.padded;
    EXPECT_EQ(log_level_color(c.level), c.color);
  }
}

// Trace of "a\r\r\nb": the "\r\n" pair is removed, which leaves "a\rb". Runs of several line feeds
// vanish entirely, with no space put in their place.
TEST(OwnEntryLine, LineBreaksAreCutAndThePiecesJoinedOnOneRow) {
  const struct {
    std::string message;
    std::string shown;
  } cases[] = {
      {"x\ny", "xy"},
      {"x\r\ny", "xy"},
      {"x\n\n\ny\n", "xy"},
      {"a\r\r\nb", "a\rb"},  // only the carriage return right before a line feed goes
      {"a\rb", "a\rb"},      // a lone carriage return stays; the cell buffer never draws it raw
      {"", ""},
  };
  for (const auto& c : cases) {
    const Line line = log_entry_line(own(Level::Info, "t", c.message));
    ASSERT_EQ(line.spans.size(), 1u);
    EXPECT_EQ(line.spans[0].content, "14:03:07.512 INFO  t: " + c.shown) << c.message;
  }
  // The target is cleaned the same way as the message, so "multi\nline" shows as "multiline".
  EXPECT_EQ(log_entry_line(own(Level::Info, "multi\nline", "m")).spans[0].content, "14:03:07.512 INFO  multiline: m");
}

// `after_prefix` holds the spans expected after kPrefix; when it is empty, the line is the prefix
// alone.
struct DaemonCase {
  std::string name;
  std::string text;
  std::vector<Span> after_prefix;
};

class DaemonEntryLine : public ::testing::TestWithParam<DaemonCase> {};

TEST_P(DaemonEntryLine, ShowsThePrefixAndTheFirstLine) {
  const DaemonCase& c = GetParam();
  std::vector<Span> spans{kPrefix};
  spans.insert(spans.end(), c.after_prefix.begin(), c.after_prefix.end());
  const Line line = log_entry_line(daemon(c.text));
  EXPECT_EQ(line.spans, spans);
  EXPECT_EQ(line.style, Style{});  // no colour of its own
}

// Only the first line survives. For "\nlate" that first line is empty, so nothing follows the
// prefix. "a\tb" shows as "a b".
INSTANTIATE_TEST_SUITE_P(
    All, DaemonEntryLine,
    ::testing::Values(
        DaemonCase{"TrailingLineFeedsGo", "abc\n\n", {Span{"abc"}}},
        DaemonCase{"OnlyTheFirstLineShows", "one\ntwo", {Span{"one"}}},
        DaemonCase{"CrLfEndsTheFirstLine", "one\r\ntwo", {Span{"one"}}},
        DaemonCase{"CarriageReturnEndsTheFirstLine", "one\rtwo", {Span{"one"}}},
        DaemonCase{"EmptyTextShowsThePrefixAlone", "", {}},
        DaemonCase{"LineFeedsOnly", "\n\n", {}},
        DaemonCase{"LeadingLineFeedLeavesAnEmptyFirstLine", "\nlate", {}},
        DaemonCase{"SgrColoursBecomeStyles",
                   "\x1b[31mred\x1b[0m plain \x1b[1;38;5;202mbold\x1b[0m",
                   {Span{"red", toolkit::fg(Color::red)}, Span{" plain "},
                    Span{"bold", toolkit::fg(Color::indexed(202)).with_added(Modifier::bold)}}},
        DaemonCase{"OtherEscapesAndControlsAreDropped",
                   "a\x1b[2Jb\x1b]0;title\x07" "c\x1b[1;1Hd\x07\x7f" "e",
                   {Span{"abcde"}}},
        DaemonCase{"TabBecomesASpace", "a\tb", {Span{"a b"}}}),
    [](const auto& test) { return test.param.name; });

// The vector starts non-empty to show that log_entry_lines appends after it instead of replacing
// it. Each entry gives exactly one Line, so the two-line daemon text shows only "two".
TEST(LogEntryLines, OneRowPerEntryOldestFirst) {
  LogRing ring;
  ring.push(own(Level::Warn, "t", "first\nsecond"));
  ring.push(daemon("two\nlines\n"));
  ring.push(own(Level::Error, "t", "third"));

  std::vector<Line> lines{Line("already there")};
  log_entry_lines(ring, lines);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], Line("already there"));
  EXPECT_EQ(lines[1], Line("14:03:07.512 WARN  t: firstsecond", toolkit::fg(Color::yellow)));
  EXPECT_EQ(lines[2], Line(std::vector<Span>{kPrefix, Span{"two"}}));
  EXPECT_EQ(lines[3], Line("14:03:07.512 ERROR t: third", toolkit::fg(Color::red)));
}

}  // namespace
}  // namespace orbelin::app
