/*
 * Covers two areas. First, `CallError`: how it displays and debug-prints, and which errors count
 * as a lost connection. Second, `RpcClient::call` against the fake daemon. A transport error or
 * `Unavailable` status makes the client reconnect and run the body once more; any other error
 * returns after one run. A failed reconnect returns its own error and keeps the old client, and
 * calls from several threads run one at a time. The two helpers dig the OS error number or the
 * gRPC status code out of a `CallError` for the assertions.
 */
#include "orbelin-tui/integration/rpc_call.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <google/protobuf/wrappers.pb.h>

#include "management-interface/test_support/socket_path_env.hpp"
#include "orbelin-tui/integration/call_test_support.hpp"
#include "orbelin/management/transport_error.hpp"
#include "testing/fake-daemon/fake_daemon.hpp"
#include "testing/fake-daemon/socket_dir.hpp"

namespace orbelin::integration {
namespace {

using management::IoError;
using management::ManagementClient;
using management::ManagementError;
using management::RpcStatus;
using management::StatusCode;
using management::TransportError;
using management::testing::ScopedSocketPathEnv;
using orbelin::testing::FakeDaemon;
using orbelin::testing::SocketDir;
using FakeMethod = orbelin::testing::Method;
using MKind = management::ManagementErrorKind;

// The OS error number under a CallError holding GrpcTransportError.
std::optional<int> transport_os_error(const CallError& error) {
  // Every link must match for a number to come back. It needs an RPC error of the transport kind,
  // a cause that is a `TransportError`, and an I/O error inside it; otherwise the result is
  // `nullopt`.
  const ManagementError* rpc = error.rpc_error();
  if (rpc == nullptr || rpc->kind() != MKind::GrpcTransportError) return std::nullopt;
  const auto* transport = dynamic_cast<const TransportError*>(rpc->cause());
  if (transport == nullptr || !transport->io_error()) return std::nullopt;
  return transport->io_error()->raw_os_error();
}

// Only the `Rpc` kind is inspected, and it is expected to carry a status.
std::optional<StatusCode> status_code(const CallError& error) {
  const ManagementError* rpc = error.rpc_error();
  if (rpc == nullptr || rpc->kind() != MKind::Rpc) return std::nullopt;
  return rpc->status()->code;
}

TEST(CallErrorText, ValidationShowsItsText) {
  // `display` keeps the text raw. `debug` escapes the quotes and the newline, and `debug_pretty`
  // escapes them again inside an indented block.
  const CallError error = CallError::validation("MTU 9000 is \"big\"\n");
  EXPECT_EQ(error.kind(), CallError::Kind::Validation);
  EXPECT_EQ(error.display(), "validation error: MTU 9000 is \"big\"\n");
  EXPECT_EQ(error.debug(), R"(Validation("MTU 9000 is \"big\"\n"))");
  EXPECT_EQ(error.debug_pretty(), "Validation(\n    \"MTU 9000 is \\\"big\\\"\\n\",\n)");
  EXPECT_EQ(error.cause(), nullptr);
}

TEST(CallErrorText, RpcShowsTheDaemonErrorAndNamesNoCause) {
  // The displayed text is generic and leaves out the OS error. Because `cause()` is null, the
  // error chain has exactly one entry.
  const CallError error(ManagementError::grpc_transport_error(TransportError::from_io(IoError::from_errno(ENOENT))));
  EXPECT_EQ(error.kind(), CallError::Kind::Rpc);
  EXPECT_EQ(error.display(), "daemon RPC error: Management RPC server or client error");
  EXPECT_EQ(error.cause(), nullptr);
  EXPECT_EQ(management::error_chain(error), std::vector<std::string>{error.display()});
  EXPECT_EQ(error.debug(), "Rpc(" + error.rpc_error()->debug() + ")");
  EXPECT_EQ(error.debug_pretty(), "Rpc(\n    " + error.rpc_error()->debug() + ",\n)");

  // A copy points at the same `ManagementError` and does not clone it.
  const CallError copy = error;  // copies share the one error
  EXPECT_EQ(copy.rpc_error(), error.rpc_error());
  EXPECT_EQ(CallError(ManagementError::rpc(RpcStatus{StatusCode::NotFound, "x"})).display(),
            "daemon RPC error: gRPC call returned error");
}

// Only a transport error or the `Unavailable` status counts as lost. A sample of other status
// codes, a device error, an invalid response and a validation error all do not.
TEST(ConnectionLost, OnlyTransportErrorsAndUnavailable) {
  EXPECT_TRUE(is_connection_lost(
      CallError(ManagementError::grpc_transport_error(TransportError::with_text("broken pipe")))));
  EXPECT_TRUE(is_connection_lost(CallError(ManagementError::rpc(RpcStatus{StatusCode::Unavailable, ""}))));
  for (int code : {1, 2, 4, 7, 13, 15, 16}) {
    EXPECT_FALSE(is_connection_lost(CallError(ManagementError::rpc(RpcStatus{static_cast<StatusCode>(code), ""}))))
        << code;
  }
  EXPECT_FALSE(is_connection_lost(CallError(ManagementError{MKind::DeviceNotFound})));
  EXPECT_FALSE(is_connection_lost(CallError(
      ManagementError::invalid_response(management::TypeConversionError::invalid_argument("invalid tunnel state")))));
  EXPECT_FALSE(is_connection_lost(CallError::validation("x")));
}

// The socket path points at a file that does not exist, so `connect` fails at once with `ENOENT`
// rather than waiting.
TEST(RpcConnect, NoDaemonFailsAtOnceWithTheTransportError) {
  SocketDir dir;
  ScopedSocketPathEnv env(dir.socket("absent.sock"));
  std::expected<RpcClient, CallError> client = RpcClient::connect();
  ASSERT_FALSE(client.has_value());
  EXPECT_EQ(transport_os_error(client.error()), ENOENT);
  EXPECT_EQ(client.error().display(), "daemon RPC error: Management RPC server or client error");
}

class RpcClientTest : public testing::DaemonTest {
 protected:
  // A body that counts its runs and records how each run ended.
  struct CountedBody {
    std::vector<std::string> outcomes;
    // Records one outcome per run. Tests pass it through `std::ref` so the counts land in the
    // test's own object and not in a copy inside `call`.
    std::expected<void, CallError> operator()(ManagementClient& client) {
      std::expected<void, ManagementError> result = client.set_allow_lan(true);
      outcomes.push_back(result ? "ok" : result.error().debug());
      return to_call_result(std::move(result));
    }
  };
};

// A serialized `BoolValue`, used as the daemon's reply to calls that answer with a bool.
std::string bool_value(bool value) {
  google::protobuf::BoolValue message;
  message.set_value(value);
  return message.SerializeAsString();
}

// Three different operations each fail once. Each sends two identical requests, and the bool reply
// of the second run is what `disconnect_tunnel` returns.
TEST_F(RpcClientTest, UnavailableThenSuccessRunsTwiceWithTheSameRequest) {
  daemon_.fail_next(FakeMethod::SetAllowLan, grpc::StatusCode::UNAVAILABLE);
  ASSERT_TRUE(rpc().set_allow_lan(true).has_value());
  EXPECT_EQ(daemon_.requests(FakeMethod::SetAllowLan), (std::vector<std::string>{"\x08\x01", "\x08\x01"}));

  daemon_.fail_next(FakeMethod::DisconnectTunnel, grpc::StatusCode::UNAVAILABLE);
  daemon_.set_reply(FakeMethod::DisconnectTunnel, bool_value(true));
  EXPECT_EQ(rpc().disconnect_tunnel(), true);
  const std::string client_name = "\x0a\x0borbelin-tui";
  EXPECT_EQ(daemon_.requests(FakeMethod::DisconnectTunnel), (std::vector<std::string>{client_name, client_name}));

  daemon_.fail_next(FakeMethod::AddSplitTunnelApp, grpc::StatusCode::UNAVAILABLE);
  const std::filesystem::path app = "/usr/bin/app";
  ASSERT_TRUE(rpc().add_split_tunnel_app(app).has_value());
  const std::vector<std::string> sent = daemon_.requests(FakeMethod::AddSplitTunnelApp);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], sent[1]);
}

