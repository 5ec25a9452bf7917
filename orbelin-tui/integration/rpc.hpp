#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "orbelin/management/error_link.hpp"
#include "orbelin/management/management_error.hpp"
#include "orbelin-tui/integration/log_entry.hpp"
#include "platform/runtime/channel.hpp"
#include "platform/runtime/wake_up.hpp"
#include "tunnel-types/tunnel_state.hpp"
#include "types/access_method.hpp"
#include "types/device.hpp"
#include "types/obfuscation_settings.hpp"
#include "types/relay_constraints.hpp"
#include "types/relay_override.hpp"
#include "types/relay_rows.hpp"
#include "types/settings.hpp"
#include "types/tunnel_options.hpp"
#include "version/app_version_info.hpp"

namespace orbelin::management {
class ManagementClient;  // orbelin/management/client.hpp
}

namespace orbelin::integration {

struct EventListener;  // event_listener.hpp
class ListenerThread;  // listener_thread.hpp

// The error of every RpcClient operation: the daemon's error (shared, so the
// error can be copied) or a request refused before sending. It names no cause:
// an error chain that reaches it ends there.
class CallError final : public management::ErrorLink {
 public:
  enum class Kind : std::uint8_t { Rpc, Validation };

  // Rpc: moves the error into a new shared handle.
  // Implicit: this is how a ManagementError leaves every operation.
  CallError(management::ManagementError error);
  [[nodiscard]] static CallError validation(std::string text);

  [[nodiscard]] Kind kind() const { return kind_; }
  // The daemon's error of an Rpc error; nullptr for Validation.
  [[nodiscard]] const management::ManagementError* rpc_error() const { return rpc_.get(); }
  [[nodiscard]] const std::shared_ptr<const management::ManagementError>& shared_rpc_error() const { return rpc_; }
  // The text of a Validation error; nullptr for Rpc.
  [[nodiscard]] const std::string* validation_text() const { return kind_ == Kind::Validation ? &text_ : nullptr; }

  // "daemon RPC error: {error's display}" or "validation error: {text}".
  [[nodiscard]] std::string display() const override;
  // Rpc(<the error's debug form>) or Validation("text").
  [[nodiscard]] std::string debug() const override;
  // The debug form with the content on its own indented line: "Rpc(\n    ...,\n)".
  [[nodiscard]] std::string debug_pretty() const;

 private:
  CallError(Kind kind, std::shared_ptr<const management::ManagementError> rpc, std::string text)
      : kind_(kind), rpc_(std::move(rpc)), text_(std::move(text)) {}

  Kind kind_;
  std::shared_ptr<const management::ManagementError> rpc_;
  std::string text_;
};

// Whether a failed call means the connection to the daemon is gone: a
// transport error, or the daemon's status Unavailable (code 14).
[[nodiscard]] bool is_connection_lost(const CallError& error);

// A management client result with its error as CallError.
template <class T>
[[nodiscard]] std::expected<T, CallError> to_call_result(std::expected<T, management::ManagementError> result) {
  if (!result) return std::unexpected(CallError(std::move(result.error())));
  if constexpr (std::is_void_v<T>) {
    return {};
  } else {
    return std::move(*result);
  }
}

// The device state with the account data of a logged-in state.
struct DeviceAndAccount {
  std::optional<types::AccountData> account_data;  // none unless logged in
  types::DeviceState device_state;
};

// The one handle through which the program reaches the daemon. Copies share
// one management client behind one lock: calls block the caller and run one
// at a time, each holding the lock from its first run to its result,
// reconnect and repeat included.
class RpcClient {
 public:
  // Connects once; failure is the connect's error (GrpcTransportError).
  [[nodiscard]] static std::expected<RpcClient, CallError> connect();

