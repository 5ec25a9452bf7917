/*
 * Exercises the management client end to end over Unix sockets: how connect resolves the socket
 * path from the environment and reports OS errors, the exact request bytes each operation sends,
 * how failure statuses, undecodable replies and lost connections surface as errors, and how
 * streams end, fail and are cancelled. Most tests run against a FakeDaemon through the
 * ConnectedClientTest fixture. They script replies, failures, held calls and stream contents, then
 * check what the daemon recorded. A few stand up raw sockets or a real gRPC generic server to see
 * what actually reaches the peer. Each case sets the socket path variable through a
 * ScopedSocketPathEnv that lives only for that case.
 */
#include "orbelin/management/client.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <google/protobuf/wrappers.pb.h>
#include <grpcpp/generic/async_generic_service.h>
#include <grpcpp/security/server_credentials.h>
#include <grpcpp/server_builder.h>

#include "management-interface/test_support/connected_client.hpp"
#include "management-interface/test_support/socket_path_env.hpp"
#include "orbelin/management/ipc_connector.hpp"
#include "orbelin/management/library_logs.hpp"
#include "testing/fake-daemon/fake_daemon.hpp"
#include "testing/fake-daemon/socket_dir.hpp"

namespace orbelin::management {
namespace {

namespace mi = orbelin_daemon::management_interface;
using orbelin::management::testing::ScopedSocketPathEnv;
using orbelin::testing::FakeDaemon;
using orbelin::testing::Reply;
using orbelin::testing::SocketDir;
using orbelin::testing::StreamScript;
using FakeMethod = orbelin::testing::Method;
using Kind = ManagementErrorKind;

// The OS error under a GrpcTransportError; none for any other error.
std::optional<IoError> transport_io_error(const ManagementError& error) {
  // Only transport errors can carry an OS error, so the kind is checked before any cast of the
  // cause.
  if (error.kind() != Kind::GrpcTransportError) return std::nullopt;
  // dynamic_cast yields null when the cause is some other error type; the io_error check covers a
  // TransportError that wraps no I/O error.
  const auto* transport = dynamic_cast<const TransportError*>(error.cause());
  if (transport == nullptr || !transport->io_error()) return std::nullopt;
  return *transport->io_error();
}

// A Unix socket bound at `path`; listening or not. Closed at the end of the scope.
class BoundSocket {
 public:
  // The socket is opened in the member initializer; if socket() fails, fd_ is negative and the &&
  // chain below skips bind and listen, leaving ok_ false.
  BoundSocket(const std::string& path, bool listening) : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // copy stops one byte short of sun_path's size, so the zeroed address always keeps a
    // terminating NUL; a longer path is truncated here.
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    // listen runs only when listening is asked for; a socket that is bound but not listening
    // refuses connections, which the ECONNREFUSED case relies on.
    ok_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
          (!listening || ::listen(fd_, 8) == 0);
  }
  ~BoundSocket() {
    // Only a descriptor that socket() actually returned is closed.
    if (fd_ >= 0) ::close(fd_);
  }
  // Copying is deleted so two objects never close the same descriptor.
  BoundSocket(const BoundSocket&) = delete;
  BoundSocket& operator=(const BoundSocket&) = delete;
  [[nodiscard]] bool ok() const { return ok_; }
  [[nodiscard]] int fd() const { return fd_; }

