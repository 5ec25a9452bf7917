/*
 * Turns the daemon's tunnel state, settings, device state and account data into the strings the
 * Status page shows. connection_of picks the connection out of a Connecting or Connected state.
 * location_of builds on it and adds the Disconnected state's own location, and the location texts
 * read that result. selection_text supplies the settings-based fallback when the location names no
 * relay. Feature names become tags first and are then packed into width-limited lines by
 * tag_lines. Functions that depend on time take the wall clock as an argument instead of reading
 * it, so one `now` feeds both the time-left text and spinner_tick.
 */
#include "orbelin-tui/tui/status_page/status_texts.hpp"

#include <algorithm>  // std::min
#include <cstddef>    // std::size_t
#include <variant>    // std::visit, std::get_if

#include <fmt/format.h>

#include "orbelin-tui/app/location/location_key.hpp"
#include "platform/tui/text.hpp"
#include "types/overloaded.hpp"
#include "types/title_case.hpp"

namespace orbelin::tui::status {
namespace {

using tunnel::TunnelState;

constexpr std::int64_t kSecondsPerDay = 86'400;
constexpr std::int64_t kNanosPerSecond = 1'000'000'000;

// The connection of a Connecting or Connected tunnel; null otherwise.
const tunnel::TunnelConnection* connection_of(const std::optional<TunnelState>& state) noexcept {
  if (!state) return nullptr;
  // The Connecting alternative's pointer converts to the connection pointer the function returns.
  // Disconnecting, Disconnected and Error fall through to a failed get_if and give null.
  if (const auto* connecting = std::get_if<TunnelState::Connecting>(&state->value)) return connecting;
  return std::get_if<TunnelState::Connected>(&state->value);
}

// The selected exit location in words, when the location names no exit relay.
std::string selection_text(const std::optional<types::Settings>& settings) {
  if (!settings) return "unknown";
  // as_normal gives null for relay settings that are not the normal kind, which reads as "custom
  // tunnel".
  const types::RelayConstraints* constraints = settings->relay_settings.as_normal();
  if (constraints == nullptr) return "custom tunnel";
  const app::LocationKey key = app::LocationKey::from_constraint(constraints->location);
  return std::visit(
      types::Overloaded{
          [](const app::LocationKey::NoSettings&) -> std::string { return "unknown"; },
          [](const app::LocationKey::Any&) -> std::string { return "any (daemon picks)"; },
          [](const app::LocationKey::Country& c) { return fmt::format("any in {}", c.country_code); },
          [](const app::LocationKey::City& c) {
            return fmt::format("any in {}, {}", c.city_code, c.country_code);
          },
          [](const app::LocationKey::Relay& r) { return std::string(r.hostname); },
          [](const app::LocationKey::CustomList&) -> std::string { return "custom list"; },
          [](const app::LocationKey::CustomTunnel&) -> std::string { return "custom tunnel"; },
      },
      key.value);
}

std::string socket_text(const tunnel::Endpoint& endpoint) { return endpoint.address.to_string(); }

void append_obfuscation(const tunnel::ObfuscationInfo& info, std::vector<std::string>& lines) {
  std::visit(types::Overloaded{
                 [&](const tunnel::ObfuscationInfo::Single& single) {
                   lines.push_back(fmt::format("    Obfuscation: {} via {}",
                                               display(single.endpoint.obfuscation_type),
                                               socket_text(single.endpoint.endpoint)));
                 },
                 [&](const tunnel::ObfuscationInfo::Multiplexer& multiplexer) {
                   lines.emplace_back("    Obfuscation: multiplexer");
                   if (multiplexer.direct) {
                     lines.push_back(fmt::format("      direct  {}", socket_text(*multiplexer.direct)));
                   }
                   for (const tunnel::ObfuscationEndpoint& obfuscator : multiplexer.obfuscators) {
                     lines.push_back(fmt::format("      {}  {}", display(obfuscator.obfuscation_type),
                                                 socket_text(obfuscator.endpoint)));
                   }
                 },
             },
             info.value);
}

}  // namespace

StateIndex state_index(const std::optional<TunnelState>& state) noexcept {
  if (!state) return StateIndex::Disconnected;
  // The visit names all five TunnelState alternatives. An alternative added to TunnelState would
  // need its own lambda here before this compiles.
  return std::visit(types::Overloaded{
                        [](const TunnelState::Connected&) { return StateIndex::Connected; },
                        [](const TunnelState::Connecting&) { return StateIndex::Connecting; },
                        [](const TunnelState::Disconnecting&) { return StateIndex::Disconnecting; },
                        [](const TunnelState::Disconnected&) { return StateIndex::Disconnected; },
                        [](const TunnelState::Error&) { return StateIndex::Error; },
                    },
                    state->value);
}

const tunnel::GeoIpLocation* location_of(const std::optional<TunnelState>& state) noexcept {
  if (!state) return nullptr;
  // Disconnected carries its location directly, not through a connection, so it is checked before
  // connection_of.
  if (const auto* disconnected = std::get_if<TunnelState::Disconnected>(&state->value)) {
    return disconnected->location ? &*disconnected->location : nullptr;
  }
  const tunnel::TunnelConnection* connection = connection_of(state);
  return connection != nullptr && connection->location ? &*connection->location : nullptr;
}

std::string geo_location_text(const std::optional<TunnelState>& state) {
  const tunnel::GeoIpLocation* location = location_of(state);
  if (location == nullptr) return "(location unknown)";
  // The country is always shown; the city only prefixes it when present.
  if (location->city) return fmt::format("{}, {}", *location->city, location->country);
  return location->country;
}

std::string selected_location_line(const std::optional<types::Settings>& settings,
                                   const std::optional<TunnelState>& state) {
  const tunnel::GeoIpLocation* location = location_of(state);
  // A hostname in the location wins over the settings. In the Error or Disconnecting state
  // location_of is null, so the settings text is used.
  std::string text = location != nullptr && location->hostname ? *location->hostname
                                                               : selection_text(settings);
  // The entry hostname is appended whatever the first part came from, giving for example "any in
  // se via de-fra-wg-002".
  if (location != nullptr && location->entry_hostname) {
    return fmt::format("{} via {}", text, *location->entry_hostname);
  }
  return text;
}

std::string device_line(const types::DeviceState& device_state) {
  if (const types::AccountAndDevice* logged_in = device_state.logged_in()) {
    // title_case also turns runs of whitespace into single spaces: "happy  red\tfox" becomes
    // "Happy Red Fox".
    return "Device name: " + types::title_case(logged_in->device.name);
  }
  return "Device name: not logged in";
}

std::string time_left_line(const std::optional<types::AccountData>& account,
                           WallClock::time_point now) {
  if (!account) return "Time left: unknown";
  const auto since_epoch =
      std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
  // Floor division, so an instant before the epoch still splits into seconds and a
  // non-negative nanosecond part.
  std::int64_t now_seconds = since_epoch / kNanosPerSecond;
  std::int64_t now_nanos = since_epoch % kNanosPerSecond;
  if (now_nanos < 0) {
    now_nanos += kNanosPerSecond;
    --now_seconds;
  }
  const std::int64_t expiry_seconds = account->expiry.unix_seconds();
  const std::int64_t expiry_nanos = account->expiry.nanosecond();
  // Equal seconds compare the nanosecond parts, so an expiry one nanosecond before now already
  // reads as expired.
  const bool later = expiry_seconds > now_seconds ||
                     (expiry_seconds == now_seconds && expiry_nanos > now_nanos);
  if (!later) return "Time left: expired";
  // Both sides lie within ±2^53 seconds, so the difference cannot overflow.
  std::int64_t whole_seconds = expiry_seconds - now_seconds;
  // Borrows a second when the expiry's fraction is behind now's. Expiry 172,800.2 s against now
  // 0.7 s gives 172,799 whole seconds, which is 1 day.
  if (expiry_nanos < now_nanos) --whole_seconds;
  // whole_seconds is never negative here, so the integer division floors to whole days.
  return fmt::format("Time left: {} days", whole_seconds / kSecondsPerDay);
}

std::string error_line(const tunnel::ErrorState& error) {
  return display(error.cause) +
         (error.block_failure ? " (NOT BLOCKING)" : " (traffic blocked)");
}

bool lockdown_on(const std::optional<types::Settings>& settings) noexcept {
  return settings && settings->lockdown_mode;
}

std::string_view blocking_sentence(const std::optional<types::Settings>& settings) {
  return lockdown_on(settings) ? "Lockdown mode is keeping all traffic blocked."
                               : "All tunnel traffic is currently blocked.";
}

std::vector<std::string> feature_tags(const tunnel::FeatureIndicators& features,
                                      bool details_shown) {
  const std::vector<std::string_view> names = tunnel::sorted_display_texts(features);
  // Only with the details hidden and three or more names is the list cut to two. Exactly two names
  // are both kept, with no "more" tag.
  const std::size_t kept = !details_shown && names.size() >= 3 ? 2 : names.size();
  std::vector<std::string> tags;
  // Room for the kept tags plus the possible "more" tag.
  tags.reserve(kept + 1);
  for (std::size_t i = 0; i < kept; ++i) tags.push_back(fmt::format("*{}", names[i]));
  // Counts only the dropped names: five features give "*3 more…".
  if (kept < names.size()) tags.push_back(fmt::format("*{} more\u2026", names.size() - kept));
  return tags;
}

std::vector<std::string> tag_lines(const std::vector<std::string>& tags, std::uint16_t width) {
  std::vector<std::string> lines;
  std::size_t line_width = 0;
  for (const std::string& tag : tags) {
    // Measured in display columns, not bytes, so "*3 more…" counts as 8 although "…" is three
    // bytes.
    const std::size_t tag_width = toolkit::Line(tag).width();
    // The first tag always starts a new line, and so does any tag that would push the line past
    // `width`, even one wider than `width` by itself. At width 23, "*Custom Dns" (11) plus 1 plus
    // "*LAN Sharing" (12) makes 24, so the second tag starts a new line.
    if (!lines.empty() && line_width + 1 + tag_width <= width) {
      lines.back() += ' ';
      lines.back() += tag;
      line_width += 1 + tag_width;
    } else {
      lines.push_back(tag);
      line_width = tag_width;
    }
  }
  // An empty tag list still yields one empty line, so the page keeps its tag line in place.
  if (lines.empty()) lines.emplace_back();
  return lines;
}

std::vector<std::string> details_lines(const std::optional<TunnelState>& state) {
  const tunnel::TunnelConnection* connection = connection_of(state);
  // The same 4-space indent as the interface and other sub-lines.
  if (connection == nullptr) return {"    (no active endpoint)"};
  const tunnel::TunnelEndpoint& endpoint = connection->endpoint;
  std::vector<std::string> lines;
  // An interface name the daemon sent empty says nothing; it is left out like a missing one.
  if (endpoint.tunnel_interface && !endpoint.tunnel_interface->empty()) {
    lines.push_back(fmt::format("    WireGuard interface: {}", *endpoint.tunnel_interface));
  }
  // With an entry endpoint only its address is shown, without a protocol. Otherwise the main
  // endpoint is shown followed by its protocol text.
  if (endpoint.entry_endpoint) {
    lines.push_back(fmt::format("In        {}", socket_text(*endpoint.entry_endpoint)));
  } else {
    lines.push_back(fmt::format("In        {} {}", socket_text(endpoint.endpoint),
                                display(endpoint.endpoint.protocol)));
  }
  if (endpoint.obfuscation) append_obfuscation(*endpoint.obfuscation, lines);
  // With no location there are no "Out" lines at all.
  if (connection->location) {
    if (connection->location->ipv4) {
      lines.push_back(fmt::format("Out IPv4  {}", connection->location->ipv4->to_string()));
    }
    if (connection->location->ipv6) {
      lines.push_back(fmt::format("Out IPv6  {}", connection->location->ipv6->to_string()));
    }
  }
  return lines;
}

std::uint64_t spinner_tick(WallClock::time_point now) noexcept {
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  // Times at or before the epoch give 0, which keeps a negative count from being cast to unsigned.
  // For example, 1.234 s is 1234 ms, which gives tick 12.
  return millis <= 0 ? 0 : static_cast<std::uint64_t>(millis) / 100;
}

}  // namespace orbelin::tui::status
