/*
 * Drives FakeDaemon end to end through real gRPC channels on a socket path from SocketDir. Each
 * fixture test starts a daemon, scripts it through its public members, calls it with the raw
 * client helpers and checks statuses, reply messages and the recorded requests. The tests cover
 * unary reply precedence (queued failures before hooks before replies), held calls, stop and
 * restart, start errors, stream scripts with pushed items and ends, cancellation and concurrent
 * callers. The last test checks library log capture on a daemon built outside the fixture.
 */
#include "testing/fake-daemon/fake_daemon.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include <google/protobuf/wrappers.pb.h>

#include "testing/fake-daemon/library_logs.hpp"
#include "testing/fake-daemon/raw_client.hpp"
#include "testing/fake-daemon/socket_dir.hpp"

namespace orbelin::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds request or reply bytes from a BoolValue. For false the result is an empty string, since
// proto3 does not write a field that holds its default; this is why a SetAllowLan request made
// with bool_value(false) is recorded as "".
std::string bool_value(bool value) {
  google::protobuf::BoolValue message;
  message.set_value(value);
  return message.SerializeAsString();
}

// The members are initialised in declaration order, so dir_ must stay above path_, which reads
// dir_.socket(). They are destroyed in reverse order, so daemon_ is destroyed, and its server
// stopped, before dir_.
class FakeDaemonTest : public ::testing::Test {
 protected:
  // An ASSERT failing in SetUp skips the test body, so no test runs against a daemon that did not
  // start.
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    ASSERT_TRUE(daemon_.start(path_).has_value());
    channel_ = channel_to_path(path_);
  }

  // An empty request is a valid message of any type, so most calls need no request bytes.
  RawReply call(Method method, const std::string& request = {}) { return call_raw(channel_, method, request); }

  SocketDir dir_;
  std::string path_ = dir_.socket();
  FakeDaemon daemon_;
  std::shared_ptr<grpc::Channel> channel_;
};

TEST_F(FakeDaemonTest, UnaryCallsAnswerTheScriptedReplyOrAnEmptyMessage) {
  // The literal is split because a hex escape consumes every following hex digit, so "\x042025"
  // would be one escape. The explicit length keeps exactly the six bytes.
  daemon_.set_reply(Method::GetCurrentVersion, std::string("\x0a\x04" "2025", 6));

  RawReply scripted = call(Method::GetCurrentVersion);
  EXPECT_TRUE(scripted.status.ok());
  EXPECT_THAT(scripted.messages, ElementsAre(std::string("\x0a\x04" "2025", 6)));

  // No reply is scripted for SetAllowLan, so the default applies: one empty message. This differs
  // from no_message below, which sends zero messages.
  RawReply by_default = call(Method::SetAllowLan, bool_value(true));
  EXPECT_TRUE(by_default.status.ok());
  EXPECT_THAT(by_default.messages, ElementsAre(""));

  daemon_.set_reply(Method::GetSettings, Reply::no_message());
  RawReply without_message = call(Method::GetSettings);
  EXPECT_TRUE(without_message.status.ok());
  EXPECT_THAT(without_message.messages, IsEmpty());

  // A failing Reply carries no message, so the client sees the status and text only.
  daemon_.set_reply(Method::GetDevice, Reply::failure(grpc::StatusCode::NOT_FOUND, "no device"));
  RawReply failing = call(Method::GetDevice);
  EXPECT_EQ(failing.status.error_code(), grpc::StatusCode::NOT_FOUND);
  EXPECT_EQ(failing.status.error_message(), "no device");
  EXPECT_THAT(failing.messages, IsEmpty());
}

TEST_F(FakeDaemonTest, FailNextFailsThatManyCallsInQueueOrderThenAnswersAgain) {
  daemon_.set_reply(Method::ConnectTunnel, bool_value(true));
  // This queues two UNAVAILABLE entries and then one INTERNAL. Calls 0 and 1 take the UNAVAILABLE
  // entries, call 2 takes INTERNAL and call 3 finds the queue empty and gets the bool_value(true)
  // reply, as the expected list spells out.
  daemon_.fail_next(Method::ConnectTunnel, grpc::StatusCode::UNAVAILABLE, "gone", 2);
  daemon_.fail_next(Method::ConnectTunnel, grpc::StatusCode::INTERNAL, "broken");

  const std::vector<grpc::StatusCode> expected = {grpc::StatusCode::UNAVAILABLE, grpc::StatusCode::UNAVAILABLE,
                                                  grpc::StatusCode::INTERNAL, grpc::StatusCode::OK};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    RawReply reply = call(Method::ConnectTunnel);
    EXPECT_EQ(reply.status.error_code(), expected[i]);
    // Only the OK call carries a message, which is the one scripted reply.
    EXPECT_EQ(reply.messages.size(), expected[i] == grpc::StatusCode::OK ? 1u : 0u);
  }
  EXPECT_EQ(call(Method::SetAllowLan).status.error_code(), grpc::StatusCode::OK) << "other methods are untouched";
}

