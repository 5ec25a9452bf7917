/*
 * Tests that capture_message keeps only the text and "message" fields, and that LogCaptureLayer
 * answers `enabled` from its filter and puts each written event on the channel as a Tui entry with
 * its capture time. They also check that a full or closed channel costs only the new event, and
 * that, once installed as the process-wide sink, only events the filter enables arrive. Each test
 * reads the channel with try_recv, so nothing waits.
 */
#include "orbelin-tui/app/logs/log_capture.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace orbelin::app {
namespace {

using integration::kLogChannelCapacity;
using integration::LogEntry;
using logging::Event;
using logging::Level;

// Dereferences the parse result unchecked, so callers pass only texts that parse.
logging::Filter filter_of(std::string_view text) { return *logging::Filter::parse(text); }

// Gives nullopt both for an empty channel and for an entry that is not a Tui entry; either way
// try_recv has already taken that entry off the channel.
std::optional<LogEntry::Tui> next_tui(runtime::Receiver<LogEntry>& receiver) {
  auto entry = receiver.try_recv();
  if (!entry) return std::nullopt;
  const auto* tui = std::get_if<LogEntry::Tui>(&entry->value);
  if (tui == nullptr) return std::nullopt;
  return *tui;
}

// In the last case "a" plus the field message="b" gives "ab", while the field named "other" adds
// nothing.
TEST(CaptureMessage, ShowsTheMessageAndOnlyFieldsNamedMessage) {
  const struct {
    std::string_view name;
    Event event;
    std::string_view shown;
  } cases[] = {
      {"plain", {Level::Info, "t", "Connected to orbelin-daemon", {}}, "Connected to orbelin-daemon"},
      {"other fields left out",
       {Level::Warn, "t", "event failed to decode", {{"error", "bad"}, {"file", "x.cc"}, {"line", "3"}}},
       "event failed to decode"},
      {"line feeds kept for the page to lay out", {Level::Info, "t", "x\ny", {}}, "x\ny"},
      {"empty", {Level::Info, "t", "", {}}, ""},
      {"a message field is appended", {Level::Info, "t", "a", {{"message", "b"}, {"other", "c"}}}, "ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    EXPECT_EQ(capture_message(c.event), c.shown);
  }
}

TEST(LogCaptureLayer, SendsAnEntryWithLevelTargetMessageAndLocalTime) {
  auto [sender, receiver] = runtime::bounded_channel<LogEntry>(kLogChannelCapacity);
  LogCaptureLayer layer(filter_of("info"), std::move(sender));
  // `before` and `after` bracket the write, so the time taken inside write must fall between them
  // in whole seconds.
  const auto before = integration::LocalDateTime::now();
  // The only field is named "field", not "message", so the shown text stays "x\ny" with its line
  // feed.
  layer.write({Level::Warn, "orbelin_tui::integration::tolerant", "x\ny", {{"field", "tunnel_options"}}});
  const auto after = integration::LocalDateTime::now();

  const std::optional<LogEntry::Tui> entry = next_tui(receiver);
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(entry->level, Level::Warn);
  EXPECT_EQ(entry->target, "orbelin_tui::integration::tolerant");
  EXPECT_EQ(entry->message, "x\ny");
  EXPECT_GE(entry->time.unix_seconds, before.unix_seconds);
  EXPECT_LE(entry->time.unix_seconds, after.unix_seconds);
  EXPECT_EQ(entry->time.utc_offset_seconds, after.utc_offset_seconds);
}

// With "warn,orbelin_tui=debug", orbelin_tui::app passes debug but not trace, and grpc, under the
// default warn, passes warn but not info.
TEST(LogCaptureLayer, AnswersEnabledFromItsFilter) {
  auto [sender, receiver] = runtime::bounded_channel<LogEntry>(kLogChannelCapacity);
  const LogCaptureLayer layer(filter_of("warn,orbelin_tui=debug"), std::move(sender));
  EXPECT_TRUE(layer.enabled(Level::Debug, "orbelin_tui::app"));
  EXPECT_FALSE(layer.enabled(Level::Trace, "orbelin_tui::app"));
  EXPECT_FALSE(layer.enabled(Level::Info, "grpc"));
  EXPECT_TRUE(layer.enabled(Level::Warn, "grpc"));
}

// Fills the channel to exactly its capacity, so the next write must be dropped rather than evict a
// waiting entry or block.
TEST(LogCaptureLayer, AFullChannelLosesTheNewEventAndKeepsTheWaitingOnes) {
  auto [sender, receiver] = runtime::bounded_channel<LogEntry>(kLogChannelCapacity);
  LogCaptureLayer layer(filter_of("trace"), std::move(sender));
  for (std::size_t i = 0; i < kLogChannelCapacity; ++i) layer.write({Level::Info, "t", std::to_string(i), {}});
  layer.write({Level::Error, "t", "lost", {}});  // returns at once: the channel is full

  for (std::size_t i = 0; i < kLogChannelCapacity; ++i) {
    const std::optional<LogEntry::Tui> entry = next_tui(receiver);
    ASSERT_TRUE(entry.has_value()) << i;
    EXPECT_EQ(entry->message, std::to_string(i));
  }
  // Empty rather than a closed error, since the layer still holds the sender.
  EXPECT_EQ(receiver.try_recv().error(), runtime::TryRecvError::Empty);

  // Once the channel is drained, a write gets through again.
  layer.write({Level::Info, "t", "room again", {}});
  EXPECT_EQ(next_tui(receiver)->message, "room again");
}

TEST(LogCaptureLayer, AClosedChannelDropsEventsQuietly) {
  auto [sender, receiver] = runtime::bounded_channel<LogEntry>(kLogChannelCapacity);
  LogCaptureLayer layer(filter_of("trace"), std::move(sender));
  { auto gone = std::move(receiver); }
  // There is nothing to assert: the test passes if neither write blocks nor throws.
  layer.write({Level::Error, "t", "nobody listens", {}});
  layer.write({Level::Error, "t", "still nobody", {}});
}

// Through the process-wide facade: only what the filter enables arrives.
TEST(LogCaptureLayer, InstalledAsTheSinkItKeepsOnlyEnabledEvents) {
  auto [sender, receiver] = runtime::bounded_channel<LogEntry>(kLogChannelCapacity);
  // set_sink hands back the sink it replaces, which is put back once the events are sent, so other
  // tests find the sink as it was.
  const auto previous =
      logging::set_sink(std::make_shared<LogCaptureLayer>(filter_of("info,grpc=warn"), std::move(sender)));
  // Under "info,grpc=warn" this debug event and the grpc info below are refused; the other two
  // pass.
  logging::debug("orbelin_tui::app", "too verbose");
  logging::info("grpc", "library chatter");
  logging::info("orbelin_tui::app", "kept");
  logging::warn("grpc", "kept too");
  logging::set_sink(previous);

  EXPECT_EQ(next_tui(receiver)->message, "kept");
  EXPECT_EQ(next_tui(receiver)->message, "kept too");
  EXPECT_FALSE(receiver.try_recv().has_value());
}

}  // namespace
}  // namespace orbelin::app