  // Runs `body(ManagementClient&)`, which returns std::expected<T, CallError>,
  // on the shared client. When that run finds the connection lost, connects
  // anew, replaces the client and runs the body once more, returning the
  // second result whatever it is; a failed reconnect returns its own error and
  // keeps the old client. The body may run twice, so it must build its request
  // afresh each time.
  // Defined in rpc_call.hpp, which brings the management client's generated messages with
  // it; only the operations' own code includes that.
  template <class Body>
  auto call(Body&& body) -> std::invoke_result_t<Body&, management::ManagementClient&>;

  // --- tunnel control; the daemon's answer
  [[nodiscard]] std::expected<bool, CallError> connect_tunnel();
  [[nodiscard]] std::expected<bool, CallError> disconnect_tunnel();
  [[nodiscard]] std::expected<bool, CallError> reconnect_tunnel();

  // --- setting toggles and simple actions
  [[nodiscard]] std::expected<void, CallError> set_allow_lan(bool allow);
  [[nodiscard]] std::expected<void, CallError> set_lockdown_mode(bool enabled);
  [[nodiscard]] std::expected<void, CallError> set_auto_connect(bool enabled);
  [[nodiscard]] std::expected<void, CallError> set_enable_ipv6(bool enabled);
  [[nodiscard]] std::expected<void, CallError> set_enable_zemra(bool enabled);
  [[nodiscard]] std::expected<void, CallError> set_zemra_direct_only(bool enabled);
  [[nodiscard]] std::expected<void, CallError> rotate_wireguard_key();
  [[nodiscard]] std::expected<void, CallError> clear_all_relay_overrides();
  [[nodiscard]] std::expected<void, CallError> set_split_tunnel_state(bool enabled);

  // --- queries
  [[nodiscard]] std::expected<std::string, CallError> get_current_version();
  // Fails with InvalidResponse when a suggested version does not parse.
  [[nodiscard]] std::expected<version::AppVersionInfo, CallError> get_version_info();
  // Converted as received, without any repair: a reply the conversion
  // refuses fails with InvalidResponse.
  [[nodiscard]] std::expected<tunnel::TunnelState, CallError> get_tunnel_state();
  [[nodiscard]] std::expected<types::AccessMethodSetting, CallError> get_current_api_access_method();
  // The ids split tunnelling keeps outside the tunnel, in the daemon's order;
  // the lock is held until the whole stream has been read.
  [[nodiscard]] std::expected<std::vector<std::int32_t>, CallError> get_split_tunnel_processes();

  // --- setters with structured requests. Each keeps its argument and sends a
  // copy on every run, so a repeat sends the same request.
  [[nodiscard]] std::expected<void, CallError> set_dns_options(types::DnsOptions options);
  [[nodiscard]] std::expected<void, CallError> set_obfuscation_settings(types::ObfuscationSettings settings);
  // No MTU is sent as 0, which clears the daemon's setting; callers check the range.
  [[nodiscard]] std::expected<void, CallError> set_wireguard_mtu(std::optional<std::uint16_t> mtu);
  [[nodiscard]] std::expected<void, CallError> set_quantum_resistant_tunnel(types::QuantumResistantState state);
  // An override with neither address removes the host's override.
  [[nodiscard]] std::expected<void, CallError> set_relay_override(types::RelayOverride relay_override);
  [[nodiscard]] std::expected<void, CallError> set_api_access_method(types::AccessMethodId id);
  // Fails with ApiAccessMethodExists when the daemon has a method of that name.
  [[nodiscard]] std::expected<void, CallError> update_api_access_method(types::AccessMethodSetting setting);

