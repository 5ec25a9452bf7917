// A realistic daemon state built in code: logged in, a few hundred relays, every setting
// filled, a connected tunnel. For the demo program, tests and benchmarks.
#pragma once

#include <cstdint>      // std::int64_t, std::int32_t
#include <optional>     // std::optional
#include <string>       // std::string
#include <string_view>  // std::string_view
#include <vector>       // std::vector

#include <management_interface.pb.h>  // the daemon's messages

namespace orbelin::testing {

namespace mi = orbelin_daemon::management_interface;

/// Which state the demo daemon starts in.
enum class DemoStart {
  Connected,     // logged in and connected (the default)
  Disconnected,  // logged in, tunnel down
  LoggedOut,     // no account on this device, tunnel down
};

/// Parses "connected", "disconnected" or "logged-out".
[[nodiscard]] std::optional<DemoStart> demo_start_from_name(std::string_view name);

/// The daemon state the demo serves. Every message converts cleanly on the client side.
struct DemoScenario {
  mi::Settings settings;
  mi::RelayList relay_list;
  mi::TunnelState tunnel_state;
  mi::DeviceState device_state;
  mi::DeviceList devices;  // the account's devices, this one first
  mi::AccountData account;
  std::string account_number;  // the logged-in account, also when logged out (for a new login)
  std::string current_version;
  mi::AppVersionInfo version_info;
  mi::AccessMethodSetting current_access_method;
  std::vector<std::int32_t> split_tunnel_pids;
};

/// The demo state, a pure function of its arguments. Times (device creation, account
/// expiry) are relative to `now_unix_seconds`, so expiry always lies 43 days ahead.
[[nodiscard]] DemoScenario build_demo_scenario(std::int64_t now_unix_seconds, DemoStart start = DemoStart::Connected);

/// The demo relay list alone: 48 countries, 82 cities, 447 relays, identical on every call.
[[nodiscard]] mi::RelayList build_demo_relay_list();

/// The demo settings alone, every field filled.
[[nodiscard]] mi::Settings build_demo_settings();

/// Relay settings that are a custom tunnel endpoint (host "vpn.example.net"), complete
/// enough to convert on the client side.
[[nodiscard]] mi::RelaySettings custom_endpoint_relay_settings();

/// The active relay that a location constraint selects first in `relays` (a custom list
/// selects by its first location); the first active relay when nothing matches.
[[nodiscard]] const mi::Relay* pick_relay(const mi::RelayList& relays, const mi::Settings& settings,
                                          const mi::LocationConstraint& constraint);

/// A connected (or connecting) tunnel state through the relays that `settings` selects,
/// with the feature indicators the settings give.
[[nodiscard]] mi::TunnelState connected_state(const mi::RelayList& relays, const mi::Settings& settings,
                                              bool connecting = false);

/// A disconnected tunnel state at the device's own location.
[[nodiscard]] mi::TunnelState disconnected_state(const mi::Settings& settings);

/// A WireGuard public key: 32 bytes derived from `seed`.
[[nodiscard]] std::string demo_public_key(std::string_view seed);

}  // namespace orbelin::testing