 private:
  int fd_;
  bool ok_ = false;
};

// A path in `dir` of exactly `bytes` bytes.
std::string path_of_length(const SocketDir& dir, std::size_t bytes) {
  // The directory and the separator count toward the total, so only the remainder is filled: with
  // a 20-byte prefix and bytes = 107, 87 'p' characters are appended. bytes must not be smaller
  // than the prefix.
  std::string path = dir.dir().string() + "/";
  path.append(bytes - path.size(), 'p');
  return path;
}

TEST(Connect, SocketPathTable) {
  SocketDir dir;
  ASSERT_TRUE(dir.ok());
  FakeDaemon daemon;
  // The longest path that still connects; one byte more is refused as invalid input in the table
  // below.
  const std::string path_107 = path_of_length(dir, 107);
  ASSERT_TRUE(daemon.start(path_107).has_value());
  // A name holding bytes that are not valid UTF-8, bound and listening, shows the connector passes
  // raw path bytes through without checking them.
  const std::string not_utf8 = dir.dir().string() + "/\xff\xfe.sock";
  BoundSocket listening_not_utf8(not_utf8, true);
  ASSERT_TRUE(listening_not_utf8.ok());
  // Bound without listen, so connecting here is refused rather than reported as a missing file.
  const std::string refusing = dir.socket("refusing.sock");
  BoundSocket bound_only(refusing, false);
  ASSERT_TRUE(bound_only.ok());

  struct Case {
    const char* label;
    std::optional<std::string> variable;
    std::optional<int> os_error;  // none: connects
    // Marks a case that is checked by IoError kind instead of by errno, because the failure
    // carries no OS error number.
    bool invalid_input = false;
  };
  const Case cases[] = {
      {"107 bytes", path_107, std::nullopt},
      {"bytes that are not UTF-8, used unchanged", not_utf8, std::nullopt},
      // The empty value is used as it is, not replaced by the default.
      {"empty", "", EINVAL},
      {"108 bytes", path_of_length(dir, 108), std::nullopt, true},
      {"no socket file", dir.socket("absent.sock"), ENOENT},
      {"nobody listening", refusing, ECONNREFUSED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ScopedSocketPathEnv env(c.variable);
    // socket_path must echo the variable byte for byte, the empty string included.
    EXPECT_EQ(ipc_connector::socket_path(), *c.variable);
    std::expected<ManagementClient, ManagementError> client = ManagementClient::connect();
    // Cases that expect neither an errno nor invalid input must connect.
    if (!c.os_error && !c.invalid_input) {
      EXPECT_TRUE(client.has_value()) << client.error().debug();
      continue;
    }
    ASSERT_FALSE(client.has_value());
    // Every connect failure shows the same display text; the detail lives only in the cause chain,
    // which transport_io_error digs out.
    EXPECT_EQ(client.error().display(), "Management RPC server or client error");
    const std::optional<IoError> io = transport_io_error(client.error());
    ASSERT_TRUE(io.has_value()) << client.error().debug();
    if (c.invalid_input) {
      EXPECT_EQ(io->kind(), IoErrorKind::InvalidInput);
    } else {
      EXPECT_EQ(io->raw_os_error(), c.os_error) << io->display();
    }
  }
}

TEST(Connect, WithoutTheVariableUsesTheDefaultPath) {
  ScopedSocketPathEnv env(std::nullopt);
  EXPECT_EQ(ipc_connector::socket_path(), "/var/run/orbelin-vpn");
  // Skipped rather than failed where a real daemon socket exists, since the missing-file
  // expectation cannot hold there.
  if (std::filesystem::exists("/var/run/orbelin-vpn")) GTEST_SKIP() << "a daemon socket exists on this machine";
  std::expected<ManagementClient, ManagementError> client = ManagementClient::connect();
  ASSERT_FALSE(client.has_value());
  // The default path goes through the same connector as any other, so a missing socket file
  // reports ENOENT.
  EXPECT_EQ(transport_io_error(client.error())->raw_os_error(), ENOENT);
}

TEST(Connect, RawConnectorHandsOverAConnectedNonBlockingSocket) {
  SocketDir dir;
  BoundSocket listener(dir.socket(), true);
  ASSERT_TRUE(listener.ok());
  // Bypasses the client to inspect the descriptor ipc_connector hands over; both flags must
  // already be set on it.
  std::expected<int, IoError> fd = ipc_connector::connect(dir.socket());
  ASSERT_TRUE(fd.has_value()) << fd.error().display();
  EXPECT_NE(::fcntl(*fd, F_GETFL) & O_NONBLOCK, 0);
  EXPECT_NE(::fcntl(*fd, F_GETFD) & FD_CLOEXEC, 0);
  ::close(*fd);
}

// Answers every call with Unimplemented and keeps what its headers said.
class HeaderRecorder final : public grpc::CallbackGenericService {
 public:
  // Runs once per incoming call; the headers are copied under the mutex because the test thread
  // reads them after the server shuts down.
  grpc::ServerGenericBidiReactor* CreateReactor(grpc::GenericCallbackServerContext* context) override {
    {
      std::lock_guard lock(mutex_);
      authority_ = context->host();
      path_ = context->method();
      // user-agent is optional metadata; when it is absent, user_agent_ stays empty.
      if (auto agent = context->client_metadata().find("user-agent"); agent != context->client_metadata().end()) {
        // Metadata values are gRPC string_refs, so they are copied by data and size.
        user_agent_.assign(agent->second.data(), agent->second.size());
      }
    }
    class Refusal final : public grpc::ServerGenericBidiReactor {
     public:
      // Finishing in the constructor ends the call with Unimplemented at once, without reading any
      // request message.
      Refusal() { Finish(grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "")); }
      // The reactor owns itself: gRPC calls OnDone once the call is over, and that is the only
      // place it is freed.
      void OnDone() override { delete this; }
    };
    return new Refusal;
  }

  // Guards the three strings, which the server's thread writes and the test thread reads.
  std::mutex mutex_;
  std::string authority_, path_, user_agent_;
};

TEST(Channel, RequestsCarryThePlaceholderAuthorityAndNoAgentOfOurOwn) {
  install_library_log_bridges();
  SocketDir dir;
  HeaderRecorder recorder;
  grpc::ServerBuilder builder;
  // A stock gRPC server on the socket path, so the recorded headers are exactly what the client
  // sends.
  builder.AddListeningPort("unix:" + dir.socket(), grpc::InsecureServerCredentials());
  builder.RegisterCallbackGenericService(&recorder);
  std::unique_ptr<grpc::Server> server = builder.BuildAndStart();
  ASSERT_NE(server, nullptr);
  {
    ScopedSocketPathEnv env(dir.socket());
    std::expected<ManagementClient, ManagementError> client = ManagementClient::connect();
    ASSERT_TRUE(client.has_value());
    std::expected<void, ManagementError> result = client->set_allow_lan(true);
    ASSERT_FALSE(result.has_value());
    // Unimplemented arrives as an Rpc error carrying the server's code, proving the request
    // reached the recorder.
    EXPECT_EQ(result.error().status()->code, StatusCode::Unimplemented);
  }
  server->Shutdown();
  std::lock_guard lock(recorder.mutex_);
  // The authority is a fixed placeholder, not derived from the socket path.
  EXPECT_EQ(recorder.authority_, "[::]:50051");
  EXPECT_EQ(recorder.path_, "/orbelin_daemon.management_interface.ManagementService/SetAllowLan");
  // Only gRPC's own agent prefix is checked: nothing may be put ahead of it.
  EXPECT_TRUE(recorder.user_agent_.starts_with("grpc-c++/")) << recorder.user_agent_;
}

// A channel made over a descriptor has no connectivity state that connect
// could wait on, so a peer that accepts and hangs up without speaking HTTP/2
// is found out at the first call, which fails as a lost connection does.
TEST(Connect, PeerThatHangsUpIsFoundAtTheFirstCall) {
  SocketDir dir;
  BoundSocket listener(dir.socket(), true);
  ASSERT_TRUE(listener.ok());
  ScopedSocketPathEnv env(dir.socket());
  // connect returns before anything is accepted, because the kernel queues a Unix connection in
  // the listen backlog; the accept below then takes that queued connection.
  std::expected<ManagementClient, ManagementError> client = ManagementClient::connect();
  ASSERT_TRUE(client.has_value());
  const int accepted = ::accept(listener.fd(), nullptr, nullptr);
  ASSERT_GE(accepted, 0);
  ::close(accepted);
  std::expected<void, ManagementError> result = client->set_allow_lan(true);
  ASSERT_FALSE(result.has_value());
  // The hang-up is reported as an Rpc error with a status, not as a transport error.
  ASSERT_EQ(result.error().kind(), Kind::Rpc);
  EXPECT_EQ(result.error().status()->code, StatusCode::Unavailable);
}

using ClientTest = orbelin::management::testing::ConnectedClientTest;

// Serialized google.protobuf.StringValue, used both as scripted daemon replies and as expected
// request bytes.
std::string string_value(const std::string& text) {
  google::protobuf::StringValue message;
  message.set_value(text);
  return message.SerializeAsString();
}

// Serialized google.protobuf.BoolValue, used for the replies of the tunnel operations.
std::string bool_value(bool value) {
  google::protobuf::BoolValue message;
  message.set_value(value);
  return message.SerializeAsString();
}

TEST_F(ClientTest, RequestBytesOfEveryOperation) {
  using Op = std::function<bool(ManagementClient&)>;
  struct Case {
    const char* label;
    Op op;
    FakeMethod method;
    std::string bytes;
  };
  // Each case pairs one call with the method the daemon must record and the exact bytes it must
  // receive; false, zero and empty arguments give empty messages because proto3 leaves
  // default-valued fields out.
  const Case cases[] = {
      {"connect", [](ManagementClient& c) { return c.connect_tunnel().has_value(); }, FakeMethod::ConnectTunnel, ""},
      {"disconnect sends the client name",
       [](ManagementClient& c) { return c.disconnect_tunnel().has_value(); }, FakeMethod::DisconnectTunnel,
       std::string("\x0a\x0b", 2) + "orbelin-tui"},
      {"reconnect", [](ManagementClient& c) { return c.reconnect_tunnel().has_value(); }, FakeMethod::ReconnectTunnel,
       ""},
      {"false is an empty message", [](ManagementClient& c) { return c.set_allow_lan(false).has_value(); },
       FakeMethod::SetAllowLan, ""},
      {"allow lan", [](ManagementClient& c) { return c.set_allow_lan(true).has_value(); }, FakeMethod::SetAllowLan,
       "\x08\x01"},
      {"lockdown", [](ManagementClient& c) { return c.set_lockdown_mode(true).has_value(); },
       FakeMethod::SetLockdownMode, "\x08\x01"},
      {"auto-connect", [](ManagementClient& c) { return c.set_auto_connect(true).has_value(); },
       FakeMethod::SetAutoConnect, "\x08\x01"},
      {"ipv6", [](ManagementClient& c) { return c.set_enable_ipv6(true).has_value(); }, FakeMethod::SetEnableIpv6,
       "\x08\x01"},
      {"zemra", [](ManagementClient& c) { return c.set_enable_zemra(true).has_value(); }, FakeMethod::SetEnableZemra,
       "\x08\x01"},
      {"zemra direct only", [](ManagementClient& c) { return c.set_zemra_direct_only(true).has_value(); },
       FakeMethod::SetZemraDirectOnly, "\x08\x01"},
      {"split tunnel state", [](ManagementClient& c) { return c.set_split_tunnel_state(true).has_value(); },
       FakeMethod::SetSplitTunnelState, "\x08\x01"},
      {"clear overrides", [](ManagementClient& c) { return c.clear_all_relay_overrides().has_value(); },
       FakeMethod::ClearAllRelayOverrides, ""},
      {"rotate key", [](ManagementClient& c) { return c.rotate_wireguard_key().has_value(); },
       FakeMethod::RotateWireguardKey, ""},
      {"current version", [](ManagementClient& c) { return c.get_current_version().has_value(); },
       FakeMethod::GetCurrentVersion, ""},
      {"negative pid is a ten-byte varint",
       [](ManagementClient& c) { return c.add_split_tunnel_process(-1).has_value(); },
       FakeMethod::AddSplitTunnelProcess, std::string("\x08\xff\xff\xff\xff\xff\xff\xff\xff\xff\x01", 11)},
      {"pid 0 is an empty message", [](ManagementClient& c) { return c.add_split_tunnel_process(0).has_value(); },
       FakeMethod::AddSplitTunnelProcess, ""},
      {"remove pid", [](ManagementClient& c) { return c.remove_split_tunnel_process(300).has_value(); },
       FakeMethod::RemoveSplitTunnelProcess, "\x08\xac\x02"},
      {"app path", [](ManagementClient& c) { return c.add_split_tunnel_app("/usr/bin/fïrefox").has_value(); },
       FakeMethod::AddSplitTunnelApp, string_value("/usr/bin/fïrefox")},
      {"empty app path is an empty message",
       [](ManagementClient& c) { return c.remove_split_tunnel_app("").has_value(); },
       FakeMethod::RemoveSplitTunnelApp, ""},
  };
  // The three tunnel operations return a bool, so they get a BoolValue reply; every case below
  // must still succeed for its request to be checked.
  daemon_.set_reply(FakeMethod::ConnectTunnel, bool_value(true));
  daemon_.set_reply(FakeMethod::DisconnectTunnel, bool_value(true));
  daemon_.set_reply(FakeMethod::ReconnectTunnel, bool_value(true));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Cleared per case, so the single recorded request belongs to this operation alone.
    daemon_.clear_requests();
    ASSERT_TRUE(c.op(client()));
    const std::vector<orbelin::testing::RecordedRequest> requests = daemon_.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, c.method);
    EXPECT_EQ(requests[0].bytes, c.bytes);
  }
}

