/*
 * Turns the optional daemon settings and the typed MTU text into the sixteen row descriptions of
 * the VPN page, in display order. Each helper reads one part of the settings and falls back to a
 * fixed value when there are none. Nothing is stored between calls.
 */
#include "orbelin-tui/tui/settings/vpn_rows.hpp"

#include <fmt/format.h>

#include "orbelin-tui/app/settings/mtu_entry.hpp"
#include "orbelin-tui/app/focus/action_ranges.hpp"
#include "tunnel-types/ip_version.hpp"

namespace orbelin::tui::settings {
namespace {

namespace ids = app::settings_ids;

// E.g. "2 servers" becomes "2 servers >".
std::string link_value(std::string_view summary) { return fmt::format("{} >", summary); }

std::string_view anti_censorship_mode(const std::optional<types::Settings>& settings) {
  return settings ? types::display(settings->obfuscation_settings.selected_obfuscation) : "unknown";
}

// The IP version normal relay constraints ask for; none for any version, without settings
// and for a custom tunnel endpoint.
std::optional<tunnel::IpVersion> ip_version(const std::optional<types::Settings>& settings) {
  if (!settings) return std::nullopt;
  // Null for relay settings that are not the normal kind, which leaves the choice at Automatic.
  const types::RelayConstraints* constraints = settings->relay_settings.as_normal();
  if (constraints == nullptr) return std::nullopt;
  // A null pointer means the constraint names no single version.
  const tunnel::IpVersion* version = constraints->wireguard_constraints.ip_version.get();
  return version ? std::optional(*version) : std::nullopt;
}

}  // namespace

std::string custom_dns_summary(const std::optional<types::Settings>& settings) {
  if (!settings) return "-";
  const types::DnsOptions& dns = settings->tunnel_options.dns_options;
  // Only the Custom state counts servers; any other state reads "Off" even with addresses stored.
  if (dns.state != types::DnsState::Custom) return "Off";
  const std::size_t servers = dns.custom_options.addresses.size();
  if (servers == 0) return "On (no servers)";
  if (servers == 1) return "1 server";
  // E.g. three addresses give "3 servers"; duplicate addresses are counted separately.
  return fmt::format("{} servers", servers);
}

std::array<VpnRow, kVpnRowCount> vpn_rows(const std::optional<types::Settings>& settings,
                                          std::string_view mtu_text) {
  // Reads a bool member of the settings through a member pointer, and yields false when there are
  // no settings.
  const auto flag = [&](bool types::Settings::*field) { return settings && (*settings).*field; };
  const bool ipv6 = settings && settings->tunnel_options.enable_ipv6;
  // Only the On state ticks the box; every other state reads as clear.
  const bool quantum_resistant =
      settings && settings->tunnel_options.quantum_resistant == types::QuantumResistantState::On;
  // Computed once for the three radio rows. An empty optional compares unequal to both versions,
  // so only Automatic is selected then.
  const std::optional<tunnel::IpVersion> version = ip_version(settings);
  // This order is the page's row order and the positions the tests index by, e.g. 8 for the
  // quantum-resistant toggle and 10 to 12 for the radios.
  return {
      ToggleRow{"Auto-connect", ids::auto_connect, flag(&types::Settings::auto_connect),
                std::nullopt},
      ToggleRow{"Local network sharing", ids::local_network_sharing,
                flag(&types::Settings::allow_lan), ids::local_network_sharing_info},
      LinkRow{"DNS content blockers", ">", ids::dns_content_blockers_link},
      LinkRow{"Use custom DNS server", link_value(custom_dns_summary(settings)),
              ids::custom_dns_link},
      ToggleRow{"In-tunnel IPv6", ids::in_tunnel_ipv6, ipv6, ids::in_tunnel_ipv6_info},
      // The kill switch is built in and always on; its check box explains it.
      ToggleRow{"Kill switch", ids::kill_switch, true, ids::kill_switch_info},
      ToggleRow{"Lockdown mode", ids::lockdown_mode, flag(&types::Settings::lockdown_mode),
                ids::lockdown_mode_info},
      LinkRow{"Anti-censorship", link_value(anti_censorship_mode(settings)),
              ids::anti_censorship_link},
      ToggleRow{"Quantum-resistant tunnel", ids::quantum_resistant, quantum_resistant,
                ids::quantum_resistant_info},
      LinkRow{"Device IP version", "Info", ids::device_ip_version_info},
      RadioRow{"Automatic", ids::ip_version_automatic, !version},
      RadioRow{"IPv4", ids::ip_version_ipv4, version == tunnel::IpVersion::V4},
      RadioRow{"IPv6", ids::ip_version_ipv6, version == tunnel::IpVersion::V6},
      MtuFieldRow{std::string(mtu_text), "MTU", "Default", ids::mtu_field},
      NoteRow{fmt::format("Valid range: {}-{}.", app::kMinMtu, app::kMaxMtu)},
      LinkRow{"Server IP override", ">", ids::server_ip_override_link},
  };
}

}  // namespace orbelin::tui::settings
