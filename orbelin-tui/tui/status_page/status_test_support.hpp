// Tunnel states and account data for the Status page tests.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/net/ip_addr.hpp"
#include "platform/net/socket_addr.hpp"
#include "tunnel-types/tunnel_state.hpp"
#include "types/device.hpp"
#include "types/utc_date_time.hpp"

namespace orbelin::tui::status::testing {

using tunnel::TunnelState;

// Unwraps the parse result with value() without checking it first, so only well-formed address
// literals belong here. The protocol defaults to UDP.
inline tunnel::Endpoint endpoint(std::string_view address,
                                 tunnel::TransportProtocol protocol = tunnel::TransportProtocol::Udp) {
  return tunnel::Endpoint{net::SocketAddr::parse(address).value(), protocol};
}

// Gothenburg, Sweden, through the exit relay se-got-wg-001.
inline tunnel::GeoIpLocation gothenburg() {
  // Has a hostname, so selected_location_line shows the relay name instead of the settings text.
  // Tests that want the settings text reset `hostname`.
  tunnel::GeoIpLocation location;
  location.latitude = 57.7;
  location.longitude = 11.97;
  location.country = "Sweden";
  location.city = "Gothenburg";
  location.hostname = "se-got-wg-001";
  location.ipv4 = net::Ipv4Addr::parse("185.213.154.68").value();
  location.orbelin_exit_ip = true;
  return location;
}

// Where this machine appears without a tunnel: no relay, not an exit address.
inline tunnel::GeoIpLocation home() {
  // Latitude and longitude 0 put the point in the globe's middle cell, as
  // GlobeSpansTheContentRowAndMarksTheLocation checks. With no hostname, the selected-location
  // line falls back to the settings.
  tunnel::GeoIpLocation location;
  location.latitude = 0.0;
  location.longitude = 0.0;
  location.country = "Ghana";
  location.city = "Accra";
  return location;
}

inline tunnel::TunnelConnection connection(std::optional<tunnel::GeoIpLocation> location,
                                           tunnel::FeatureIndicators features = {}) {
  tunnel::TunnelConnection c;
  // Every built connection shares this endpoint and interface name. details_lines prints them as
  // its first two lines.
  c.endpoint.endpoint = endpoint("185.213.154.68:51820");
  c.endpoint.tunnel_interface = "wg0-orbelin";
  c.location = std::move(location);
  c.feature_indicators = features;
  return c;
}

inline TunnelState connected(std::optional<tunnel::GeoIpLocation> location = gothenburg(),
                             tunnel::FeatureIndicators features = {}) {
  // The location defaults to gothenburg() with no features. Passing std::nullopt gives a
  // connection without a location, which suppresses the "Out" lines in details_lines.
  return TunnelState{TunnelState::Connected{connection(std::move(location), features)}};
}

inline TunnelState connecting(std::optional<tunnel::GeoIpLocation> location = gothenburg()) {
  return TunnelState{TunnelState::Connecting{connection(std::move(location))}};
}

inline TunnelState disconnected(std::optional<tunnel::GeoIpLocation> location = std::nullopt,
                                bool locked_down = false) {
  // No location by default. `locked_down` alone does not bring up the page's blocking line;
  // LockdownBlockNeedsSettings shows it also needs held settings.
  return TunnelState{TunnelState::Disconnected{std::move(location), locked_down}};
}

inline TunnelState disconnecting() { return TunnelState{TunnelState::Disconnecting{}}; }

inline TunnelState error_state(bool block_failed) {
  // The cause is always IsOffline. `block_failed` sets block_failure, which error_line reports as
  // "(NOT BLOCKING)".
  tunnel::ErrorState error{tunnel::ErrorStateCause{tunnel::ErrorStateCause::IsOffline{}},
                           std::nullopt};
  if (block_failed) error.block_failure = tunnel::FirewallPolicyError::Generic;
  return TunnelState{TunnelState::Error{error}};
}

inline tunnel::FeatureIndicators features(std::initializer_list<tunnel::FeatureIndicator> list) {
  tunnel::FeatureIndicators set;
  for (const auto feature : list) set.insert(feature);
  return set;
}

// The wall clock at `seconds` (and `nanos`) after the epoch.
inline std::chrono::system_clock::time_point wall_at(std::int64_t seconds, std::int64_t nanos = 0) {
  // Seconds and nanoseconds are added before the cast, so negative seconds give instants before
  // the epoch. For example, (-1, 500000000) is half a second before it.
  return std::chrono::system_clock::time_point{std::chrono::duration_cast<
      std::chrono::system_clock::duration>(std::chrono::seconds(seconds) +
                                           std::chrono::nanoseconds(nanos))};
}

inline types::AccountData account_expiring(std::int64_t seconds, std::int32_t nanos = 0) {
  return types::AccountData{"1234123412341234", types::utc_from_timestamp(seconds, nanos).value()};
}

inline types::DeviceState logged_in_as(std::string name) {
  types::AccountAndDevice account;
  account.account_number = "1234123412341234";
  account.device.id = "d1";
  account.device.name = std::move(name);
  // Builds the LoggedIn alternative, the only one from which device_line reads a device name.
  return types::DeviceState{types::DeviceState::LoggedIn{std::move(account)}};
}

}  // namespace orbelin::tui::status::testing
