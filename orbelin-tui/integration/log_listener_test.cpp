#include "orbelin-tui/integration/log_listener.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "orbelin-tui/integration/listener_test_support.hpp"
#include "orbelin-tui/integration/rpc.hpp"

namespace orbelin::integration {
namespace {

namespace proto = ::orbelin_daemon::management_interface;
using FakeMethod = orbelin::testing::Method;
using std::chrono::seconds;
using testing::DaemonFixture;
using testing::GatedSleep;
using testing::kWaitGuard;

class LogListenerTest : public DaemonFixture {
 protected:
  void push(std::string text) {
    proto::LogMessage line;
    line.set_message(std::move(text));
    daemon_.push_item(FakeMethod::LogListen, line);
  }

  static LogEntry::Daemon receive(runtime::Receiver<LogEntry>& log) {
    auto entry = log.recv_for(kWaitGuard);
    EXPECT_TRUE(entry.has_value()) << "no entry came";
    if (!entry) return {};
    const auto* daemon = std::get_if<LogEntry::Daemon>(&entry->value);
    EXPECT_NE(daemon, nullptr);
    return daemon != nullptr ? *daemon : LogEntry::Daemon{};
  }
};

// The text is taken over unchanged (line breaks, escapes and all); the time is
// this machine's clock at arrival, never one from the daemon.
TEST_F(LogListenerTest, DeliversLinesUnchangedWithTheLocalArrivalTime) {
  auto [sender, log] = runtime::bounded_channel<LogEntry>(kLogChannelCapacity);
  const LocalDateTime before = LocalDateTime::now();
  std::expected<ListenerThread, CallError> listener =
      RpcClient::start_log_listener(std::move(sender));
  ASSERT_TRUE(listener.has_value()) << listener.error().debug();
  ASSERT_TRUE(daemon_.wait_for_subscribers(FakeMethod::LogListen, 1));

  const std::vector<std::string> lines = {
      "[2024-01-02 03:04:05.678][orbelin_daemon][INFO] started\n", "", "\x1b[31mred\x1b[0m\r\n\n"};
  for (const std::string& line : lines) push(line);
  for (const std::string& line : lines) {
    const LogEntry::Daemon entry = receive(log);
    const LocalDateTime after = LocalDateTime::now();
    EXPECT_EQ(entry.text, line);
    EXPECT_GE(entry.time.unix_seconds, before.unix_seconds);
    EXPECT_LE(entry.time.unix_seconds, after.unix_seconds);
    EXPECT_EQ(entry.time.utc_offset_seconds, after.utc_offset_seconds);
  }
}

// A small channel that nobody reads for a while: the listener waits for room;
// no line is dropped or reordered.
TEST_F(LogListenerTest, FullChannelMakesTheListenerWaitAndLosesNothing) {
  auto [sender, log] = runtime::bounded_channel<LogEntry>(2);
  ListenerThread listener = spawn_log_listener(connect(), std::move(sender));
  ASSERT_TRUE(daemon_.wait_for_subscribers(FakeMethod::LogListen, 1));
  for (int i = 0; i < 50; ++i) push("line " + std::to_string(i));
  for (int i = 0; i < 50; ++i) ASSERT_EQ(receive(log).text, "line " + std::to_string(i));
}

TEST_F(LogListenerTest, GoneReceiverEndsTheListenerAtItsNextSend) {
  auto [sender, log] = runtime::bounded_channel<LogEntry>(kLogChannelCapacity);
  ListenerThread listener = spawn_log_listener(connect(), std::move(sender));
  ASSERT_TRUE(daemon_.wait_for_subscribers(FakeMethod::LogListen, 1));
  { [[maybe_unused]] auto gone = std::move(log); }
  EXPECT_FALSE(listener.wait_until_finished(std::chrono::steady_clock::duration::zero()));
  push("nobody reads this");
  EXPECT_TRUE(listener.wait_until_finished(kWaitGuard));
  EXPECT_TRUE(daemon_.wait_for_no_subscribers(FakeMethod::LogListen));
}

// Stopping while the channel is full and still open: the wait for room ends.
TEST_F(LogListenerTest, StopEndsAWaitForRoom) {
  auto [sender, log] = runtime::bounded_channel<LogEntry>(1);
  const runtime::BoundedSender<LogEntry> probe = sender;
  ListenerThread listener = spawn_log_listener(connect(), std::move(sender));
  ASSERT_TRUE(daemon_.wait_for_subscribers(FakeMethod::LogListen, 1));
  push("fills the channel");
  push("waits for room");
  // The channel is full now, with the first line or with this probe, so the
  // listener blocks on its next line; a moment lets it get there (the test
  // passes either way; it hangs only when the stop cannot end that wait).
  (void)probe.try_send(LogEntry{LogEntry::Daemon{"probe", {}}});
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  listener.request_stop();
  listener.join();
}

// The stream ends twice in a row; each back-off starts at 1 s, and the listener
// subscribes again after each.
TEST_F(LogListenerTest, ResubscribesAfterTheStreamEnds) {
  auto [sender, log] = runtime::bounded_channel<LogEntry>(kLogChannelCapacity);
  GatedSleep gate;
  ListenerOptions options;
  options.sleep = gate.sleep();
  ListenerThread listener = spawn_log_listener(connect(), std::move(sender), std::move(options));
  for (std::size_t round = 1; round <= 2; ++round) {
    ASSERT_TRUE(daemon_.wait_for_subscribers(FakeMethod::LogListen, 1));
    // A failure status the first time, a clean end the second.
    daemon_.end_streams(
        FakeMethod::LogListen,
        round == 1 ? grpc::Status(grpc::StatusCode::INTERNAL, "gone") : grpc::Status::OK);
    EXPECT_EQ(gate.wait_for_asks(round), std::vector<seconds>(round, seconds{1}));
    ASSERT_TRUE(daemon_.wait_for_no_subscribers(FakeMethod::LogListen));
    gate.release();
  }
  ASSERT_TRUE(daemon_.wait_for_subscribers(FakeMethod::LogListen, 1));
  push("after two reconnects");
  EXPECT_EQ(receive(log).text, "after two reconnects");
}

// No daemon: nothing starts, and the sending handle is released at once.
TEST(LogListenerStart, NoDaemonReleasesTheSender) {
  orbelin::testing::SocketDir dir;
  management::testing::ScopedSocketPathEnv env(dir.socket("absent.sock"));
  auto [sender, log] = runtime::bounded_channel<LogEntry>(kLogChannelCapacity);
  std::expected<ListenerThread, CallError> listener =
      RpcClient::start_log_listener(std::move(sender));
  ASSERT_FALSE(listener.has_value());
  EXPECT_EQ(listener.error().rpc_error()->kind(),
            management::ManagementErrorKind::GrpcTransportError);
  EXPECT_EQ(log.try_recv().error(), runtime::TryRecvError::Closed);
}

}  // namespace
}  // namespace orbelin::integration
