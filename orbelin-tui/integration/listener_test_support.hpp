// Test helpers of the listener tests: a running fake daemon that connects
// pick up, and a back-off sleep that the test releases wait by wait.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <expected>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "management-interface/test_support/socket_path_env.hpp"
#include "orbelin-tui/integration/listener_loop.hpp"
#include "orbelin-tui/integration/tolerant.hpp"
#include "testing/fake-daemon/fake_daemon.hpp"
#include "testing/fake-daemon/socket_dir.hpp"

namespace orbelin::integration::testing {

using orbelin::testing::kWaitGuard;

/// A fake daemon on a private socket that every connect of the test reaches.
/// Listeners must be gone before the fixture: declare them after it.
class DaemonFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    ASSERT_TRUE(daemon_.start(path_).has_value());
  }

  /// A new connection of the test's own.
  management::ManagementClient connect() {
    auto client = tolerant::connect();
    EXPECT_TRUE(client.has_value());
    return std::move(*client);
  }

  orbelin::testing::SocketDir dir_;
  std::string path_ = dir_.socket();
  orbelin::testing::FakeDaemon daemon_;
  management::testing::ScopedSocketPathEnv env_{path_};
};

/// A back-off sleep under the test's control: every wait is recorded and lasts
/// until the test releases it (or a stop comes).
class GatedSleep {
 public:
  BackoffSleep sleep() {
    return [this](std::chrono::seconds delay, const runtime::StopToken& stop) {
      return wait(delay, stop);
    };
  }

  /// Waits until the listener has asked for `count` waits; all waits asked so far.
  std::vector<std::chrono::seconds> wait_for_asks(std::size_t count) {
    std::unique_lock lock(mutex_);
    EXPECT_TRUE(changed_.wait_for(lock, kWaitGuard, [&] { return asked_.size() >= count; }))
        << "the listener asked for " << asked_.size() << " waits, not " << count;
    return asked_;
  }

  /// Ends the oldest wait that has not ended yet (or the next one to come).
  void release() {
    {
      std::lock_guard lock(mutex_);
      ++released_;
    }
    changed_.notify_all();
  }

 private:
  bool wait(std::chrono::seconds delay, const runtime::StopToken& stop) {
    const runtime::StopCallback wake = stop.on_stop([this] {
      { std::lock_guard lock(mutex_); }
      changed_.notify_all();
    });
    std::unique_lock lock(mutex_);
    asked_.push_back(delay);
    changed_.notify_all();
    changed_.wait(lock, [&] { return released_ > ended_ || stop.stop_requested(); });
    if (stop.stop_requested()) return false;
    ++ended_;
    return true;
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::chrono::seconds> asked_;
  std::size_t released_ = 0;
  std::size_t ended_ = 0;
};

}  // namespace orbelin::integration::testing
