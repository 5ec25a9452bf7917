/*
 * Implements ManagementClient over a gRPC channel on a Unix socket. connect() opens the socket and
 * wraps it in a channel. It then registers one RpcMethod per Method value, in Method order, so a
 * method's numeric value indexes its descriptor. Every call goes through start_stream, which
 * passes the shared CallRegistry with the call. Unary calls read that stream to its end: they need
 * at least one message, and the final status decides the outcome. The public operations build a
 * protobuf wrapper request and pick unary, unary_without_reply, tunnel_command or a stream reader.
 */
#include "orbelin/management/client.hpp"

#include <string>
#include <utility>
#include <vector>

#include <google/protobuf/empty.pb.h>
#include <google/protobuf/wrappers.pb.h>
#include <grpcpp/channel.h>
#include <grpcpp/create_channel_posix.h>
#include <grpcpp/impl/rpc_method.h>
#include <grpcpp/support/channel_arguments.h>

#include "orbelin/management/ipc_connector.hpp"
#include "orbelin/management/library_logs.hpp"
#include "platform/unicode/utf8.hpp"
#include "server_stream.hpp"

namespace orbelin::management {

struct ManagementClient::Connection {
  std::shared_ptr<grpc::Channel> channel;
  // Every method registered with the channel, indexed by Method.
  std::vector<grpc::internal::RpcMethod> methods;
  // The calls in flight, for a cancel from another thread.
  std::shared_ptr<detail::CallRegistry> calls = std::make_shared<detail::CallRegistry>();
};

namespace {

using google::protobuf::BoolValue;
using google::protobuf::Empty;
using google::protobuf::Int32Value;
using google::protobuf::StringValue;

// Decodes one code point at a time and advances by its length. Any invalid sequence fails the
// whole text, and an empty view counts as valid.
bool is_utf8(std::string_view bytes) {
  while (!bytes.empty()) {
    const unicode::Decoded decoded = unicode::decode_next(bytes);
    if (!decoded.valid) return false;
    bytes.remove_prefix(decoded.length);
  }
  return true;
}

// Only ServerStream methods register as streaming; every other kind registers as NORMAL_RPC.
grpc::internal::RpcMethod::RpcType rpc_type(Method method) {
  return method_kind(method) == MethodKind::ServerStream ? grpc::internal::RpcMethod::SERVER_STREAMING
                                                         : grpc::internal::RpcMethod::NORMAL_RPC;
}

}  // namespace

std::expected<ManagementClient, ManagementError> ManagementClient::connect() {
  // The log bridges are installed before the socket and channel exist.
  install_library_log_bridges();
  std::expected<int, IoError> socket = ipc_connector::connect(ipc_connector::socket_path());
  if (!socket) {
    // A failed socket connect becomes a transport error that wraps the IoError.
    return std::unexpected(ManagementError::grpc_transport_error(TransportError::from_io(std::move(socket.error()))));
  }

  grpc::ChannelArguments arguments;
  // With retries off, a failed call reports its first failure instead of being sent again.
  arguments.SetInt(GRPC_ARG_ENABLE_RETRIES, 0);
  arguments.SetString(GRPC_ARG_DEFAULT_AUTHORITY, std::string(kEndpointAuthority));
  // The channel takes the socket over and starts HTTP/2 on it at once. It
  // never reconnects: a lost connection fails every later call with
  // Unavailable, and the owner connects anew.
  auto connection = std::make_unique<Connection>();
  connection->channel = grpc::CreateCustomInsecureChannelFromFd(std::string(kEndpointUri), *socket, arguments);
  // The loop assumes Method values run from 0 to kMethodCount - 1, so methods[i] belongs to
  // static_cast<Method>(i), which is how start_stream looks it up.
  connection->methods.reserve(kMethodCount);
  for (std::size_t i = 0; i < kMethodCount; ++i) {
    const auto method = static_cast<Method>(i);
    connection->methods.emplace_back(method_path(method), rpc_type(method), connection->channel);
  }
  return ManagementClient(std::move(connection));
}

ManagementClient::ManagementClient(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}
ManagementClient::ManagementClient(ManagementClient&&) noexcept = default;
ManagementClient& ManagementClient::operator=(ManagementClient&&) noexcept = default;
ManagementClient::~ManagementClient() = default;

// The canceller holds its own shared_ptr to the registry, so it keeps the registry alive even
// after the client is moved or destroyed.
CallCanceller ManagementClient::canceller() const { return CallCanceller(connection_->calls); }

// Every kind of call starts here, unary calls included. The method descriptor is chosen by the
// Method's numeric value.
ServerStream ManagementClient::start_stream(Method method, const google::protobuf::Message& request) {
  return detail::start_call(*connection_->channel, connection_->methods[static_cast<std::size_t>(method)], request,
                            connection_->calls);
}

// A unary call is read as a stream. The first next() must yield a message, or the call fails with
// Internal. Later messages are read and dropped until the stream ends, and only a clean end
// returns success. For example, a reply followed by an Unavailable status still returns an error.
std::expected<void, ManagementError> ManagementClient::unary(Method method, const google::protobuf::Message& request,
                                                             google::protobuf::Message& reply) {
  ServerStream call = start_stream(method, request);
  std::expected<bool, RpcStatus> first = call.next(reply);
  if (!first) return std::unexpected(error_from_status(method, std::move(first.error())));
  if (!*first) {
    return std::unexpected(
        error_from_status(method, RpcStatus{StatusCode::Internal, "the reply carried no message"}));
  }
  // The status at the end decides, even after a reply.
  std::unique_ptr<google::protobuf::Message> surplus(reply.New());
  for (;;) {
    std::expected<bool, RpcStatus> more = call.next(*surplus);
    if (!more) return std::unexpected(error_from_status(method, std::move(more.error())));
    if (!*more) return {};
  }
}

// For calls whose reply carries nothing, the reply is read into an Empty and discarded.
std::expected<void, ManagementError> ManagementClient::unary_without_reply(Method method,
                                                                           const google::protobuf::Message& request) {
  Empty reply;
  return unary(method, request, reply);
}

std::expected<bool, ManagementError> ManagementClient::tunnel_command(Method method,
                                                                      const google::protobuf::Message& request) {
  // Tunnel commands reply with a BoolValue. A false value is still a successful result, distinct
  // from an error.
  std::expected<BoolValue, ManagementError> reply = unary<BoolValue>(method, request);
  if (!reply) return std::unexpected(std::move(reply.error()));
  return reply->value();
}

std::expected<bool, ManagementError> ManagementClient::connect_tunnel() {
  return tunnel_command(Method::ConnectTunnel, Empty{});
}

std::expected<bool, ManagementError> ManagementClient::disconnect_tunnel() {
  StringValue request;
  request.set_value(std::string(kClientName));
  return tunnel_command(Method::DisconnectTunnel, request);
}

std::expected<bool, ManagementError> ManagementClient::reconnect_tunnel() {
  return tunnel_command(Method::ReconnectTunnel, Empty{});
}

// Shared by the seven setters: each sends its flag as a BoolValue and expects no reply content.
std::expected<void, ManagementError> ManagementClient::set_flag(Method method, bool value) {
  BoolValue request;
  request.set_value(value);
  return unary_without_reply(method, request);
}

std::expected<void, ManagementError> ManagementClient::set_allow_lan(bool allow) {
  return set_flag(Method::SetAllowLan, allow);
}

std::expected<void, ManagementError> ManagementClient::set_lockdown_mode(bool enabled) {
  return set_flag(Method::SetLockdownMode, enabled);
}

std::expected<void, ManagementError> ManagementClient::set_auto_connect(bool enabled) {
  return set_flag(Method::SetAutoConnect, enabled);
}

std::expected<void, ManagementError> ManagementClient::set_enable_ipv6(bool enabled) {
  return set_flag(Method::SetEnableIpv6, enabled);
}

std::expected<void, ManagementError> ManagementClient::set_enable_zemra(bool enabled) {
  return set_flag(Method::SetEnableZemra, enabled);
}

std::expected<void, ManagementError> ManagementClient::set_zemra_direct_only(bool enabled) {
  return set_flag(Method::SetZemraDirectOnly, enabled);
}

std::expected<void, ManagementError> ManagementClient::set_split_tunnel_state(bool enabled) {
  return set_flag(Method::SetSplitTunnelState, enabled);
}

std::expected<void, ManagementError> ManagementClient::clear_all_relay_overrides() {
  return unary_without_reply(Method::ClearAllRelayOverrides, Empty{});
}

std::expected<void, ManagementError> ManagementClient::rotate_wireguard_key() {
  return unary_without_reply(Method::RotateWireguardKey, Empty{});
}

std::expected<std::string, ManagementError> ManagementClient::get_current_version() {
  std::expected<StringValue, ManagementError> reply = unary<StringValue>(Method::GetCurrentVersion, Empty{});
  if (!reply) return std::unexpected(std::move(reply.error()));
  // Moves the version string out of the reply message instead of copying it.
  return std::move(*reply->mutable_value());
}

std::expected<void, ManagementError> ManagementClient::split_tunnel_app(Method method,
                                                                        const std::filesystem::path& path) {
  // The path's native bytes must be valid UTF-8. Otherwise PathMustBeUtf8 is returned and no call
  // is made. Valid bytes are sent unchanged.
  if (!is_utf8(path.native())) return std::unexpected(ManagementError{ManagementError::Kind::PathMustBeUtf8});
  StringValue request;
  request.set_value(path.native());
  return unary_without_reply(method, request);
}

std::expected<void, ManagementError> ManagementClient::add_split_tunnel_app(const std::filesystem::path& path) {
  return split_tunnel_app(Method::AddSplitTunnelApp, path);
}

std::expected<void, ManagementError> ManagementClient::remove_split_tunnel_app(const std::filesystem::path& path) {
  return split_tunnel_app(Method::RemoveSplitTunnelApp, path);
}

std::expected<void, ManagementError> ManagementClient::split_tunnel_process(Method method, std::int32_t pid) {
  Int32Value request;
  request.set_value(pid);
  // The pid is sent as given, with no check on its value.
  return unary_without_reply(method, request);
}

std::expected<void, ManagementError> ManagementClient::add_split_tunnel_process(std::int32_t pid) {
  return split_tunnel_process(Method::AddSplitTunnelProcess, pid);
}

std::expected<void, ManagementError> ManagementClient::remove_split_tunnel_process(std::int32_t pid) {
  return split_tunnel_process(Method::RemoveSplitTunnelProcess, pid);
}

std::expected<std::vector<std::int32_t>, ManagementError> ManagementClient::get_split_tunnel_processes() {
  // A server stream of Int32Value items, collected in arrival order. An error drops the pids
  // gathered so far and returns only the error; a clean end returns the list, which may be empty.
  ServerStream stream = start_stream(Method::GetSplitTunnelProcesses, Empty{});
  std::vector<std::int32_t> pids;
  for (;;) {
    // A fresh item each pass, so no value from the previous message can remain in it.
    Int32Value item;
    std::expected<bool, RpcStatus> step = stream.next(item);
    if (!step) return std::unexpected(error_from_status(Method::GetSplitTunnelProcesses, std::move(step.error())));
    if (!*step) return pids;
    pids.push_back(item.value());
  }
}

// The stream is started here, and no message is read before the reader is returned.
StreamReader<orbelin_daemon::management_interface::DaemonEvent> ManagementClient::events_listen() {
  return StreamReader<orbelin_daemon::management_interface::DaemonEvent>(
      start_stream(Method::EventsListen, Empty{}));
}

StreamReader<orbelin_daemon::management_interface::LogMessage> ManagementClient::log_listen() {
  return StreamReader<orbelin_daemon::management_interface::LogMessage>(start_stream(Method::LogListen, Empty{}));
}

}  // namespace orbelin::management