TEST_F(FakeDaemonTest, RecordsEveryRequestWithItsBytesInOrder) {
  ASSERT_TRUE(call(Method::SetAllowLan, bool_value(false)).status.ok());
  ASSERT_TRUE(call(Method::DisconnectTunnel, std::string("\x0a\x0b" "orbelin-tui", 13)).status.ok());
  ASSERT_TRUE(call(Method::SetAllowLan, bool_value(true)).status.ok());
  // A request answered by a queued failure is still recorded, as the last expected record shows.
  daemon_.fail_next(Method::SetWireguardMtu, grpc::StatusCode::INVALID_ARGUMENT);
  ASSERT_FALSE(call(Method::SetWireguardMtu, "\x08\x80\x0b").status.ok());

  const std::string prefix{kServicePathPrefix};
  EXPECT_THAT(daemon_.requests(),
              ElementsAre(RecordedRequest{prefix + "SetAllowLan", Method::SetAllowLan, ""},
                          RecordedRequest{prefix + "DisconnectTunnel", Method::DisconnectTunnel,
                                          std::string("\x0a\x0b" "orbelin-tui", 13)},
                          RecordedRequest{prefix + "SetAllowLan", Method::SetAllowLan, "\x08\x01"},
                          RecordedRequest{prefix + "SetWireguardMtu", Method::SetWireguardMtu, "\x08\x80\x0b"}));
  EXPECT_THAT(daemon_.requests(Method::SetAllowLan), ElementsAre("", "\x08\x01"));
  EXPECT_EQ(daemon_.request_count(Method::SetWireguardMtu), 1u);

  // This succeeds only if every recorded request of the method parses as BoolValue, so the decoded
  // values line up with the two calls made.
  auto typed = daemon_.requests_as<google::protobuf::BoolValue>(Method::SetAllowLan);
  ASSERT_TRUE(typed.has_value());
  ASSERT_EQ(typed->size(), 2u);
  EXPECT_FALSE((*typed)[0].value());
  EXPECT_TRUE((*typed)[1].value());

  daemon_.clear_requests();
  EXPECT_EQ(daemon_.request_count(), 0u);
}

TEST_F(FakeDaemonTest, AHookComputesTheReplyFromTheRequest) {
  daemon_.set_hook(Method::ConnectTunnel, [](std::string_view request) { return Reply::message(std::string(request)); });
  EXPECT_THAT(call(Method::ConnectTunnel, "\x08\x01").messages, ElementsAre("\x08\x01"));

  // The test expects the throw to reach the client as UNKNOWN rather than to stop the daemon.
  daemon_.set_hook(Method::ConnectTunnel, [](std::string_view) -> Reply { throw std::runtime_error("test fault"); });
  EXPECT_EQ(call(Method::ConnectTunnel).status.error_code(), grpc::StatusCode::UNKNOWN);

  // The queued failure wins even though a hook is set, and it is used up by this one call.
  daemon_.fail_next(Method::ConnectTunnel, grpc::StatusCode::ABORTED);
  EXPECT_EQ(call(Method::ConnectTunnel).status.error_code(), grpc::StatusCode::ABORTED) << "failures come first";

  // An empty hook removes it, so the scripted reply answers again. The expected bytes equal
  // bool_value(true)'s, matching the SetAllowLan record in the test above.
  daemon_.set_hook(Method::ConnectTunnel, nullptr);
  daemon_.set_reply(Method::ConnectTunnel, bool_value(true));
  EXPECT_THAT(call(Method::ConnectTunnel).messages, ElementsAre("\x08\x01"));
}