TEST_F(ClientTest, RepliesAreReturnedAsTheyCame) {
  daemon_.set_reply(FakeMethod::ConnectTunnel, std::string{});  // field 1 absent
  // An empty reply decodes as a default BoolValue, so the call reports false rather than failing.
  EXPECT_EQ(client().connect_tunnel(), false);
  daemon_.set_reply(FakeMethod::ReconnectTunnel, bool_value(true));
  EXPECT_EQ(client().reconnect_tunnel(), true);
  // An empty version string is a valid result and is returned as such, not turned into an error.
  daemon_.set_reply(FakeMethod::GetCurrentVersion, string_value(""));
  EXPECT_EQ(client().get_current_version(), "");
  daemon_.set_reply(FakeMethod::GetCurrentVersion, string_value("2026.6-beta1"));
  EXPECT_EQ(client().get_current_version(), "2026.6-beta1");
}

TEST_F(ClientTest, PathThatIsNotUtf8IsRefusedBeforeSending) {
  // Both member function pointers share one signature, so a single loop drives add and remove.
  for (const auto& op : {&ManagementClient::add_split_tunnel_app, &ManagementClient::remove_split_tunnel_app}) {
    // The path holds a byte that is not valid UTF-8, so the call must fail before any request is
    // built.
    std::expected<void, ManagementError> result = (client().*op)(std::filesystem::path("/opt/\xff/app"));
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind(), Kind::PathMustBeUtf8);
    EXPECT_EQ(result.error().display(), "Unexpected non-UTF8 string");
  }
  // Nothing reached the daemon, so the check happens on the client side.
  EXPECT_EQ(daemon_.request_count(), 0u);
}

