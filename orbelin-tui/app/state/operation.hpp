// Tracked operations: their ids and failure labels, the status of the last
// one, the record of one awaiting a daemon event, and the failure texts shown
// to the user.
#pragma once

#include <cstdint>      // std::uint8_t
#include <optional>     // std::optional
#include <string>       // std::string
#include <string_view>  // std::string_view
#include <variant>      // std::variant

#include "orbelin-tui/integration/rpc.hpp"

namespace orbelin::app {

/// The number of each tracked operation. 16, 40 and 41 are not used.
enum class OperationId : std::uint8_t {
  Connect = 0,
  Disconnect = 1,
  Reconnect = 2,
  Login = 3,
  Logout = 4,
  SelectExitRelay = 5,
  SelectExitCountry = 6,
  SelectExitCity = 7,
  SelectEntryRelay = 8,
  SelectEntryCountry = 9,
  SelectEntryCity = 10,
  ApplyRecent = 11,
  MultihopToggle = 12,
  DeviceIpVersion = 13,
  InitialResync = 14,
  VoucherRefresh = 15,
  LanToggle = 17,
  AutoConnectToggle = 18,
  LockdownMode = 19,
  AntiCensorshipMode = 20,
  AntiCensorshipPort = 21,
  ListDevices = 22,
  RemoveDevice = 23,
  RedeemVoucher = 24,
  QuantumResistantToggle = 25,
  Ipv6Toggle = 26,
  MtuUpdate = 27,
  ZemraToggle = 28,
  ZemraDirectOnlyToggle = 29,
  DnsContentBlockerToggle = 30,
  CustomDnsToggle = 31,
  AddCustomDnsServer = 32,
  RemoveCustomDnsServer = 33,
  ReplaceCustomDnsServer = 34,
  RotateWireguardKey = 35,
  ToggleApiAccessMethod = 36,
  SetActiveApiAccessMethod = 37,
  FetchCurrentApiAccessMethod = 38,
  SplitTunnelToggle = 39,
  AddSplitTunnelProcess = 42,
  RemoveSplitTunnelProcess = 43,
  FetchSplitTunnelProcesses = 44,
  SetRelayOverride = 45,
  ClearAllRelayOverrides = 46,
};

/// The label of every operation started from a confirmation dialog.
inline constexpr std::string_view kConfirmActionLabel = "confirm action";

/// The label an operation's failure notification names, such as "LAN toggle";
/// none for the operations that post no failure notification (14, 15, 38, 44)
/// and for unused ids. Disconnect gives "confirm action"; the server IP
/// override gives "set relay override" (its removal, started from a
/// confirmation, uses kConfirmActionLabel).
[[nodiscard]] std::optional<std::string_view> failure_label(OperationId id) noexcept;

/// How a successful call of an operation finishes it.
enum class Completion : std::uint8_t {
  AtOnce,    ///< Succeeded as soon as the call returns
  Tunnel,    ///< awaits a tunnel-state event (at once when the daemon answers false)
  Device,    ///< awaits a device event
  Settings,  ///< awaits a settings event
};

/// The completion of an operation; AtOnce for unused ids.
[[nodiscard]] Completion completion(OperationId id) noexcept;

/// The state of the last tracked operation.
struct OperationStatus {
  struct Idle {
    friend bool operator==(const Idle&, const Idle&) = default;
  };
  struct Running {
    OperationId id;
    friend bool operator==(const Running&, const Running&) = default;
  };
  struct Succeeded {
    OperationId id;
    friend bool operator==(const Succeeded&, const Succeeded&) = default;
  };
  struct Failed {
    std::string message;  ///< the call error's display text, or an event failure text
    OperationId id;
    friend bool operator==(const Failed&, const Failed&) = default;
  };

  std::variant<Idle, Running, Succeeded, Failed> value;

  /// The id of a running operation; none in every other state.
  [[nodiscard]] std::optional<OperationId> running() const noexcept;
  /// Whether a connect, disconnect or reconnect is running: the status page
  /// then shows its spinner and the run loop keeps its tick.
  [[nodiscard]] bool tunnel_change_running() const noexcept;

  friend bool operator==(const OperationStatus&, const OperationStatus&) = default;
};

/// What an operation awaiting a daemon event expects of it.
enum class PendingKind : std::uint8_t { Tunnel = 0, Device = 1, Settings = 2, None = 255 };

/// The `expects` values of the pending record.
inline constexpr std::uint8_t kExpectsDisconnected = 0;  ///< tunnel
inline constexpr std::uint8_t kExpectsConnected = 1;     ///< tunnel
inline constexpr std::uint8_t kExpectsLoggedIn = 0;      ///< device
inline constexpr std::uint8_t kExpectsNotLoggedIn = 1;   ///< device: logged out or revoked

/// An operation whose call succeeded and that the next matching daemon event
/// completes. Kind None: no operation is pending.
struct PendingRecord {
  PendingKind kind = PendingKind::None;
  std::uint8_t expects = 0;  ///< unused for Settings
  OperationId id = OperationId::Connect;

  [[nodiscard]] bool active() const noexcept { return kind != PendingKind::None; }

  friend bool operator==(const PendingRecord&, const PendingRecord&) = default;
};

/// The text posted when the operation labelled `label` failed with `error`:
/// a fixed sentence for seven known daemon errors, otherwise "Could not
/// {label}. Check Orbelin daemon/login state and try again. Details: {…}"
/// with the daemon error's chain joined by ": ", or the validation text alone.
[[nodiscard]] std::string describe_failure(std::string_view label, const integration::CallError& error);

}  // namespace orbelin::app