// Two failures in a row end after the second run and return that failure. There is no third
// attempt.
TEST_F(RpcClientTest, UnavailableTwiceReturnsTheSecondFailure) {
  daemon_.fail_next(FakeMethod::SetAllowLan, grpc::StatusCode::UNAVAILABLE, "first");
  daemon_.fail_next(FakeMethod::SetAllowLan, grpc::StatusCode::UNAVAILABLE, "second");
  CountedBody body;
  std::expected<void, CallError> result = rpc().call(std::ref(body));
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().rpc_error()->status()->message, "second");
  EXPECT_EQ(body.outcomes.size(), 2u);
}

// These codes are not lost connections, so there is exactly one request and the status code comes
// back unchanged.
TEST_F(RpcClientTest, OtherFailuresRunOnce) {
  for (const auto code : {grpc::StatusCode::INTERNAL, grpc::StatusCode::PERMISSION_DENIED,
                          grpc::StatusCode::UNKNOWN, grpc::StatusCode::NOT_FOUND}) {
    SCOPED_TRACE(code);
    daemon_.clear_requests();
    daemon_.fail_next(FakeMethod::SetLockdownMode, code);
    std::expected<void, CallError> result = rpc().set_lockdown_mode(true);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(status_code(result.error()), static_cast<StatusCode>(code));
    EXPECT_EQ(daemon_.request_count(FakeMethod::SetLockdownMode), 1u);
  }
}

