/*
 * Tests the logging facade's contract against the single process-wide sink: with no sink nothing
 * is enabled and events vanish, a ScopedCapture records events whole and in order, `log` asks the
 * sink's `enabled` before `write`, and a throwing sink never reaches the caller. Two tests run
 * threads to show that concurrent loggers lose no event and that sinks can be swapped while
 * another thread logs. Because every test shares that one slot, each test that installs a sink
 * puts back the one `set_sink` returned before it ends.
 */
#include "logging/logging.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "logging/capture.hpp"

namespace orbelin::logging {
namespace {

using testing::ScopedCapture;

TEST(Logging, WithoutSinkNothingIsEnabledAndEventsAreDropped) {
  // Asserting that the swap returns nullptr checks that no earlier test left a sink installed, and
  // it leaves the slot empty for the two calls below.
  ASSERT_EQ(set_sink(nullptr), nullptr);
  EXPECT_FALSE(enabled(Level::Error, "orbelin_tui::app"));
  // With no sink, `log` returns before it builds an Event, so this call has no effect at all.
  error("orbelin_tui::app", "dropped");  // must not crash
}

TEST(Logging, CaptureKeepsEveryPartOfTheEventInOrder) {
  ScopedCapture capture;
  warn("orbelin_tui::integration::tolerant", "event failed to decode",
       {{"error", "Failed to parse gRPC response"}});
  info("orbelin_tui::app", "started");

  const std::vector<Event> expected{
      {Level::Warn, "orbelin_tui::integration::tolerant", "event failed to decode",
       {{"error", "Failed to parse gRPC response"}}},
      {Level::Info, "orbelin_tui::app", "started", {}},
  };
  // Event's defaulted `operator==` compares level, target, message and every field in turn, so
  // this checks each part of both events and the order they were captured in.
  EXPECT_EQ(capture.events(), expected);
  capture.clear();
  EXPECT_TRUE(capture.events().empty());
}

TEST(Logging, ConvenienceFunctionsUseTheirLevels) {
  ScopedCapture capture;
  trace("t", "m");
  debug("t", "m");
  info("t", "m");
  warn("t", "m");
  error("t", "m");
  std::vector<Level> levels;
  for (const auto& event : capture.events()) levels.push_back(event.level);
  EXPECT_EQ(levels, (std::vector{Level::Trace, Level::Debug, Level::Info, Level::Warn, Level::Error}));
}

TEST(Logging, LevelNames) {
  EXPECT_EQ(level_name(Level::Trace), "TRACE");
  EXPECT_EQ(level_name(Level::Debug), "DEBUG");
  EXPECT_EQ(level_name(Level::Info), "INFO");
  EXPECT_EQ(level_name(Level::Warn), "WARN");
  EXPECT_EQ(level_name(Level::Error), "ERROR");
}

TEST(Logging, EventsBelowTheCaptureLevelAreDisabledAndDropped) {
  // The level filter lives in the capture's `enabled`, and `log` consults it first, so the Info
  // event below never reaches `write`.
  ScopedCapture capture(Level::Warn);
  EXPECT_FALSE(enabled(Level::Info, "t"));
  EXPECT_TRUE(enabled(Level::Warn, "t"));
  info("t", "below");
  error("t", "above");
  ASSERT_EQ(capture.events().size(), 1U);
  EXPECT_EQ(capture.events()[0].message, "above");
}

// A sink that keeps only one target, to show that log() asks enabled() first.
class TargetSink final : public Sink {
 public:
  bool enabled(Level /*level*/, std::string_view target) const override { return target == "kept"; }
  void write(const Event& event) override { written.push_back(event.target); }
  std::vector<std::string> written;
};

TEST(Logging, LogWritesOnlyWhatTheSinkEnables) {
  auto sink = std::make_shared<TargetSink>();
  // `set_sink` hands back the sink it replaced; the test reinstalls it at the end so that later
  // tests find the slot as it was.
  const auto previous = set_sink(sink);
  info("dropped", "x");
  info("kept", "y");
  set_sink(previous);
  EXPECT_EQ(sink->written, std::vector<std::string>{"kept"});
}

TEST(Logging, ScopedCaptureRestoresThePreviousSink) {
  ScopedCapture outer;
  {
    ScopedCapture inner;
    info("t", "inner");
    // While `inner` is active it is the installed sink, so only it receives this event; `outer`
    // must see just the event logged after `inner` is gone.
    EXPECT_EQ(inner.events().size(), 1U);
  }
  info("t", "outer");
  ASSERT_EQ(outer.events().size(), 1U);
  EXPECT_EQ(outer.events()[0].message, "outer");
}

class ThrowingSink final : public Sink {
 public:
  bool enabled(Level /*level*/, std::string_view /*target*/) const override { return true; }
  // Every event passes `enabled`, so each one reaches this throwing `write`; the catch-all in
  // `log` has to swallow the exception.
  void write(const Event& /*event*/) override { throw std::runtime_error("sink failed"); }
};

TEST(Logging, AFailingSinkNeverFailsTheCaller) {
  const auto previous = set_sink(std::make_shared<ThrowingSink>());
  EXPECT_NO_THROW(error("t", "lost"));
  set_sink(previous);
}

TEST(Logging, ConcurrentLoggersLoseNothingAndKeepTheirOwnOrder) {
  ScopedCapture capture;
  constexpr int kThreads = 8;
  constexpr int kEach = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kEach; ++i) info("thread", std::to_string(i), {{"thread", std::to_string(t)}});
    });
  }
  for (auto& thread : threads) thread.join();

  const auto events = capture.events();
  // 8 threads × 200 events gives 1600; any event lost under concurrent writes would make the count
  // smaller.
  ASSERT_EQ(events.size(), static_cast<std::size_t>(kThreads * kEach));
  // `next[t]` is the message number expected next from thread t. Threads may interleave freely,
  // but each thread's own messages must arrive as 0, 1, 2, … up to 199.
  std::vector<int> next(kThreads, 0);
  for (const auto& event : events) {
    const int t = std::stoi(event.fields.at(0).value);
    EXPECT_EQ(std::stoi(event.message), next[t]++);
  }
}

TEST(Logging, SwappingSinksWhileOthersLogIsSafe) {
  std::atomic<bool> done{false};
  std::thread logger([&] {
    while (!done.load()) info("t", "m");
  });
  for (int i = 0; i < 200; ++i) {
    // Each iteration installs a capture and drops it again, so the sink changes twice per pass
    // while the logger thread keeps calling `info`.
    ScopedCapture capture;
    info("t", "swap");
  }
  done.store(true);
  logger.join();
  // Once every capture has ended, the slot is expected to be empty again.
  EXPECT_FALSE(enabled(Level::Error, "t"));
}

}  // namespace
}  // namespace orbelin::logging
