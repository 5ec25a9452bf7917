// The queries against the fake daemon, above all the collected stream of
// split-tunnel process ids.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "management-interface/testing/wire.hpp"
#include "orbelin-tui/integration/call_test_support.hpp"

namespace orbelin::integration {
namespace {

using namespace orbelin::integration::testing;
using management::StatusCode;
using management::testing::field_bytes;
using management::testing::field_varint;
using orbelin::testing::StreamScript;
using MKind = management::ManagementErrorKind;

// Zero is encoded as an empty item, and the test expects 0 back, so an empty item decodes to pid
// 0.
std::string pid_item(std::int32_t pid) { return pid == 0 ? std::string() : field_varint(1, pid); }

class QueriesTest : public DaemonTest {};

// Ids come back in the order they arrived, and zeros, negatives and repeats are kept; a stream
// with no items gives an empty list.
TEST_F(QueriesTest, ProcessIdsAreCollectedAsTheyCame) {
  struct Case {
    const char* label;
    std::vector<std::string> items;
    std::vector<std::int32_t> pids;
  };
  const Case cases[] = {
      {"no item", {}, {}},
      {"zero, negative and repeated ids stay",
       {pid_item(7), pid_item(0), pid_item(7), pid_item(-5)},
       {7, 0, 7, -5}},
      {"unsorted", {pid_item(300), pid_item(2), pid_item(2'147'483'647)}, {300, 2, 2'147'483'647}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    daemon_.set_stream_script(FakeMethod::GetSplitTunnelProcesses,
                              StreamScript{c.items, grpc::Status::OK});
    const std::expected<std::vector<std::int32_t>, CallError> pids =
        rpc().get_split_tunnel_processes();
    ASSERT_TRUE(pids.has_value()) << pids.error().debug();
    EXPECT_EQ(*pids, c.pids);
  }
}

// Ids already received are dropped when the stream ends with a failure status or an item fails to
// decode. Neither PERMISSION_DENIED nor Internal counts as a lost connection, so only one request
// is made.
TEST_F(QueriesTest, AFailureAfterSomeItemsFailsTheWholeList) {
  struct Case {
    const char* label;
    std::vector<std::string> items;
    grpc::Status end;
    StatusCode code;
  };
  const Case cases[] = {
      {"failure status in the trailers",
       {pid_item(1), pid_item(2)},
       grpc::Status(grpc::StatusCode::PERMISSION_DENIED, "no"),
       StatusCode::PermissionDenied},
      {"an item that does not decode",
       {pid_item(1), "\xff"},
       grpc::Status::OK,
       StatusCode::Internal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    daemon_.clear_requests();
    daemon_.set_stream_script(FakeMethod::GetSplitTunnelProcesses, StreamScript{c.items, c.end});
    const std::expected<std::vector<std::int32_t>, CallError> pids =
        rpc().get_split_tunnel_processes();
    ASSERT_FALSE(pids.has_value());
    EXPECT_EQ(status_code(pids.error()), c.code);
    EXPECT_EQ(daemon_.request_count(), 1U);
  }
}

// The daemon drops the stream after two ids; the repeat starts from an empty
// list and returns only what the second stream brings.
TEST_F(QueriesTest, RepeatAfterALostStreamStartsAfresh) {
  // With no items and no end status the stream stays open, so the test can push items itself.
  daemon_.set_stream_script(FakeMethod::GetSplitTunnelProcesses, StreamScript{{}, std::nullopt});
  std::expected<std::vector<std::int32_t>, CallError> pids =
      std::unexpected(CallError::validation("not run"));
  std::thread caller([&] { pids = rpc().get_split_tunnel_processes(); });
  // Waiting for the subscriber makes sure the broadcasts reach the call's open stream.
  ASSERT_TRUE(daemon_.wait_for_subscribers(FakeMethod::GetSplitTunnelProcesses, 1));
  daemon_.broadcast(FakeMethod::GetSplitTunnelProcesses, pid_item(1));
  daemon_.broadcast(FakeMethod::GetSplitTunnelProcesses, pid_item(2));
  // The new script is set before the first stream ends, so the repeat's request gets id 3 and then
  // OK.
  daemon_.set_stream_script(FakeMethod::GetSplitTunnelProcesses,
                            StreamScript{{pid_item(3)}, grpc::Status::OK});
  // UNAVAILABLE is a lost connection, so call() reconnects and reruns the body; ids 1 and 2 from
  // the dropped stream are not in the result.
  daemon_.end_streams(FakeMethod::GetSplitTunnelProcesses,
                      grpc::Status(grpc::StatusCode::UNAVAILABLE, "gone"));
  caller.join();
  ASSERT_TRUE(pids.has_value()) << pids.error().debug();
  EXPECT_EQ(*pids, std::vector<std::int32_t>{3});
  EXPECT_EQ(daemon_.request_count(FakeMethod::GetSplitTunnelProcesses), 2U);
}

// One UNAVAILABLE followed by the reply: the result is the repeat's answer, a locked-down
// Disconnected state.
TEST_F(QueriesTest, TunnelStateAfterALostConnectionIsTheSecondAnswer) {
  const std::string locked_down = field_bytes(1, field_varint(2, 1));
  daemon_.fail_next(FakeMethod::GetTunnelState, grpc::StatusCode::UNAVAILABLE);
  daemon_.set_reply(FakeMethod::GetTunnelState, locked_down);
  const auto state = rpc().get_tunnel_state();
  ASSERT_TRUE(state.has_value()) << state.error().debug();
  const auto* disconnected = std::get_if<tunnel::TunnelState::Disconnected>(&state->value);
  ASSERT_NE(disconnected, nullptr);
  EXPECT_TRUE(disconnected->locked_down);
  EXPECT_EQ(daemon_.request_count(FakeMethod::GetTunnelState), 2U);

  daemon_.clear_requests();
  // Two failures are queued, and call() repeats only once, so the error returned is the repeat's,
  // with message "second".
  daemon_.fail_next(FakeMethod::GetTunnelState, grpc::StatusCode::UNAVAILABLE, "first");
  daemon_.fail_next(FakeMethod::GetTunnelState, grpc::StatusCode::UNAVAILABLE, "second");
  const auto lost = rpc().get_tunnel_state();
  ASSERT_FALSE(lost.has_value());
  EXPECT_EQ(lost.error().rpc_error()->status()->message, "second");
  EXPECT_EQ(daemon_.request_count(FakeMethod::GetTunnelState), 2U);
}

// The tunnel state and the access method get no repair: a reply the
// conversion refuses fails the call, once.
TEST_F(QueriesTest, RepliesThatDoNotConvertAreNotRepeated) {
  // An empty reply is refused with "invalid tunnel state" after one request.
  daemon_.set_reply(FakeMethod::GetTunnelState, "");
  const auto state = rpc().get_tunnel_state();
  ASSERT_FALSE(state.has_value());
  EXPECT_EQ(conversion_text(state.error()), "invalid tunnel state");

  // An access method whose kind this client does not know arrives unset.
  const std::string id = field_bytes(1, field_bytes(1, "67e55044-10b1-426f-9247-bb680e5fe0c8"));
  // An access method of unknown kind "Future" converts to an unset method and fails as
  // InvalidResponse. The count of two covers this call and the tunnel-state call, one request
  // each.
  daemon_.set_reply(FakeMethod::GetCurrentApiAccessMethod,
                    id + field_bytes(2, "Future") + field_bytes(4, ""));
  const auto method = rpc().get_current_api_access_method();
  ASSERT_FALSE(method.has_value());
  EXPECT_EQ(error_kind(method.error()), MKind::InvalidResponse);
  EXPECT_EQ(daemon_.request_count(), 2U);

  // The same id with kind "Direct" converts, and field 4 then carries the built-in method.
  daemon_.set_reply(
      FakeMethod::GetCurrentApiAccessMethod,
      id + field_bytes(2, "Direct") + field_varint(3, 1) + field_bytes(4, field_bytes(1, "")));
  const auto direct = rpc().get_current_api_access_method();
  ASSERT_TRUE(direct.has_value()) << direct.error().debug();
  EXPECT_EQ(direct->name, "Direct");
  EXPECT_EQ(direct->access_method.value,
            types::AccessMethod{types::BuiltInAccessMethod::Direct}.value);
}

TEST_F(QueriesTest, VersionInfo) {
  // A version string the conversion rejects gives InvalidResponse after a single request.
  daemon_.set_reply(FakeMethod::GetVersionInfo, field_bytes(2, field_bytes(1, "2025")));
  const auto refused = rpc().get_version_info();
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(error_kind(refused.error()), MKind::InvalidResponse);
  EXPECT_EQ(conversion_text(refused.error()), "invalid Orbelin app version");
  EXPECT_EQ(daemon_.request_count(), 1U);

  // An empty reply converts: the version is marked unsupported and no upgrade is suggested.
  daemon_.set_reply(FakeMethod::GetVersionInfo, "");
  const auto unsupported = rpc().get_version_info();
  ASSERT_TRUE(unsupported.has_value()) << unsupported.error().debug();
  EXPECT_FALSE(unsupported->supported);
  EXPECT_FALSE(unsupported->suggested_upgrade.has_value());
}

}  // namespace
}  // namespace orbelin::integration