  // --- relay selection. Every change but set_relay_settings reads the
  // settings and sends the relay constraints back with one field replaced,
  // all in one locked run, which a repeat runs again from its first call.
  // While a custom tunnel endpoint is configured they fail with a validation
  // error and send nothing.
  // One row per active relay, in list order.
  [[nodiscard]] std::expected<std::vector<types::RelayRow>, CallError> get_relay_locations();
  // The first active relay whose hostname matches in any letter case becomes
  // the exit; no match is a validation error naming the hostname as given.
  [[nodiscard]] std::expected<void, CallError> set_exit_relay(std::string_view hostname);
  [[nodiscard]] std::expected<void, CallError> set_exit_country(std::string_view country);
  [[nodiscard]] std::expected<void, CallError> set_exit_city(std::string_view country, std::string_view city);
  // The entry setters leave the multihop switch as it is.
  [[nodiscard]] std::expected<void, CallError> set_entry_relay(std::string_view hostname);
  [[nodiscard]] std::expected<void, CallError> set_entry_country(std::string_view country);
  [[nodiscard]] std::expected<void, CallError> set_entry_city(std::string_view country, std::string_view city);
  [[nodiscard]] std::expected<void, CallError> set_multihop(bool enabled);
  [[nodiscard]] std::expected<void, CallError> set_ip_version(types::Constraint<tunnel::IpVersion> ip_version);
  // Sends a copy of `settings` as it is (a recent location, a custom
  // endpoint), without reading anything first.
  [[nodiscard]] std::expected<void, CallError> set_relay_settings(const types::RelaySettings& settings);

  // --- account and devices. The texts are sent unchanged; the device calls
  // map NotFound, AlreadyExists, ResourceExhausted and Unauthenticated to
  // their own errors, SubmitVoucher NotFound and ResourceExhausted.
  [[nodiscard]] std::expected<void, CallError> login_account(std::string_view account_number);
  // Sends the client name, whatever account is logged in.
  [[nodiscard]] std::expected<void, CallError> logout_account();
  [[nodiscard]] std::expected<types::AccountData, CallError> get_account_data(std::string_view account_number);
  [[nodiscard]] std::expected<types::VoucherSubmission, CallError> submit_voucher(std::string_view voucher);
  // Asks the daemon to refresh the device (its answer is ignored), reads the
  // device state and, when logged in, the account data. Two locked calls in
  // sequence: UpdateDevice and GetDevice, then get_account_data; the lock is
  // free in between.
  [[nodiscard]] std::expected<DeviceAndAccount, CallError> update_device();
  // In the daemon's order; the first device that does not convert fails the call.
  [[nodiscard]] std::expected<std::vector<types::Device>, CallError> list_devices(std::string_view account_number);
  [[nodiscard]] std::expected<void, CallError> remove_device(std::string_view account_number,
                                                             std::string_view device_id);

  // --- split tunnelling
  [[nodiscard]] std::expected<void, CallError> add_split_tunnel_app(const std::filesystem::path& path);
  [[nodiscard]] std::expected<void, CallError> remove_split_tunnel_app(const std::filesystem::path& path);
  [[nodiscard]] std::expected<void, CallError> add_split_tunnel_process(std::int32_t pid);
  [[nodiscard]] std::expected<void, CallError> remove_split_tunnel_process(std::int32_t pid);

  // --- tolerant reads (tolerant_settings.cpp)
  // GetSettings, repaired for a daemon of another version, with the lenient
  // recents; updates tolerant::daemon_has_lwo.
  [[nodiscard]] std::expected<types::Settings, CallError> get_settings();

  // --- listeners: each opens a connection of its own with tolerant::connect
  // and takes neither the lock nor the shared client. A failed connect is
  // returned and nothing is started.
  // The event listener with its channel of daemon updates; each update
  // notifies `wake` when one is given.
  [[nodiscard]] static std::expected<EventListener, CallError> start_event_listener(
      std::shared_ptr<runtime::WakeUp> wake = nullptr);
  // The log listener, feeding `log` (released when the connect fails).
  [[nodiscard]] static std::expected<ListenerThread, CallError> start_log_listener(
      runtime::BoundedSender<LogEntry> log);

 private:
  struct Shared;  // rpc_call.hpp

  explicit RpcClient(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

  // With the lock held: connects anew and puts the new client in place of the
  // old one, or returns the connect's error and keeps the old client.
  [[nodiscard]] std::optional<CallError> reconnect_locked();

  std::shared_ptr<Shared> shared_;
};

}  // namespace orbelin::integration