TEST_F(FakeDaemonTest, AnUnknownMethodIsUnimplementedAndRecorded) {
  // The path is built by hand because no Method exists for it, which is why the record holds no
  // method but keeps the path and bytes.
  RawCall foreign(channel_, std::string(kServicePathPrefix) + "Teleport", "\x01\x02");
  std::optional<grpc::Status> status = foreign.finish();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->error_code(), grpc::StatusCode::UNIMPLEMENTED);
  ASSERT_EQ(daemon_.requests().size(), 1u);
  EXPECT_EQ(daemon_.requests()[0].method, std::nullopt);
  EXPECT_EQ(daemon_.requests()[0].bytes, "\x01\x02");
}

TEST_F(FakeDaemonTest, HeldCallsWaitForTheReleaseAndAnswerInArrivalOrder) {
  daemon_.hold_calls(Method::SetAllowLan);
  std::optional<RawCall> first, second;
  first.emplace(channel_, Method::SetAllowLan, bool_value(true));
  // Waiting for the first call to be held before sending the second fixes their arrival order,
  // which decides which call the failure hits.
  ASSERT_TRUE(daemon_.wait_for_held_calls(Method::SetAllowLan, 1));
  second.emplace(channel_, Method::SetAllowLan, "");
  ASSERT_TRUE(daemon_.wait_for_held_calls(Method::SetAllowLan, 2));
  EXPECT_FALSE(first->ended());

  // This failure is queued while both calls are held. At release the calls are answered in arrival
  // order, so the first takes the failure and the second gets the default OK reply.
  daemon_.fail_next(Method::SetAllowLan, grpc::StatusCode::UNAVAILABLE);
  daemon_.release_calls(Method::SetAllowLan);
  EXPECT_EQ(first->finish()->error_code(), grpc::StatusCode::UNAVAILABLE);
  EXPECT_EQ(second->finish()->error_code(), grpc::StatusCode::OK);
  EXPECT_EQ(daemon_.held_calls(Method::SetAllowLan), 0u);
  EXPECT_TRUE(call(Method::SetAllowLan).status.ok()) << "no longer held";
}

TEST_F(FakeDaemonTest, StopEndsHeldCallsAndOpenStreams) {
  daemon_.hold_calls(Method::SetAllowLan);
  RawCall held(channel_, Method::SetAllowLan, "");
  RawCall events(channel_, Method::EventsListen, "");
  ASSERT_TRUE(daemon_.wait_for_held_calls(Method::SetAllowLan, 1));
  ASSERT_TRUE(daemon_.wait_for_subscribers(Method::EventsListen, 1));

  // Both the held unary call and the open stream must end here. Only a non-OK status is checked,
  // because what the client reports for a lost connection is left to gRPC.
  daemon_.stop();
  EXPECT_FALSE(daemon_.running());
  std::optional<grpc::Status> held_end = held.finish();
  std::optional<grpc::Status> events_end = events.finish();
  ASSERT_TRUE(held_end && events_end);
  EXPECT_FALSE(held_end->ok());
  EXPECT_FALSE(events_end->ok());
  EXPECT_EQ(daemon_.subscriber_count(Method::EventsListen), 0u);
  EXPECT_EQ(daemon_.held_calls(Method::SetAllowLan), 0u);
}

TEST_F(FakeDaemonTest, RestartServesFreshConnectionsOnTheSamePathAndKeepsScriptsAndRecords) {
  // Like the real client: a channel over one socket, which never reconnects by itself.
  auto before = channel_over_socket(path_);
  ASSERT_TRUE(before.has_value()) << before.error();
  daemon_.set_reply(Method::GetCurrentVersion, "\x0a\x01x");
  EXPECT_TRUE(call_raw(*before, Method::GetCurrentVersion, "").status.ok());

  // The daemon's scripts outlive stop, but the connection of the channel made before it does not.
  daemon_.stop();
  EXPECT_EQ(call_raw(*before, Method::GetCurrentVersion, "").status.error_code(), grpc::StatusCode::UNAVAILABLE);
  EXPECT_FALSE(channel_over_socket(path_).has_value()) << "nobody listens while stopped";

  // restart takes no path; it reuses the one from the last successful start.
  ASSERT_TRUE(daemon_.restart().has_value());
  EXPECT_EQ(daemon_.socket_path(), path_);
  EXPECT_EQ(call_raw(*before, Method::GetCurrentVersion, "").status.error_code(), grpc::StatusCode::UNAVAILABLE)
      << "the old connection stays lost";
  auto after = channel_over_socket(path_);
  ASSERT_TRUE(after.has_value()) << after.error();
  RawReply reply = call_raw(*after, Method::GetCurrentVersion, "");
  EXPECT_TRUE(reply.status.ok());
  EXPECT_THAT(reply.messages, ElementsAre("\x0a\x01x"));
  EXPECT_EQ(daemon_.request_count(Method::GetCurrentVersion), 2u) << "failed calls never reached the daemon";
}

