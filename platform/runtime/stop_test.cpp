/*
 * Tests StopSource and StopToken through their public calls: timed waits, one-time requests,
 * callbacks on the requesting thread, dropped registrations and default tokens. Latches make the
 * main thread wait until a worker reaches its point before stopping.
 */
#include "platform/runtime/stop.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <thread>

namespace orbelin::runtime {
namespace {

using std::chrono::hours;
using std::chrono::milliseconds;

TEST(Stop, WaitRunsOutWithoutAStop) {
  StopSource source;
  EXPECT_FALSE(source.token().wait_for(milliseconds(1)));
  EXPECT_FALSE(source.stop_requested());
}

TEST(Stop, WaitReturnsAtOnceAfterTheStop) {
  StopSource source;
  // The first request returns true and every later one returns false.
  EXPECT_TRUE(source.request_stop());
  EXPECT_FALSE(source.request_stop());
  EXPECT_TRUE(source.token().stop_requested());
  EXPECT_TRUE(source.token().wait_for(hours(1)));
  // Once stopped, even the largest duration returns true without sleeping.
  EXPECT_TRUE(source.token().wait_for(std::chrono::steady_clock::duration::max()));
}

TEST(Stop, StopInterruptsALongWait) {
  StopSource source;
  // The latch only shows the worker is running, so the stop may land before or after wait_for
  // starts; both must end in true.
  std::latch started(1);
  bool stopped = false;
  std::thread worker([&, token = source.token()] {
    started.count_down();
    stopped = token.wait_for(hours(1));
  });
  started.wait();
  source.request_stop();
  worker.join();
  EXPECT_TRUE(stopped);
}

TEST(Stop, CallbackRunsOnceOnTheStoppingThread) {
  StopSource source;
  int calls = 0;
  std::thread::id ran_on;
  auto registration = source.token().on_stop([&] {
    ++calls;
    ran_on = std::this_thread::get_id();
  });
  std::thread stopper([&] { source.request_stop(); });
  // Taken before join, because a joined std::thread reports a default id.
  const auto stopper_id = stopper.get_id();
  stopper.join();
  // A second request does not run the callback again, so calls stays 1.
  source.request_stop();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ran_on, stopper_id);
}

TEST(Stop, CallbackRegisteredAfterTheStopRunsAtOnce) {
  StopSource source;
  source.request_stop();
  bool ran = false;
  auto registration = source.token().on_stop([&] { ran = true; });
  EXPECT_TRUE(ran);
}

TEST(Stop, DroppedRegistrationDoesNotRun) {
  StopSource source;
  bool ran = false;
  { auto registration = source.token().on_stop([&] { ran = true; }); }
  source.request_stop();
  EXPECT_FALSE(ran);
}

// The cancel hook of a worker blocked in a call that only the hook can end.
TEST(Stop, CallbackCanEndABlockingCallOfAnotherThread) {
  StopSource source;
  std::atomic<bool> cancelled{false};
  std::latch registered(1);
  std::thread worker([&, token = source.token()] {
    // The registration lives until the worker returns, after the callback has set the flag, so the
    // callback's references stay valid.
    auto registration = token.on_stop([&] {
      cancelled.store(true);
      cancelled.notify_all();
    });
    registered.count_down();
    cancelled.wait(false);  // stands for a blocking call
  });
  registered.wait();
  source.request_stop();
  worker.join();
  EXPECT_TRUE(cancelled.load());
}

TEST(Stop, DefaultTokenNeverStops) {
  StopToken token;
  EXPECT_FALSE(token.stop_requested());
  EXPECT_FALSE(token.wait_for(milliseconds(1)));
  bool ran = false;
  // With no stop state the callback is never run, not even at registration.
  auto registration = token.on_stop([&] { ran = true; });
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace orbelin::runtime