// op returns the error of a failed call, or none; error_of erases each call's result type so
// different operations fit one table.
struct StatusCase {
  const char* label;
  std::function<std::optional<ManagementError>(ManagementClient&)> op;
  FakeMethod method;
};

// Takes the result by value and moves its error out, because ManagementError cannot be copied.
std::optional<ManagementError> error_of(auto result) {
  if (result) return std::nullopt;
  return std::move(result.error());
}

// Every operation here keeps the daemon's status as it came (Rpc), whatever the code.
TEST_F(ClientTest, FailureStatusesBecomeRpcErrors) {
  const StatusCase cases[] = {
      {"connect", [](ManagementClient& c) { return error_of(c.connect_tunnel()); }, FakeMethod::ConnectTunnel},
      {"lockdown", [](ManagementClient& c) { return error_of(c.set_lockdown_mode(true)); },
       FakeMethod::SetLockdownMode},
      {"version", [](ManagementClient& c) { return error_of(c.get_current_version()); },
       FakeMethod::GetCurrentVersion},
      {"app", [](ManagementClient& c) { return error_of(c.add_split_tunnel_app("/a")); },
       FakeMethod::AddSplitTunnelApp},
  };
  for (const StatusCase& c : cases) {
    // NOT_FOUND, ALREADY_EXISTS and UNAUTHENTICATED are codes the device mapping turns into other
    // kinds; for these operations they must stay Rpc.
    for (const auto code : {grpc::StatusCode::NOT_FOUND, grpc::StatusCode::UNAVAILABLE,
                            grpc::StatusCode::ALREADY_EXISTS, grpc::StatusCode::UNAUTHENTICATED}) {
      SCOPED_TRACE(std::string(c.label) + " code " + std::to_string(code));
      // Re-armed every iteration, just before the single call it is meant to fail.
      daemon_.fail_next(c.method, code, "daemon says no");
      std::optional<ManagementError> error = c.op(client());
      ASSERT_TRUE(error.has_value());
      ASSERT_EQ(error->kind(), Kind::Rpc);
      // The code carries over by value cast and the message must arrive unchanged.
      EXPECT_EQ(*error->status(), (RpcStatus{static_cast<StatusCode>(code), "daemon says no"}));
    }
  }
}