TEST_F(FakeDaemonTest, StartRefusesASecondStartAndUnusablePaths) {
  EXPECT_FALSE(daemon_.start(path_).has_value()) << "running already";

  // This is a second daemon, because daemon_ is already running. Its start is refused for an empty
  // path, for a path over 107 bytes (the 120-character name alone exceeds it) and for a path in a
  // directory that does not exist.
  FakeDaemon other;
  EXPECT_FALSE(other.start("").has_value());
  EXPECT_FALSE(other.start((dir_.dir() / std::string(120, 'p')).string()).has_value());
  EXPECT_FALSE(other.start((dir_.dir() / "missing" / "daemon.sock").string()).has_value());
  EXPECT_FALSE(other.running());

  // 107 bytes is the longest path a socket address holds.
  std::string longest = dir_.socket("s");
  // This pads a real socket path in dir_ up to the limit, and assumes dir_.socket("s") is shorter
  // than 107 bytes.
  longest += std::string(107 - longest.size(), 'x');
  ASSERT_EQ(longest.size(), 107u);
  ASSERT_TRUE(other.start(longest).has_value());
  auto channel = channel_over_socket(longest);
  ASSERT_TRUE(channel.has_value()) << channel.error();
  EXPECT_TRUE(call_raw(*channel, Method::ConnectTunnel, "").status.ok());
}

