// The management service's methods as the fake daemon serves them.
#pragma once

#include <cstddef>      // std::size_t
#include <optional>     // std::optional
#include <span>         // std::span
#include <string>       // std::string
#include <string_view>  // std::string_view

namespace orbelin::testing {

/// The 41 methods of ManagementService, in the service's declaration order.
enum class Method {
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

/// Unary: one request, one reply. ServerStream: one request, a stream of replies.
enum class MethodKind { Unary, ServerStream };

struct MethodInfo {
  Method method;
  std::string_view name;  // e.g. "SetAllowLan"
  MethodKind kind;
};

inline constexpr std::size_t kMethodCount = 41;

/// "/orbelin_daemon.management_interface.ManagementService/": every method path starts so.
inline constexpr std::string_view kServicePathPrefix =
    "/orbelin_daemon.management_interface.ManagementService/";

/// Every method in declaration order; entry i describes the method whose value is i.
[[nodiscard]] std::span<const MethodInfo, kMethodCount> methods() noexcept;

[[nodiscard]] const MethodInfo& method_info(Method method) noexcept;
[[nodiscard]] std::string_view method_name(Method method) noexcept;
[[nodiscard]] MethodKind method_kind(Method method) noexcept;

/// The gRPC path of a method: the service prefix followed by its name.
[[nodiscard]] std::string method_path(Method method);

/// The method a gRPC path names; none for a path outside the service or an unknown name.
[[nodiscard]] std::optional<Method> method_from_path(std::string_view path) noexcept;

}  // namespace orbelin::testing