TEST_F(ClientTest, RepliesThatDoNotDecodeFailWithInternal) {
  struct Case {
    Reply reply;
    const char* named;  // what the status message names
  };
  // A decode failure is reported as an Internal status that the client makes itself, still of kind
  // Rpc, with the decoder's field path in the message.
  const Case cases[] = {
      {Reply::no_message(), "no message"},
      {Reply::message(std::string("\x0a\x05" "ab", 4)), "StringValue.value"},      // truncated
      {Reply::message(std::string("\x0a\x02\xc3\x28", 4)), "StringValue.value"},  // not UTF-8
  };
  for (const Case& c : cases) {
    daemon_.set_reply(FakeMethod::GetCurrentVersion, c.reply);
    std::expected<std::string, ManagementError> version = client().get_current_version();
    ASSERT_FALSE(version.has_value());
    ASSERT_EQ(version.error().kind(), Kind::Rpc);
    EXPECT_EQ(version.error().status()->code, StatusCode::Internal) << version.error().debug();
    EXPECT_NE(version.error().status()->message.find(c.named), std::string::npos) << version.error().debug();
  }
  // The connection is still good.
  daemon_.set_reply(FakeMethod::GetCurrentVersion, string_value("1"));
  // A reply that fails to decode does not close the channel: the next call on the same client
  // succeeds.
  EXPECT_EQ(client().get_current_version(), "1");
}

