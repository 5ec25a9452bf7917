/*
 * Keeps one table that describes every management RPC: its name, whether it is unary or
 * server-streaming, and how its failure statuses map to ManagementError. Every lookup indexes the
 * table by the method's enum value, and a compile-time check keeps the row order in step with that
 * value. method_path builds the full gRPC path from the service prefix and the name.
 * error_from_status uses the method's mapping to turn a failure status into an error.
 */
#include "orbelin/management/method.hpp"

#include <array>
#include <string>

namespace orbelin::management {

namespace {

// The method field is kept so that the compile-time order check can compare it with the row's
// index.
struct MethodRow {
  Method method;
  std::string_view name;
  MethodKind kind;
  StatusMapping mapping;
};

using M = Method;
using K = MethodKind;
using S = StatusMapping;

// One row per method: its name, its kind and how its failure statuses map.
constexpr std::array<MethodRow, kMethodCount> kMethods{{
    {M::ConnectTunnel, "ConnectTunnel", K::Unary, S::Plain},
    {M::DisconnectTunnel, "DisconnectTunnel", K::Unary, S::Plain},
    {M::ReconnectTunnel, "ReconnectTunnel", K::Unary, S::Plain},
    {M::GetTunnelState, "GetTunnelState", K::Unary, S::Plain},
    {M::EventsListen, "EventsListen", K::ServerStream, S::Plain},
    {M::GetCurrentVersion, "GetCurrentVersion", K::Unary, S::Plain},
    {M::GetVersionInfo, "GetVersionInfo", K::Unary, S::Plain},
    {M::GetRelayLocations, "GetRelayLocations", K::Unary, S::Plain},
    {M::SetRelaySettings, "SetRelaySettings", K::Unary, S::Plain},
    {M::SetObfuscationSettings, "SetObfuscationSettings", K::Unary, S::Plain},
    {M::GetSettings, "GetSettings", K::Unary, S::Plain},
    {M::SetAllowLan, "SetAllowLan", K::Unary, S::Plain},
    {M::SetLockdownMode, "SetLockdownMode", K::Unary, S::Plain},
    {M::SetAutoConnect, "SetAutoConnect", K::Unary, S::Plain},
    {M::SetWireguardMtu, "SetWireguardMtu", K::Unary, S::Plain},
    {M::SetEnableIpv6, "SetEnableIpv6", K::Unary, S::Plain},
    {M::SetQuantumResistantTunnel, "SetQuantumResistantTunnel", K::Unary, S::Plain},
    {M::SetEnableZemra, "SetEnableZemra", K::Unary, S::Plain},
    {M::SetZemraDirectOnly, "SetZemraDirectOnly", K::Unary, S::Plain},
    {M::SetDnsOptions, "SetDnsOptions", K::Unary, S::Plain},
    {M::SetRelayOverride, "SetRelayOverride", K::Unary, S::Plain},
    {M::ClearAllRelayOverrides, "ClearAllRelayOverrides", K::Unary, S::Plain},
    {M::LoginAccount, "LoginAccount", K::Unary, S::Device},
    {M::LogoutAccount, "LogoutAccount", K::Unary, S::Plain},
    {M::GetAccountData, "GetAccountData", K::Unary, S::Plain},
    {M::SubmitVoucher, "SubmitVoucher", K::Unary, S::Voucher},
    {M::GetDevice, "GetDevice", K::Unary, S::Device},
    {M::UpdateDevice, "UpdateDevice", K::Unary, S::Device},
    {M::ListDevices, "ListDevices", K::Unary, S::Device},
    {M::RemoveDevice, "RemoveDevice", K::Unary, S::Device},
    {M::RotateWireguardKey, "RotateWireguardKey", K::Unary, S::Plain},
    {M::SetApiAccessMethod, "SetApiAccessMethod", K::Unary, S::Plain},
    {M::UpdateApiAccessMethod, "UpdateApiAccessMethod", K::Unary, S::AccessMethodUpdate},
    {M::GetCurrentApiAccessMethod, "GetCurrentApiAccessMethod", K::Unary, S::Plain},
    {M::GetSplitTunnelProcesses, "GetSplitTunnelProcesses", K::ServerStream, S::Plain},
    {M::AddSplitTunnelProcess, "AddSplitTunnelProcess", K::Unary, S::Plain},
    {M::RemoveSplitTunnelProcess, "RemoveSplitTunnelProcess", K::Unary, S::Plain},
    {M::AddSplitTunnelApp, "AddSplitTunnelApp", K::Unary, S::Plain},
    {M::RemoveSplitTunnelApp, "RemoveSplitTunnelApp", K::Unary, S::Plain},
    {M::SetSplitTunnelState, "SetSplitTunnelState", K::Unary, S::Plain},
    {M::LogListen, "LogListen", K::ServerStream, S::Plain},
}};

// Evaluated at compile time: it returns false, and so fails the build, if row i does not describe
// the method whose value is i, for example after two rows are swapped.
constexpr bool rows_in_order() {
  for (std::size_t i = 0; i < kMethods.size(); ++i) {
    if (static_cast<std::size_t>(kMethods[i].method) != i) return false;
  }
  return true;
}
static_assert(rows_in_order());

// There is no range check: method must be a listed value below kMethodCount.
const MethodRow& row(Method method) { return kMethods[static_cast<std::size_t>(method)]; }

}  // namespace

std::string_view method_name(Method method) { return row(method).name; }

const char* method_path(Method method) {
  // gRPC keeps a pointer to the path of a registered method, so the texts are
  // made once and never freed.
  static const auto* const paths = [] {
    // Each path is the service prefix followed by the row's name, for example the prefix plus
    // "GetSettings". Function-local static initialization builds the array exactly once, even when
    // the first calls race.
    auto* made = new std::array<std::string, kMethodCount>;
    for (std::size_t i = 0; i < kMethodCount; ++i) {
      (*made)[i] = std::string(kServicePathPrefix) + std::string(kMethods[i].name);
    }
    return made;
  }();
  // The returned pointer stays valid for the rest of the process, because the array is never
  // deleted.
  return (*paths)[static_cast<std::size_t>(method)].c_str();
}

MethodKind method_kind(Method method) { return row(method).kind; }

StatusMapping status_mapping(Method method) { return row(method).mapping; }

// The mapping comes from the method's row. For example, NotFound from SubmitVoucher becomes
// InvalidVoucher, while the same status from GetSettings stays a plain Rpc error.
ManagementError error_from_status(Method method, RpcStatus status) {
  switch (status_mapping(method)) {
    case StatusMapping::Plain:
      break;
    case StatusMapping::Device:
      return ManagementError::from_device_status(std::move(status));
    case StatusMapping::Voucher:
      return ManagementError::from_voucher_status(std::move(status));
    case StatusMapping::AccessMethodUpdate:
      // Only AlreadyExists with a message exactly equal to kAccessMethodExistsMessage becomes
      // ApiAccessMethodExists. Any other status, including AlreadyExists with different text,
      // falls through to the plain mapping.
      if (status.code == StatusCode::AlreadyExists && status.message == kAccessMethodExistsMessage) {
        return ManagementError{ManagementError::Kind::ApiAccessMethodExists};
      }
      break;
  }
  return ManagementError::from_status(std::move(status));
}

}  // namespace orbelin::management
