#include "management-interface/types/conversions/settings.hpp"

#include <cstdint>      // std::int32_t, std::int64_t
#include <limits>       // std::numeric_limits
#include <set>          // std::set
#include <string_view>  // std::string_view
#include <utility>      // std::move

#include <fmt/format.h>

#include "logging/logging.hpp"
#include "management-interface/types/conversions/each.hpp"
#include "management-interface/types/conversions/access_method.hpp"
#include "management-interface/types/conversions/relay_constraints.hpp"

namespace orbelin::management {
namespace {

constexpr std::string_view kLogTarget = "orbelin_management_interface::types::conversions::settings";
constexpr std::int32_t kNanosPerSecond = 1'000'000'000;

struct Duration {
  std::int64_t seconds;
  std::int32_t nanos;
};

// The canonical form of a protobuf Duration: |nanos| below one second, with
// the sign of the seconds. Seconds that would overflow saturate, with the
// nanoseconds pinned to the end of that second.
Duration normalize(std::int64_t seconds, std::int32_t nanos) {
  // Only a nanosecond count of at least a whole second is folded into the seconds. An int32 holds
  // about 2.1 seconds of nanoseconds, so the carry is at most ±2. For example, seconds 3 and nanos
  // 1'500'000'000 give a carry of 1, then 4 and 500'000'000.
  if (nanos <= -kNanosPerSecond || nanos >= kNanosPerSecond) {
    const std::int64_t carry = nanos / kNanosPerSecond;
    std::int64_t sum = 0;
    // Seconds near the int64 limits cannot take the carry. For example, seconds INT64_MAX with
    // carry 1 returns {INT64_MAX, 999'999'999} instead of wrapping.
    if (__builtin_add_overflow(seconds, carry, &sum)) {
      if (carry > 0) return {std::numeric_limits<std::int64_t>::max(), kNanosPerSecond - 1};
      return {std::numeric_limits<std::int64_t>::min(), -(kNanosPerSecond - 1)};
    }
    seconds = sum;
    // C++ % keeps the dividend's sign, so -1'500'000'000 leaves -500'000'000 here, and the step
    // below makes the signs agree.
    nanos %= kNanosPerSecond;
  }
  // Borrow one second so the signs match: seconds 2 and nanos -300'000'000 become 1 and
  // 700'000'000.
  if (seconds > 0 && nanos < 0) {
    seconds -= 1;
    nanos += kNanosPerSecond;
  } else if (seconds < 0 && nanos > 0) {
    seconds += 1;
    nanos -= kNanosPerSecond;
  }
  return {seconds, nanos};
}

Converted<std::optional<types::RotationInterval>> rotation_interval_from_proto(const proto::TunnelOptions& options) {
  // An absent interval is a success with no value, not an error.
  if (!options.has_rotation_interval()) return std::nullopt;
  const Duration duration =
      normalize(options.rotation_interval().seconds(), options.rotation_interval().nanos());
  // After normalizing, a negative part means a negative duration. Seconds 0 and nanos -1 stays {0,
  // -1} and is rejected here. Seconds 1 and nanos -1 becomes {0, 999'999'999} and is accepted.
  if (duration.seconds < 0 || duration.nanos < 0) return conversion_failure("invalid duration");
  auto interval = types::RotationInterval::try_new(duration.seconds, duration.nanos);
  if (!interval) {
    // The cause from try_new goes only to the log, and the caller receives the fixed message
    // below.
    logging::error(kLogTarget, fmt::format("Error: Invalid rotation interval\nCaused by: {}",
                                           types::display(interval.error())));
    return conversion_failure("invalid rotation interval");
  }
  return *interval;
}

Converted<types::DnsOptions> dns_options_from_proto(proto::DnsOptions&& options) {
  types::DnsOptions result;
  // The wire state 0 maps to Default and 1 to Custom. Any other number is rejected, not clamped.
  switch (options.state()) {
    case 0: result.state = types::DnsState::Default; break;
    case 1: result.state = types::DnsState::Custom; break;
    default: return conversion_failure("invalid DNS options state");
  }
  // Both option messages are required, whichever state is selected.
  if (!options.has_default_options()) return conversion_failure("missing default DNS options");
  if (!options.has_custom_options()) return conversion_failure("missing custom DNS options");

  const proto::DefaultDnsOptions& blockers = options.default_options();
  result.default_options = types::DefaultDnsOptions{
      .block_ads = blockers.block_ads(),
      .block_trackers = blockers.block_trackers(),
      .block_malware = blockers.block_malware(),
      .block_adult_content = blockers.block_adult_content(),
      .block_gambling = blockers.block_gambling(),
      .block_social_media = blockers.block_social_media(),
  };
  // The addresses go through parse_each with net::IpAddr::parse, and its error is passed on
  // unchanged.
  auto addresses = parse_each(options.custom_options().addresses(), net::IpAddr::parse, "invalid IP address");
  if (!addresses) return std::unexpected(std::move(addresses.error()));
  result.custom_options.addresses = std::move(*addresses);
  return result;
}

// A port setting: absent is Any; a present port keeps its low 16 bits, as the
// daemon's own reader does.
template <class PortMessage>
types::Constraint<std::uint16_t> port_from_proto(const PortMessage& message) {
  if (!message.has_port()) return {};
  // The cast truncates a wider wire value: port 65537 becomes 1, and 65536 becomes 0.
  return types::Constraint<std::uint16_t>::only(static_cast<std::uint16_t>(message.port()));
}

}  // namespace

Converted<types::TunnelOptions> try_from_proto(proto::TunnelOptions&& options) {
  if (!options.has_dns_options()) return conversion_failure("missing tunnel DNS options");
  // The rotation interval is converted before the quantum-resistance and ZEMRA checks, so a bad
  // interval is reported ahead of those missing messages.
  auto rotation_interval = rotation_interval_from_proto(options);
  if (!rotation_interval) return std::unexpected(std::move(rotation_interval.error()));

  if (!options.has_quantum_resistant()) return conversion_failure("missing quantum resistant state");
  types::QuantumResistantState quantum_resistant{};
  // Wire 0 is On and 1 is Off. Every other number fails.
  switch (options.quantum_resistant().state()) {
    case 0: quantum_resistant = types::QuantumResistantState::On; break;
    case 1: quantum_resistant = types::QuantumResistantState::Off; break;
    default: return conversion_failure("invalid quantum resistance state");
  }
  if (!options.has_zemra()) return conversion_failure("missing zemra settings");

  // The DNS options are converted last of the checked parts and moved out of the message.
  auto dns_options = dns_options_from_proto(std::move(*options.mutable_dns_options()));
  if (!dns_options) return std::unexpected(std::move(dns_options.error()));

  types::TunnelOptions result;
  // The MTU is optional. An absent MTU leaves the field as default-initialised, and a present one
  // is truncated to 16 bits like the ports.
  if (options.has_mtu()) result.mtu = static_cast<std::uint16_t>(options.mtu());
  result.enable_ipv6 = options.enable_ipv6();
  result.dns_options = std::move(*dns_options);
  result.quantum_resistant = quantum_resistant;
  result.zemra = types::ZemraSettings{.enabled = options.zemra().enabled(),
                                      .allow_multihop_entry = !options.zemra().direct_only()};
  result.rotation_interval = *rotation_interval;
  result.userspace = options.userspace();
  return result;
}

Converted<types::ObfuscationSettings> try_from_proto(proto::ObfuscationSettings&& settings) {
  const std::int32_t mode = settings.selected_obfuscation();
  if (mode < 0 || mode > static_cast<std::int32_t>(types::SelectedObfuscation::Lwo)) {
    return conversion_failure("invalid obfuscation settings");
  }
  // All four port messages are required even when their mode is not selected. A missing one is
  // reported as "invalid", not "missing".
  if (!settings.has_udp2tcp()) return conversion_failure("invalid udp2tcp settings");
  if (!settings.has_shadowsocks()) return conversion_failure("invalid shadowsocks settings");
  if (!settings.has_wireguard_port()) return conversion_failure("invalid Wireguard port");
  if (!settings.has_lwo()) return conversion_failure("invalid LWO settings");
  return types::ObfuscationSettings{
      .selected_obfuscation = static_cast<types::SelectedObfuscation>(mode),
      .udp2tcp = port_from_proto(settings.udp2tcp()),
      .shadowsocks = port_from_proto(settings.shadowsocks()),
      .wireguard_port = port_from_proto(settings.wireguard_port()),
      .lwo = port_from_proto(settings.lwo()),
  };
}

Converted<types::CustomList> try_from_proto(proto::CustomList&& list) {
  std::set<types::GeographicLocationConstraint> locations;
  // Locations are converted in wire order, and the first failure ends the conversion. Collecting
  // them in a std::set drops duplicates and reorders them by the set's ordering.
  for (proto::GeographicLocationConstraint& wire : *list.mutable_locations()) {
    auto location = try_from_proto(std::move(wire));
    if (!location) return std::unexpected(std::move(location.error()));
    locations.insert(std::move(*location));
  }
  // The id is parsed only after every location has converted, so a bad location error takes
  // precedence over a bad id.
  const auto id = text::Uuid::parse(list.id());
  if (!id) return conversion_failure("Invalid list ID");
  return types::CustomList{.id = *id, .name = std::move(*list.mutable_name()), .locations = std::move(locations)};
}

Converted<std::vector<types::CustomList>> try_from_proto(proto::CustomListSettings&& settings) {
  // Each wire list is moved into the single-list conversion above.
  return convert_each(*settings.mutable_custom_lists(),
                      [](proto::CustomList& list) { return try_from_proto(std::move(list)); });
}

Converted<std::vector<types::RelayOverride>> relay_overrides_from_proto(
    google::protobuf::RepeatedPtrField<proto::RelayOverride>&& overrides) {
  std::vector<types::RelayOverride> result;
  // The vector is reserved for the full count, since each wire entry yields exactly one override
  // or ends the call with an error.
  result.reserve(static_cast<std::size_t>(overrides.size()));
  for (proto::RelayOverride& wire : overrides) {
    types::RelayOverride relay_override;
    // Absent addresses leave the override's optional fields empty. A present address must parse,
    // or the whole list fails.
    if (wire.has_ipv4_addr_in()) {
      const auto address = net::Ipv4Addr::parse(wire.ipv4_addr_in());
      if (!address) return conversion_failure("invalid IPv4 address");
      relay_override.ipv4_addr_in = *address;
    }
    if (wire.has_ipv6_addr_in()) {
      const auto address = net::Ipv6Addr::parse(wire.ipv6_addr_in());
      if (!address) return conversion_failure("invalid IPv6 address");
      relay_override.ipv6_addr_in = *address;
    }
    // The hostname is moved across without any check, and an empty hostname is kept.
    relay_override.hostname = std::move(*wire.mutable_hostname());
    result.push_back(std::move(relay_override));
  }
  return result;
}

Converted<types::Settings> try_from_proto(proto::Settings&& settings) {
  // Every presence check runs before any conversion, so a missing message is reported even when an
  // earlier part would fail to convert. Relay overrides are a repeated field and need no check.
  if (!settings.has_relay_settings()) return conversion_failure("missing relay settings");
  if (!settings.has_tunnel_options()) return conversion_failure("missing tunnel options");
  if (!settings.has_obfuscation_settings()) return conversion_failure("missing obfuscation settings");
  if (!settings.has_custom_lists()) return conversion_failure("missing custom lists settings");
  if (!settings.has_api_access_methods()) return conversion_failure("missing api access methods settings");

  // The conversion order fixes which error the caller sees when several parts are bad.
  auto relay_settings = try_from_proto(std::move(*settings.mutable_relay_settings()));
  if (!relay_settings) return std::unexpected(std::move(relay_settings.error()));
  auto tunnel_options = try_from_proto(std::move(*settings.mutable_tunnel_options()));
  if (!tunnel_options) return std::unexpected(std::move(tunnel_options.error()));
  auto relay_overrides = relay_overrides_from_proto(std::move(*settings.mutable_relay_overrides()));
  if (!relay_overrides) return std::unexpected(std::move(relay_overrides.error()));
  auto obfuscation_settings = try_from_proto(std::move(*settings.mutable_obfuscation_settings()));
  if (!obfuscation_settings) return std::unexpected(std::move(obfuscation_settings.error()));
  auto custom_lists = try_from_proto(std::move(*settings.mutable_custom_lists()));
  if (!custom_lists) return std::unexpected(std::move(custom_lists.error()));
  auto api_access_methods = try_from_proto(std::move(*settings.mutable_api_access_methods()));
  if (!api_access_methods) return std::unexpected(std::move(api_access_methods.error()));

  // When the split-tunnel message is absent, split_tunnel_enabled is false. Recents always start
  // empty.
  return types::Settings{
      .relay_settings = std::move(*relay_settings),
      .allow_lan = settings.allow_lan(),
      .lockdown_mode = settings.lockdown_mode(),
      .auto_connect = settings.auto_connect(),
      .tunnel_options = std::move(*tunnel_options),
      .show_beta_releases = settings.show_beta_releases(),
      // Kept so that the split-tunnelling page can show the daemon's state.
      .split_tunnel_enabled = settings.has_split_tunnel() && settings.split_tunnel().enable_exclusions(),
      .obfuscation_settings = std::move(*obfuscation_settings),
      .custom_lists = std::move(*custom_lists),
      .api_access_methods = std::move(*api_access_methods),
      .relay_overrides = std::move(*relay_overrides),
      .recents = std::vector<types::Recent>{},
      .update_default_location = settings.update_default_location(),
  };
}

}  // namespace orbelin::management
