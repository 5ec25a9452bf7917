// The texts of the Status page, built from the daemon's state: what the headline, the
// header, the state lines and the details block say.
#pragma once

#include <chrono>       // std::chrono::system_clock
#include <cstdint>      // std::uint8_t, std::uint16_t, std::uint64_t
#include <optional>     // std::optional
#include <string>       // std::string
#include <string_view>  // std::string_view
#include <vector>       // std::vector

#include "tunnel-types/error_state.hpp"
#include "tunnel-types/feature_indicators.hpp"
#include "tunnel-types/geo_ip_location.hpp"
#include "tunnel-types/tunnel_state.hpp"
#include "types/device.hpp"
#include "types/settings.hpp"

namespace orbelin::tui::status {

using WallClock = std::chrono::system_clock;

// What the page shows for the tunnel; no tunnel state yet reads as Disconnected.
enum class StateIndex : std::uint8_t {
  Connected = 0,
  Connecting = 1,
  Disconnecting = 2,
  Disconnected = 3,
  Error = 4,
};

[[nodiscard]] StateIndex state_index(const std::optional<tunnel::TunnelState>& state) noexcept;

// The location of a Disconnected, Connecting or Connected tunnel; null otherwise.
[[nodiscard]] const tunnel::GeoIpLocation* location_of(
    const std::optional<tunnel::TunnelState>& state) noexcept;

// "City, Country", the country alone without a city, "(location unknown)" without a
// location.
[[nodiscard]] std::string geo_location_text(const std::optional<tunnel::TunnelState>& state);

// The exit relay's hostname when the location names one; otherwise the selected exit
// location in words ("unknown", "custom tunnel", "any (daemon picks)", "any in SE",
// "any in got, SE", a relay's hostname, "custom list"). Followed by " via <entry>" when
// the location names an entry relay.
[[nodiscard]] std::string selected_location_line(const std::optional<types::Settings>& settings,
                                                 const std::optional<tunnel::TunnelState>& state);

// "Device name: <Title Cased Name>" while logged in, else "Device name: not logged in".
[[nodiscard]] std::string device_line(const types::DeviceState& device_state);

// "Time left: N days" (whole days until the expiry), "Time left: expired" once the expiry
// is not later than `now`, "Time left: unknown" without account data.
[[nodiscard]] std::string time_left_line(const std::optional<types::AccountData>& account,
                                         WallClock::time_point now);

// The cause followed by " (NOT BLOCKING)" when blocking failed too, else " (traffic blocked)".
[[nodiscard]] std::string error_line(const tunnel::ErrorState& error);

// Why traffic is blocked in the error state: lockdown mode, or the tunnel itself.
[[nodiscard]] std::string_view blocking_sentence(const std::optional<types::Settings>& settings);

// Whether the held settings have lockdown mode on (false without settings).
[[nodiscard]] bool lockdown_on(const std::optional<types::Settings>& settings) noexcept;

// "*Name" per feature in text order; with the details hidden and three or more features,
// the first two and "*N more…".
[[nodiscard]] std::vector<std::string> feature_tags(const tunnel::FeatureIndicators& features,
                                                    bool details_shown);

// The tags joined by single spaces into lines at most `width` columns wide; a tag that
// fits no line gets one of its own. No tags give one empty line.
[[nodiscard]] std::vector<std::string> tag_lines(const std::vector<std::string>& tags,
                                                 std::uint16_t width);

// The connection details of a Connecting or Connected tunnel (interface, endpoints,
// obfuscation, exit addresses); "    (no active endpoint)" for any other state.
[[nodiscard]] std::vector<std::string> details_lines(
    const std::optional<tunnel::TunnelState>& state);

// Whole 100 ms periods since the Unix epoch (0 before it): every spinner's frame counter.
[[nodiscard]] std::uint64_t spinner_tick(WallClock::time_point now) noexcept;

}  // namespace orbelin::tui::status
