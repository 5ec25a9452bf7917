#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <management_interface.pb.h>

#include "orbelin/management/management_error.hpp"
#include "orbelin/management/method.hpp"
#include "orbelin/management/stream_reader.hpp"

namespace orbelin::management {

// The name this program gives the daemon when it disconnects or logs out.
inline constexpr std::string_view kClientName = "orbelin-tui";

// The placeholder endpoint of the channel. Nothing resolves or dials it: the
// connection is the socket that ipc_connector::connect made.
inline constexpr std::string_view kEndpointUri = "lttp://[::]:50051";
inline constexpr std::string_view kEndpointAuthority = "[::]:50051";

// A client of the daemon's management service over one connection to its
// Unix-domain socket. Every operation is a blocking call without a deadline;
// a failure status is mapped by the method's row of the status table, a reply
// that does not convert gives InvalidResponse. One operation at a time: share
// a client only behind a lock. Dropping it closes the connection.
class ManagementClient {
 public:
  // Connects to the socket named by ORBELIN_RPC_SOCKET_PATH (read now) or the
  // default path, and sets up HTTP/2 on it. Fails with GrpcTransportError
  // carrying the OS error, at once, without waiting or retrying.
  [[nodiscard]] static std::expected<ManagementClient, ManagementError> connect();

  ManagementClient(ManagementClient&&) noexcept;
  ManagementClient& operator=(ManagementClient&&) noexcept;
  ~ManagementClient();

  // --- tunnel control; the daemon's answer: false when there was nothing to do
  [[nodiscard]] std::expected<bool, ManagementError> connect_tunnel();
  // Sends the client name.
  [[nodiscard]] std::expected<bool, ManagementError> disconnect_tunnel();
  [[nodiscard]] std::expected<bool, ManagementError> reconnect_tunnel();

  // --- setting toggles and simple actions
  [[nodiscard]] std::expected<void, ManagementError> set_allow_lan(bool allow);
  [[nodiscard]] std::expected<void, ManagementError> set_lockdown_mode(bool enabled);
  [[nodiscard]] std::expected<void, ManagementError> set_auto_connect(bool enabled);
  [[nodiscard]] std::expected<void, ManagementError> set_enable_ipv6(bool enabled);
  [[nodiscard]] std::expected<void, ManagementError> set_enable_zemra(bool enabled);
  [[nodiscard]] std::expected<void, ManagementError> set_zemra_direct_only(bool enabled);
  [[nodiscard]] std::expected<void, ManagementError> clear_all_relay_overrides();
  [[nodiscard]] std::expected<void, ManagementError> rotate_wireguard_key();
  [[nodiscard]] std::expected<void, ManagementError> set_split_tunnel_state(bool enabled);

  // --- queries
  // The daemon's version text, unchanged (possibly empty).
  [[nodiscard]] std::expected<std::string, ManagementError> get_current_version();

  // --- split tunnelling
  // The path is sent as UTF-8 text; a path that is not valid UTF-8 fails with
  // PathMustBeUtf8 and nothing is sent.
  [[nodiscard]] std::expected<void, ManagementError> add_split_tunnel_app(const std::filesystem::path& path);
  [[nodiscard]] std::expected<void, ManagementError> remove_split_tunnel_app(const std::filesystem::path& path);
  [[nodiscard]] std::expected<void, ManagementError> add_split_tunnel_process(std::int32_t pid);
  [[nodiscard]] std::expected<void, ManagementError> remove_split_tunnel_process(std::int32_t pid);

  // --- streams; map a failure status with error_from_status
  [[nodiscard]] StreamReader<orbelin_daemon::management_interface::DaemonEvent> events_listen();
  [[nodiscard]] StreamReader<orbelin_daemon::management_interface::LogMessage> log_listen();

 private:
  struct Connection;
  explicit ManagementClient(std::unique_ptr<Connection> connection);

  // One unary call: sends `request`, decodes the reply into `reply`. A
  // failure status is mapped by the method's row; a reply without a message
  // or one that does not decode fails with status Internal.
  [[nodiscard]] std::expected<void, ManagementError> unary(Method method, const google::protobuf::Message& request,
                                                           google::protobuf::Message& reply);
  template <class Reply>
  [[nodiscard]] std::expected<Reply, ManagementError> unary(Method method, const google::protobuf::Message& request) {
    Reply reply;
    if (auto done = unary(method, request, reply); !done) return std::unexpected(std::move(done.error()));
    return reply;
  }
  // A unary call whose reply is the empty message.
  [[nodiscard]] std::expected<void, ManagementError> unary_without_reply(Method method,
                                                                         const google::protobuf::Message& request);
  // A call whose replies are read from the returned stream.
  [[nodiscard]] ServerStream start_stream(Method method, const google::protobuf::Message& request);

  [[nodiscard]] std::expected<void, ManagementError> set_flag(Method method, bool value);
  [[nodiscard]] std::expected<bool, ManagementError> tunnel_command(Method method,
                                                                    const google::protobuf::Message& request);
  [[nodiscard]] std::expected<void, ManagementError> split_tunnel_app(Method method, const std::filesystem::path& path);
  [[nodiscard]] std::expected<void, ManagementError> split_tunnel_process(Method method, std::int32_t pid);

  std::unique_ptr<Connection> connection_;
};

}  // namespace orbelin::management
