#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "orbelin/management/management_error.hpp"
#include "orbelin/management/rpc_status.hpp"

namespace orbelin::management {

// The 41 methods of ManagementService, in the service's declaration order.
enum class Method : std::uint8_t {
  ConnectTunnel,
  DisconnectTunnel,
  ReconnectTunnel,
  GetTunnelState,
  EventsListen,
  GetCurrentVersion,
  GetVersionInfo,
  GetRelayLocations,
  SetRelaySettings,
  SetObfuscationSettings,
  GetSettings,
  SetAllowLan,
  SetLockdownMode,
  SetAutoConnect,
  SetWireguardMtu,
  SetEnableIpv6,
  SetQuantumResistantTunnel,
  SetEnableZemra,
  SetZemraDirectOnly,
  SetDnsOptions,
  SetRelayOverride,
  ClearAllRelayOverrides,
  LoginAccount,
  LogoutAccount,
  GetAccountData,
  SubmitVoucher,
  GetDevice,
  UpdateDevice,
  ListDevices,
  RemoveDevice,
  RotateWireguardKey,
  SetApiAccessMethod,
  UpdateApiAccessMethod,
  GetCurrentApiAccessMethod,
  GetSplitTunnelProcesses,
  AddSplitTunnelProcess,
  RemoveSplitTunnelProcess,
  AddSplitTunnelApp,
  RemoveSplitTunnelApp,
  SetSplitTunnelState,
  LogListen,
};

inline constexpr std::size_t kMethodCount = 41;

// Every method path is this prefix followed by the method's name.
inline constexpr std::string_view kServicePathPrefix = "/orbelin_daemon.management_interface.ManagementService/";

// Unary: one request, one reply. ServerStream: one request, a stream of replies.
enum class MethodKind : std::uint8_t { Unary, ServerStream };

// How a method turns a failure status into a ManagementError.
enum class StatusMapping : std::uint8_t {
  Plain,               // ManagementError::from_status
  Device,              // ManagementError::from_device_status
  Voucher,             // ManagementError::from_voucher_status
  AccessMethodUpdate,  // the "name already exists" status, else from_status
};

// The status message with which the daemon refuses an access method whose
// name another one has already (with code AlreadyExists).
inline constexpr std::string_view kAccessMethodExistsMessage = "api_access_method_exists";

// "SetAllowLan", ...
[[nodiscard]] std::string_view method_name(Method method);
// "/orbelin_daemon.management_interface.ManagementService/SetAllowLan"; the
// text lives as long as the program.
[[nodiscard]] const char* method_path(Method method);
[[nodiscard]] MethodKind method_kind(Method method);
[[nodiscard]] StatusMapping status_mapping(Method method);

// A failure status of a call of `method`, mapped by the method's row.
[[nodiscard]] ManagementError error_from_status(Method method, RpcStatus status);

}  // namespace orbelin::management