TEST_F(ClientTest, LostConnectionFailsWithUnavailable) {
  // Stopping the daemon drops the connection the fixture established.
  daemon_.stop();
  std::expected<void, ManagementError> result = client().set_allow_lan(true);
  ASSERT_FALSE(result.has_value());
  ASSERT_EQ(result.error().kind(), Kind::Rpc);
  EXPECT_EQ(result.error().status()->code, StatusCode::Unavailable);
  // The client never reconnects by itself.
  ASSERT_TRUE(daemon_.restart().has_value());
  // Even with a daemon listening again, the old channel keeps failing with Unavailable.
  result = client().set_allow_lan(true);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().status()->code, StatusCode::Unavailable);
  // No recorded request shows that the retry never reached the restarted daemon.
  EXPECT_EQ(daemon_.request_count(), 0u);
}

std::string log_line(const std::string& text) {
  mi::LogMessage message;
  message.set_message(text);
  return message.SerializeAsString();
}

using LogNext = StreamNext<mi::LogMessage>;

// Flattens one stream step to text: an item with its message, the end, or a status with its
// numeric code, so whole sequences compare as string vectors.
std::string describe(const LogNext& next) {
  if (const auto* item = std::get_if<mi::LogMessage>(&next)) return "item " + item->message();
  if (std::holds_alternative<StreamEnd>(next)) return "end";
  // Anything that is neither an item nor the end must be a status.
  return "status " + std::to_string(static_cast<int>(std::get<RpcStatus>(next).code));
}

