#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <management_interface.pb.h>

#include "orbelin/management/call_canceller.hpp"
#include "orbelin/management/management_error.hpp"
#include "orbelin/management/method.hpp"
#include "orbelin/management/stream_reader.hpp"
#include "types/access_method.hpp"
#include "tunnel-types/tunnel_state.hpp"
#include "types/device.hpp"
#include "types/obfuscation_settings.hpp"
#include "types/relay_constraints.hpp"
#include "types/relay_list.hpp"
#include "types/relay_override.hpp"
#include "types/settings.hpp"
#include "types/tunnel_options.hpp"
#include "version/app_version_info.hpp"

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
// a client only behind a lock (its canceller is made for other threads).
// Dropping it closes the connection.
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
  // The access method the daemon uses now.
  [[nodiscard]] std::expected<types::AccessMethodSetting, ManagementError> get_current_api_access_method();
  // The tunnel's state; InvalidResponse when the reply does not convert.
  [[nodiscard]] std::expected<tunnel::TunnelState, ManagementError> get_tunnel_state();
  // The daemon's relay list; InvalidResponse when any part of it does not convert.
  [[nodiscard]] std::expected<types::RelayList, ManagementError> get_relay_locations();

  // --- settings
  // The settings message as the daemon sent it, for a reader that repairs
  // what a daemon of another version leaves out before converting it.
  [[nodiscard]] std::expected<orbelin_daemon::management_interface::Settings, ManagementError> get_settings_raw();
  // The settings converted as received; the recents are left empty (the
  // tolerant reader converts them).
  [[nodiscard]] std::expected<types::Settings, ManagementError> get_settings();

  // --- split tunnelling
  // The path is sent as UTF-8 text; a path that is not valid UTF-8 fails with
  // PathMustBeUtf8 and nothing is sent.
  [[nodiscard]] std::expected<void, ManagementError> add_split_tunnel_app(const std::filesystem::path& path);
  [[nodiscard]] std::expected<void, ManagementError> remove_split_tunnel_app(const std::filesystem::path& path);
  [[nodiscard]] std::expected<void, ManagementError> add_split_tunnel_process(std::int32_t pid);
  [[nodiscard]] std::expected<void, ManagementError> remove_split_tunnel_process(std::int32_t pid);
  // Reads the whole stream: the ids in order of arrival, unsorted, repeats
  // and any value kept (an item without the field is 0). The first failure,
  // even after some items, fails the call and the items are discarded.
  [[nodiscard]] std::expected<std::vector<std::int32_t>, ManagementError> get_split_tunnel_processes();

  // --- account and devices. Failure statuses follow the method's mapping:
  // the device calls name NotFound, AlreadyExists, ResourceExhausted and
  // Unauthenticated; SubmitVoucher names NotFound and ResourceExhausted.
  [[nodiscard]] std::expected<void, ManagementError> login_account(std::string account_number);
  // Sends the client name.
  [[nodiscard]] std::expected<void, ManagementError> logout_account();
  [[nodiscard]] std::expected<types::AccountData, ManagementError> get_account_data(std::string account_number);
  [[nodiscard]] std::expected<types::VoucherSubmission, ManagementError> submit_voucher(std::string voucher);
  [[nodiscard]] std::expected<types::DeviceState, ManagementError> get_device();
  [[nodiscard]] std::expected<void, ManagementError> update_device();
  [[nodiscard]] std::expected<std::vector<types::Device>, ManagementError> list_devices(std::string account_number);
  [[nodiscard]] std::expected<void, ManagementError> remove_device(std::string account_number, std::string device_id);
  // Fails with InvalidResponse when a suggested version does not parse.
  [[nodiscard]] std::expected<version::AppVersionInfo, ManagementError> get_version_info();

  // --- setters with structured requests; none of the requests can fail to
  // build, so each call fails only with a status
  [[nodiscard]] std::expected<void, ManagementError> set_relay_settings(types::RelaySettings settings);
  [[nodiscard]] std::expected<void, ManagementError> set_dns_options(types::DnsOptions options);
  [[nodiscard]] std::expected<void, ManagementError> set_obfuscation_settings(types::ObfuscationSettings settings);
  // No MTU is sent as 0 (the empty request); the value is not bounded here.
  [[nodiscard]] std::expected<void, ManagementError> set_wireguard_mtu(std::optional<std::uint16_t> mtu);
  [[nodiscard]] std::expected<void, ManagementError> set_quantum_resistant_tunnel(types::QuantumResistantState state);
  [[nodiscard]] std::expected<void, ManagementError> set_relay_override(types::RelayOverride relay_override);
  [[nodiscard]] std::expected<void, ManagementError> set_api_access_method(types::AccessMethodId id);
  // AlreadyExists with "api_access_method_exists" gives ApiAccessMethodExists.
  [[nodiscard]] std::expected<void, ManagementError> update_api_access_method(types::AccessMethodSetting setting);

  // What ends this client's calls from another thread (see CallCanceller).
  [[nodiscard]] CallCanceller canceller() const;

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