// The body returns the error directly, so only the error kind decides whether `call` runs it
// again: two runs for a transport error, one for everything else.
TEST_F(RpcClientTest, RetryDependsOnlyOnTheErrorKind) {
  struct Case {
    const char* label;
    std::function<CallError()> error;
    std::size_t runs;
  };
  const Case cases[] = {
      {"transport error", [] { return CallError(ManagementError::grpc_transport_error(TransportError::with_text("x"))); },
       2},
      {"invalid response",
       [] { return CallError(ManagementError::invalid_response(management::TypeConversionError::invalid_argument("x"))); },
       1},
      {"validation", [] { return CallError::validation("x"); }, 1},
      {"device error", [] { return CallError(ManagementError{MKind::TooManyDevices}); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::size_t runs = 0;
    std::expected<int, CallError> result = rpc().call([&](ManagementClient&) -> std::expected<int, CallError> {
      ++runs;
      return std::unexpected(c.error());
    });
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(runs, c.runs);
  }
}

TEST_F(RpcClientTest, FailingReconnectReturnsItsErrorAndKeepsTheOldClient) {
  daemon_.fail_next(FakeMethod::SetAllowLan, grpc::StatusCode::UNAVAILABLE);
  // After the `UNAVAILABLE` failure, the reconnect goes to a missing socket. Its `ENOENT` error is
  // returned and the body is not run again.
  env_.set(dir_.socket("absent.sock"));
  CountedBody body;
  std::expected<void, CallError> result = rpc().call(std::ref(body));
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(transport_os_error(result.error()), ENOENT);
  EXPECT_EQ(body.outcomes.size(), 1u);

  // The path still leads nowhere, so only the old client can reach the daemon.
  EXPECT_TRUE(rpc().set_allow_lan(false).has_value());
  EXPECT_EQ(daemon_.request_count(FakeMethod::SetAllowLan), 2u);
}

TEST_F(RpcClientTest, DaemonRestartedBetweenCallsCostsOneReconnect) {
  ASSERT_TRUE(rpc().set_allow_lan(true).has_value());
  // The connection made before the restart fails with `Unavailable`. One reconnect follows, and
  // the second run succeeds.
  ASSERT_TRUE(daemon_.restart().has_value());
  CountedBody body;
  EXPECT_TRUE(rpc().call(std::ref(body)).has_value());
  ASSERT_EQ(body.outcomes.size(), 2u);
  EXPECT_NE(body.outcomes[0].find("Unavailable"), std::string::npos) << body.outcomes[0];
  EXPECT_EQ(body.outcomes[1], "ok");
  EXPECT_EQ(daemon_.request_count(FakeMethod::SetAllowLan), 2u);
}

TEST_F(RpcClientTest, DaemonGoneAfterConnectGivesTheReconnectError) {
  // With the daemon stopped, the first run fails and so does the reconnect. The error returned is
  // the reconnect's transport error.
  daemon_.stop();
  std::expected<bool, CallError> result = rpc().connect_tunnel();
  ASSERT_FALSE(result.has_value());
  EXPECT_TRUE(transport_os_error(result.error()).has_value()) << result.error().debug();
}

TEST_F(RpcClientTest, OperationsReturnTheDaemonsAnswer) {
  // An empty reply decodes to the defaults: `false` and an empty string.
  daemon_.set_reply(FakeMethod::ConnectTunnel, std::string{});
  EXPECT_EQ(rpc().connect_tunnel(), false);
  daemon_.set_reply(FakeMethod::ReconnectTunnel, bool_value(true));
  EXPECT_EQ(rpc().reconnect_tunnel(), true);
  daemon_.set_reply(FakeMethod::GetCurrentVersion, std::string{});
  EXPECT_EQ(rpc().get_current_version(), "");
  // A reply that does not decode is the daemon's fault, not a lost connection.
  daemon_.set_reply(FakeMethod::GetCurrentVersion, std::string("\xff"));
  std::expected<std::string, CallError> garbled = rpc().get_current_version();
  ASSERT_FALSE(garbled.has_value());
  // The undecodable reply surfaces as `Internal` and is not repeated. The count of two covers the
  // earlier successful call plus this one.
  EXPECT_EQ(status_code(garbled.error()), StatusCode::Internal);
  EXPECT_EQ(daemon_.request_count(FakeMethod::GetCurrentVersion), 2u);

  // The client refuses this path with `PathMustBeUtf8` before anything is sent.
  std::expected<void, CallError> refused = rpc().remove_split_tunnel_app("/opt/\xc3\x28");
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().rpc_error()->kind(), MKind::PathMustBeUtf8);
  EXPECT_EQ(daemon_.request_count(FakeMethod::RemoveSplitTunnelApp), 0u);
}

TEST_F(RpcClientTest, EveryToggleReachesItsMethod) {
  ASSERT_TRUE(rpc().set_auto_connect(true).has_value());
  ASSERT_TRUE(rpc().set_enable_ipv6(true).has_value());
  ASSERT_TRUE(rpc().set_enable_zemra(true).has_value());
  ASSERT_TRUE(rpc().set_zemra_direct_only(false).has_value());
  ASSERT_TRUE(rpc().set_split_tunnel_state(true).has_value());
  ASSERT_TRUE(rpc().rotate_wireguard_key().has_value());
  ASSERT_TRUE(rpc().clear_all_relay_overrides().has_value());
  ASSERT_TRUE(rpc().add_split_tunnel_process(-1).has_value());
  ASSERT_TRUE(rpc().remove_split_tunnel_process(0).has_value());
  std::vector<std::optional<FakeMethod>> methods;
  // The unfiltered request log keeps the order across methods, so each toggle must have reached
  // its own method in sequence.
  for (const orbelin::testing::RecordedRequest& request : daemon_.requests()) methods.push_back(request.method);
  EXPECT_EQ(methods, (std::vector<std::optional<FakeMethod>>{
                         FakeMethod::SetAutoConnect, FakeMethod::SetEnableIpv6, FakeMethod::SetEnableZemra,
                         FakeMethod::SetZemraDirectOnly, FakeMethod::SetSplitTunnelState,
                         FakeMethod::RotateWireguardKey, FakeMethod::ClearAllRelayOverrides,
                         FakeMethod::AddSplitTunnelProcess, FakeMethod::RemoveSplitTunnelProcess}));
  EXPECT_EQ(daemon_.requests(FakeMethod::AddSplitTunnelProcess)[0].size(), 11u);
  // A process id of 0 leaves every field at its default, so the request is empty.
  EXPECT_EQ(daemon_.requests(FakeMethod::RemoveSplitTunnelProcess)[0], "");
}

// Calls from several threads, some of them reconnecting, never overlap: every
// run of one call (its repeat included) comes before any run of the next.
TEST_F(RpcClientTest, ConcurrentCallsNeverInterleave) {
  // There are 48 calls in all. Ids 0, 6, … 42 lose their connection once, which is eight calls.
  constexpr int kThreads = 4;
  constexpr int kCallsPerThread = 12;
  std::mutex log_mutex;
  std::vector<int> log;  // the call id at the start and the end of every run
  // `inside` counts runs in progress. Entering while it is above zero means two runs overlap.
  int inside = 0;
  int overlaps = 0;

  std::vector<std::thread> threads;
  // Each thread captures its own copy of `shared`, and all copies use one client.
  RpcClient shared = rpc();  // copies share one client
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t, client = shared]() mutable {
      for (int n = 0; n < kCallsPerThread; ++n) {
        const int id = t * kCallsPerThread + n;
        // Every sixth call finds its connection lost at first, and reconnects.
        bool lose_connection = id % 6 == 0;
        std::expected<void, CallError> result = client.call([&](ManagementClient& management) {
          {
            std::lock_guard lock(log_mutex);
            overlaps += inside++ > 0 ? 1 : 0;
            log.push_back(id);
          }
          // `std::exchange` clears the flag on the first run, so the repeat after reconnecting
          // really sends.
          std::expected<void, ManagementError> sent =
              std::exchange(lose_connection, false)
                  ? std::unexpected(ManagementError::rpc(RpcStatus{StatusCode::Unavailable, "lost"}))
                  : management.set_allow_lan(true);
          {
            std::lock_guard lock(log_mutex);
            --inside;
            log.push_back(id);
          }
          return to_call_result(std::move(sent));
        });
        EXPECT_TRUE(result.has_value());
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

  EXPECT_EQ(overlaps, 0);
  // Each call's runs form one unbroken block of the log.
  std::vector<bool> finished(kThreads * kCallsPerThread, false);
  // A call is marked finished where its block of ids ends. If that id shows up again later,
  // another call ran in between.
  for (std::size_t i = 0; i < log.size(); ++i) {
    ASSERT_FALSE(finished[static_cast<std::size_t>(log[i])]) << "call " << log[i] << " ran again after another call";
    if (i + 1 == log.size() || log[i + 1] != log[i]) finished[static_cast<std::size_t>(log[i])] = true;
  }
  // There are two log entries per run. 48 calls plus 8 repeats make 56 runs, so 112 entries.
  EXPECT_EQ(log.size(), static_cast<std::size_t>(2 * (kThreads * kCallsPerThread + kThreads * kCallsPerThread / 6)));
  // Simulated losses never reach the daemon, so it sees exactly one request per call: 48.
  EXPECT_EQ(daemon_.request_count(FakeMethod::SetAllowLan), static_cast<std::size_t>(kThreads * kCallsPerThread));
}

}  // namespace
}  // namespace orbelin::integration