// Reads until the first step that is not an item and keeps that final step; it does not return
// while items keep coming.
std::vector<std::string> read_all(StreamReader<mi::LogMessage>& reader) {
  std::vector<std::string> seen;
  for (;;) {
    seen.push_back(describe(reader.next()));
    if (!seen.back().starts_with("item")) return seen;
  }
}

TEST_F(ClientTest, StreamYieldsItemsThenItsEnd) {
  daemon_.set_stream_script(FakeMethod::LogListen, StreamScript{{log_line("one"), log_line("two")}, grpc::Status::OK});
  StreamReader<mi::LogMessage> reader = client().log_listen();
  EXPECT_EQ(read_all(reader), (std::vector<std::string>{"item one", "item two", "end"}));
  // A reader that has ended keeps reporting the end on later reads.
  EXPECT_EQ(describe(reader.next()), "end");
}

TEST_F(ClientTest, StreamEndsWithItsFailureStatus) {
  daemon_.set_stream_script(FakeMethod::LogListen,
                            StreamScript{{log_line("one"), log_line("two")}, grpc::Status(grpc::DATA_LOSS, "x")});
  StreamReader<mi::LogMessage> reader = client().log_listen();
  // Items sent before the failure are still delivered, then the DATA_LOSS status shows as its
  // numeric code.
  EXPECT_EQ(read_all(reader), (std::vector<std::string>{"item one", "item two", "status 15"}));

  // A stream that fails before sending any item yields its status on the very first read.
  daemon_.fail_next(FakeMethod::EventsListen, grpc::PERMISSION_DENIED, "not allowed");
  StreamReader<mi::DaemonEvent> events = client().events_listen();
  StreamNext<mi::DaemonEvent> first = events.next();
  ASSERT_TRUE(std::holds_alternative<RpcStatus>(first));
  EXPECT_EQ(std::get<RpcStatus>(first), (RpcStatus{StatusCode::PermissionDenied, "not allowed"}));
}

TEST_F(ClientTest, StreamItemThatDoesNotDecodeEndsTheCall) {
  // The second item is a single byte that cannot be decoded as a LogMessage, and no closing status
  // is scripted.
  daemon_.set_stream_script(FakeMethod::LogListen, StreamScript{{log_line("one"), "\xff"}, std::nullopt});
  StreamReader<mi::LogMessage> reader = client().log_listen();
  // The decode failure ends the read with the same Internal code undecodable unary replies get,
  // and the call is torn down, so the daemon loses its subscriber.
  EXPECT_EQ(read_all(reader), (std::vector<std::string>{"item one", "status 13"}));
  EXPECT_TRUE(daemon_.wait_for_no_subscribers(FakeMethod::LogListen));
}

TEST_F(ClientTest, AnotherThreadCancelsAWaitingStream) {
  StreamReader<mi::LogMessage> reader = client().log_listen();
  // The cancel is issued only after the daemon sees the subscription, so it hits a read that is
  // already waiting.
  std::thread canceller([&] {
    ASSERT_TRUE(daemon_.wait_for_subscribers(FakeMethod::LogListen, 1));
    reader.cancel();
  });
  // Blocks on this thread until the cancel from the other thread ends the read.
  const LogNext next = reader.next();
  canceller.join();
  // The read ends with Cancelled's code, not with the end of the stream.
  EXPECT_EQ(describe(next), "status 1");
  EXPECT_TRUE(daemon_.wait_for_no_subscribers(FakeMethod::LogListen));
}