TEST_F(FakeDaemonTest, StreamItemsReachEverySubscriberInOrderUntilTheEnd) {
  RawCall first(channel_, Method::EventsListen, "");
  RawCall second(channel_, Method::EventsListen, "");
  // Both subscriptions must be open before pushing; otherwise the items would queue for a later
  // subscriber instead of reaching both.
  ASSERT_TRUE(daemon_.wait_for_subscribers(Method::EventsListen, 2));
  EXPECT_EQ(daemon_.subscriber_count(Method::LogListen), 0u);

  daemon_.push_item(Method::EventsListen, "one");
  // An empty item and a 100,000-byte item check that neither size is lost or split on the way.
  daemon_.push_item(Method::EventsListen, "");
  daemon_.push_item(Method::EventsListen, std::string(100'000, 'z'));
  daemon_.end_streams(Method::EventsListen, grpc::Status(grpc::StatusCode::UNAVAILABLE, "restarting"));

  for (RawCall* call : {&first, &second}) {
    EXPECT_EQ(call->next(), "one");
    EXPECT_EQ(call->next(), "");
    EXPECT_EQ(call->next(), std::string(100'000, 'z'));
    // next() gives nullopt once the stream has ended, after the three items and before the status
    // from finish().
    EXPECT_EQ(call->next(), std::nullopt);
    std::optional<grpc::Status> end = call->finish();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->error_code(), grpc::StatusCode::UNAVAILABLE);
    EXPECT_EQ(end->error_message(), "restarting");
  }
  EXPECT_EQ(daemon_.subscriber_count(Method::EventsListen), 0u);
  // Each subscription counts as one recorded request.
  EXPECT_EQ(daemon_.request_count(Method::EventsListen), 2u);
}

TEST_F(FakeDaemonTest, ItemsPushedWithoutSubscriberWaitForTheNextOne) {
  daemon_.push_item(Method::LogListen, "line 1");
  daemon_.push_item(Method::LogListen, "line 2");
  daemon_.end_streams(Method::LogListen);
  daemon_.push_item(Method::LogListen, "line 3");

  RawCall first(channel_, Method::LogListen, "");
  EXPECT_EQ(first.next(), "line 1");
  EXPECT_EQ(first.next(), "line 2");
  EXPECT_TRUE(first.finish()->ok());

  RawCall second(channel_, Method::LogListen, "");
  EXPECT_EQ(second.next(), "line 3");
  ASSERT_TRUE(daemon_.wait_for_subscribers(Method::LogListen, 1)) << "stays open without an end";
  daemon_.push_item(Method::LogListen, "line 4");
  EXPECT_EQ(second.next(), "line 4");
  EXPECT_FALSE(second.ended());
}

TEST_F(FakeDaemonTest, StreamScriptsAndFailuresAnswerEachSubscription) {
  RawCall by_default(channel_, Method::GetSplitTunnelProcesses, "");
  EXPECT_EQ(by_default.next(), std::nullopt);
  EXPECT_TRUE(by_default.finish()->ok());

  // The queued failure answers only the next subscription. The script is not used up, so both
  // later runs get the same two items and OK.
  daemon_.set_stream_script(Method::GetSplitTunnelProcesses, {{"\x08\x01", "\x08\x02"}, grpc::Status::OK});
  daemon_.fail_next(Method::GetSplitTunnelProcesses, grpc::StatusCode::PERMISSION_DENIED);
  RawCall refused(channel_, Method::GetSplitTunnelProcesses, "");
  EXPECT_EQ(refused.finish()->error_code(), grpc::StatusCode::PERMISSION_DENIED);
  for (int run = 0; run < 2; ++run) {
    RawCall listed(channel_, Method::GetSplitTunnelProcesses, "");
    EXPECT_EQ(listed.next(), "\x08\x01");
    EXPECT_EQ(listed.next(), "\x08\x02");
    EXPECT_TRUE(listed.finish()->ok());
  }

  // The script's items come before anything queued by push_item, and without an end in the script
  // the stream stays open.
  daemon_.set_stream_script(Method::EventsListen, {{"hello"}, std::nullopt});
  daemon_.push_item(Method::EventsListen, "queued");
  RawCall events(channel_, Method::EventsListen, "");
  EXPECT_EQ(events.next(), "hello");
  EXPECT_EQ(events.next(), "queued");
  EXPECT_FALSE(events.ended());
}

TEST_F(FakeDaemonTest, ACancelledSubscriptionIsDroppedAndLaterItemsWaitForTheNext) {
  {
    RawCall events(channel_, Method::EventsListen, "");
    ASSERT_TRUE(daemon_.wait_for_subscribers(Method::EventsListen, 1));
    events.cancel();
    EXPECT_EQ(events.finish()->error_code(), grpc::StatusCode::CANCELLED);
  }
  // Without this wait the daemon might still count the cancelled subscription, and "late" would be
  // sent to it and lost instead of queued for the next subscriber.
  ASSERT_TRUE(daemon_.wait_for_no_subscribers(Method::EventsListen));
  daemon_.push_item(Method::EventsListen, "late");
  RawCall again(channel_, Method::EventsListen, "");
  EXPECT_EQ(again.next(), "late");
  EXPECT_EQ(daemon_.subscriber_count(Method::EventsListen), 1u);
}

TEST_F(FakeDaemonTest, ManyThreadsCallAtOnceAndEveryRequestIsRecorded) {
  constexpr int kThreads = 4;
  constexpr int kCalls = 25;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop changes it. The channel is shared by all four
    // threads at once.
    threads.emplace_back([&, t] {
      for (int i = 0; i < kCalls; ++i) {
        google::protobuf::Int32Value pid;
        // Every call gets a distinct value, for example 3025 for thread 3 call 25 (never reached,
        // i stops at 24), so 100 requests of distinct values are recorded.
        pid.set_value(t * 1000 + i);
        EXPECT_TRUE(call(Method::AddSplitTunnelProcess, pid.SerializeAsString()).status.ok());
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  auto pids = daemon_.requests_as<google::protobuf::Int32Value>(Method::AddSplitTunnelProcess);
  ASSERT_TRUE(pids.has_value());
  EXPECT_EQ(pids->size(), std::size_t{kThreads * kCalls});
}

TEST(LibraryLogs, GrpcOutputIsCapturedInsteadOfPrinted) {
  ::testing::internal::CaptureStderr();
  // The default options capture library logs. stderr capture starts first, so anything printed
  // from construction on would appear in the check below.
  FakeDaemon daemon;  // routes the library logs
  // This drops lines captured before this point, so the check sees only output from the failed
  // start.
  clear_captured_library_logs();
  EXPECT_FALSE(daemon.start("/nonexistent-orbelin-dir/daemon.sock").has_value());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  const std::vector<LibraryLogLine> lines = captured_library_logs();
  ASSERT_FALSE(lines.empty()) << "gRPC reports the failed bind";
  EXPECT_EQ(lines.back().library, "grpc");
}

}  // namespace
}  // namespace orbelin::testing
