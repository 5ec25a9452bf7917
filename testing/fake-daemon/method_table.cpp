#include "testing/fake-daemon/method_table.hpp"

#include <array>    // std::array
#include <cassert>  // assert

namespace orbelin::testing {
namespace {

using enum Method;
using enum MethodKind;

constexpr std::array<MethodInfo, kMethodCount> kMethods{{
    {ConnectTunnel, "ConnectTunnel", Unary},
    {DisconnectTunnel, "DisconnectTunnel", Unary},
    {ReconnectTunnel, "ReconnectTunnel", Unary},
    {GetTunnelState, "GetTunnelState", Unary},
    {EventsListen, "EventsListen", ServerStream},
    {GetCurrentVersion, "GetCurrentVersion", Unary},
    {GetVersionInfo, "GetVersionInfo", Unary},
    {GetRelayLocations, "GetRelayLocations", Unary},
    {SetRelaySettings, "SetRelaySettings", Unary},
    {SetObfuscationSettings, "SetObfuscationSettings", Unary},
    {GetSettings, "GetSettings", Unary},
    {SetAllowLan, "SetAllowLan", Unary},
    {SetLockdownMode, "SetLockdownMode", Unary},
    {SetAutoConnect, "SetAutoConnect", Unary},
    {SetWireguardMtu, "SetWireguardMtu", Unary},
    {SetEnableIpv6, "SetEnableIpv6", Unary},
    {SetQuantumResistantTunnel, "SetQuantumResistantTunnel", Unary},
    {SetEnableZemra, "SetEnableZemra", Unary},
    {SetZemraDirectOnly, "SetZemraDirectOnly", Unary},
    {SetDnsOptions, "SetDnsOptions", Unary},
    {SetRelayOverride, "SetRelayOverride", Unary},
    {ClearAllRelayOverrides, "ClearAllRelayOverrides", Unary},
    {LoginAccount, "LoginAccount", Unary},
    {LogoutAccount, "LogoutAccount", Unary},
    {GetAccountData, "GetAccountData", Unary},
    {SubmitVoucher, "SubmitVoucher", Unary},
    {GetDevice, "GetDevice", Unary},
    {UpdateDevice, "UpdateDevice", Unary},
    {ListDevices, "ListDevices", Unary},
    {RemoveDevice, "RemoveDevice", Unary},
    {RotateWireguardKey, "RotateWireguardKey", Unary},
    {SetApiAccessMethod, "SetApiAccessMethod", Unary},
    {UpdateApiAccessMethod, "UpdateApiAccessMethod", Unary},
    {GetCurrentApiAccessMethod, "GetCurrentApiAccessMethod", Unary},
    {GetSplitTunnelProcesses, "GetSplitTunnelProcesses", ServerStream},
    {AddSplitTunnelProcess, "AddSplitTunnelProcess", Unary},
    {RemoveSplitTunnelProcess, "RemoveSplitTunnelProcess", Unary},
    {AddSplitTunnelApp, "AddSplitTunnelApp", Unary},
    {RemoveSplitTunnelApp, "RemoveSplitTunnelApp", Unary},
    {SetSplitTunnelState, "SetSplitTunnelState", Unary},
    {LogListen, "LogListen", ServerStream},
}};

constexpr bool table_is_indexed_by_method() {
  for (std::size_t i = 0; i < kMethods.size(); ++i) {
    if (static_cast<std::size_t>(kMethods[i].method) != i) return false;
  }
  return true;
}
static_assert(table_is_indexed_by_method());

}  // namespace

std::span<const MethodInfo, kMethodCount> methods() noexcept { return kMethods; }

const MethodInfo& method_info(Method method) noexcept {
  const auto index = static_cast<std::size_t>(method);
  assert(index < kMethods.size());
  return kMethods[index];
}

std::string_view method_name(Method method) noexcept { return method_info(method).name; }

MethodKind method_kind(Method method) noexcept { return method_info(method).kind; }

std::string method_path(Method method) {
  std::string path{kServicePathPrefix};
  path += method_name(method);
  return path;
}

std::optional<Method> method_from_path(std::string_view path) noexcept {
  if (!path.starts_with(kServicePathPrefix)) return std::nullopt;
  path.remove_prefix(kServicePathPrefix.size());
  for (const MethodInfo& info : kMethods) {
    if (info.name == path) return info.method;
  }
  return std::nullopt;
}

}  // namespace orbelin::testing