// The status code a failed call or stream read ended with; none for anything else.
std::optional<StatusCode> code_of(const auto& result) {
  if constexpr (requires { result.has_value(); }) {
    // A failure without a status, such as a transport error, also gives none.
    if (result.has_value() || result.error().status() == nullptr) return std::nullopt;
    return result.error().status()->code;
  } else {
    if (const auto* status = std::get_if<RpcStatus>(&result)) return status->code;
    return std::nullopt;
  }
}

// From another thread, the canceller ends a unary call the daemon holds and
// the stream open beside it; every later call ends at once, never sent.
TEST_F(ClientTest, TheCancellerEndsEveryCallInFlightAndEveryLaterOne) {
  // The daemon keeps GetTunnelState calls open without answering, so the unary call below stays in
  // flight until it is cancelled.
  daemon_.hold_calls(FakeMethod::GetTunnelState);
  StreamReader<mi::DaemonEvent> events = client().events_listen();
  // The event stream is confirmed open before the canceller runs, so a unary call and a stream are
  // both in flight when it fires.
  ASSERT_TRUE(daemon_.wait_for_subscribers(FakeMethod::EventsListen, 1));
  std::promise<void> returned;
  // The canceller handle and the future are captured by value up front; the future tells the
  // thread whether the blocked call has returned.
  std::thread canceller([&, calls = client().canceller(), done = returned.get_future()] {
    ASSERT_TRUE(daemon_.wait_for_held_calls(FakeMethod::GetTunnelState, 1));
    calls.cancel();
    // A cancel that does not reach the call fails the test instead of hanging it.
    if (done.wait_for(orbelin::testing::kWaitGuard) != std::future_status::ready) {
      daemon_.release_calls(FakeMethod::GetTunnelState);
    }
  });
  const auto state = client().get_tunnel_state();
  // Tells the canceller the held call returned, so it does not release the call itself.
  returned.set_value();
  canceller.join();
  EXPECT_EQ(code_of(state), StatusCode::Cancelled);
  EXPECT_EQ(code_of(events.next()), StatusCode::Cancelled);
  EXPECT_TRUE(daemon_.wait_for_no_subscribers(FakeMethod::EventsListen));

  // Cleared so that the count below covers only calls made after the cancel.
  daemon_.clear_requests();
  // After the cancel, the same client fails new unary calls and new streams at once with
  // Cancelled.
  EXPECT_EQ(code_of(client().get_device()), StatusCode::Cancelled);
  EXPECT_EQ(code_of(client().set_allow_lan(true)), StatusCode::Cancelled);
  StreamReader<mi::LogMessage> logs = client().log_listen();
  EXPECT_EQ(code_of(logs.next()), StatusCode::Cancelled);
  // A call that answers proves the daemon is still there: none of those reached it.
  std::expected<ManagementClient, ManagementError> other = ManagementClient::connect();
  ASSERT_TRUE(other.has_value());
  EXPECT_TRUE(other->get_current_version().has_value());
  // The single recorded request is the fresh client's.
  EXPECT_EQ(daemon_.request_count(), 1u);
}

TEST_F(ClientTest, DroppingAnOpenStreamCancelsIt) {
  {
    // Leaving this scope destroys the reader while its stream is open, which must end the call at
    // the daemon.
    StreamReader<mi::LogMessage> reader = client().log_listen();
    ASSERT_TRUE(daemon_.wait_for_subscribers(FakeMethod::LogListen, 1));
  }
  EXPECT_TRUE(daemon_.wait_for_no_subscribers(FakeMethod::LogListen));
}

}  // namespace
}  // namespace orbelin::management
