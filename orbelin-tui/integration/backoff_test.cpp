#include "orbelin-tui/integration/backoff.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <expected>
#include <latch>
#include <thread>
#include <vector>

namespace orbelin::integration {
namespace {

using std::chrono::seconds;

// Records the waits asked for and never sleeps; reports a stop like the real sleep.
struct RecordingSleep {
  std::vector<seconds> waits;
  BackoffSleep sleep() {
    return [this](seconds delay, const runtime::StopToken& stop) {
      waits.push_back(delay);
      return !stop.stop_requested();
    };
  }
};

TEST(Backoff, NextDelayDoublesUpToThirtySeconds) {
  const std::vector<std::pair<seconds, seconds>> cases = {
      {seconds{1}, seconds{2}},   {seconds{2}, seconds{4}},   {seconds{8}, seconds{16}},
      {seconds{16}, seconds{30}}, {seconds{30}, seconds{30}},
  };
  for (const auto& [delay, next] : cases) {
    SCOPED_TRACE(delay.count());
    EXPECT_EQ(next_reconnect_delay(delay), next);
  }
}

// The daemon stays away for eight attempts: the waits before the attempts are
// 1, 2, 4, 8, 16, 30, 30, 30 s and the ninth attempt's value comes back.
TEST(Backoff, WaitsBeforeEveryAttemptDoublingToThirtySeconds) {
  RecordingSleep recorder;
  runtime::StopSource stop;
  int attempts = 0;
  const auto result = retry_with_backoff(
      [&]() -> std::expected<int, int> {
        ++attempts;
        if (attempts < 9) return std::unexpected(attempts);
        return 42;
      },
      recorder.sleep(), stop.token());

  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, 42);
  EXPECT_EQ(attempts, 9);
  const std::vector<seconds> expected = {seconds{1},  seconds{2},  seconds{4},
                                         seconds{8},  seconds{16}, seconds{30},
                                         seconds{30}, seconds{30}, seconds{30}};
  EXPECT_EQ(recorder.waits, expected);
}

// A back-off right after another one starts again at 1 s.
TEST(Backoff, EveryCallStartsAfresh) {
  RecordingSleep recorder;
  runtime::StopSource stop;
  for (int round = 0; round < 2; ++round) {
    int attempts = 0;
    const auto result = retry_with_backoff(
        [&]() -> std::expected<int, int> {
          if (++attempts < 3) return std::unexpected(0);
          return attempts;
        },
        recorder.sleep(), stop.token());
    EXPECT_EQ(result, 3);
  }
  const std::vector<seconds> expected = {seconds{1}, seconds{2}, seconds{4},
                                         seconds{1}, seconds{2}, seconds{4}};
  EXPECT_EQ(recorder.waits, expected);
}

TEST(Backoff, StopEndsTheRetriesWithoutAnotherAttempt) {
  RecordingSleep recorder;
  runtime::StopSource stop;
  int attempts = 0;
  const auto result = retry_with_backoff(
      [&]() -> std::expected<int, int> {
        if (++attempts == 3) stop.request_stop();
        return std::unexpected(0);
      },
      recorder.sleep(), stop.token());
  EXPECT_FALSE(result.has_value());
  EXPECT_EQ(attempts, 3);
  EXPECT_EQ(recorder.waits.size(), 4U);
}

// The program's sleep ends as soon as the stop comes, even in a long wait.
TEST(Backoff, RealSleepEndsOnStop) {
  runtime::StopSource stop;
  std::latch sleeping(1);
  bool completed = true;
  std::thread sleeper([&] {
    sleeping.count_down();
    completed = sleep_unless_stopped(std::chrono::hours{24}, stop.token());
  });
  sleeping.wait();
  stop.request_stop();
  sleeper.join();
  EXPECT_FALSE(completed);
  EXPECT_FALSE(sleep_unless_stopped(seconds{3600}, stop.token()));
}

}  // namespace
}  // namespace orbelin::integration
