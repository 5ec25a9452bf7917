/*
 * Pins the output of vpn_rows and custom_dns_summary. Two tests compare the whole row array,
 * literal action ids included: once without settings and once with every shown value changed.
 * Table-driven tests cover the quantum-resistant state, the IP version radios and the DNS summary
 * wording. full_settings is the shared starting point, and single tests change one field of it.
 */
#include "orbelin-tui/tui/settings/vpn_rows.hpp"

#include <gtest/gtest.h>

#include "orbelin-tui/app/location/settings_fixture.hpp"
#include "platform/net/ip_addr.hpp"

namespace orbelin::tui::settings {
namespace {

using types::QuantumResistantState;

// Every toggle on, custom DNS with two servers, shadowsocks, IPv6 only, MTU 1380.
types::Settings full_settings() {
  // Dereferencing as_normal() below relies on this fixture giving normal relay settings.
  types::Settings s = app::testing::settings_with({});
  s.auto_connect = true;
  s.allow_lan = true;
  s.lockdown_mode = true;
  s.tunnel_options.enable_ipv6 = true;
  s.tunnel_options.quantum_resistant = QuantumResistantState::On;
  // The MTU row shows the text passed to vpn_rows, not this value, as the expected "14" in the
  // full-settings test shows.
  s.tunnel_options.mtu = 1380;
  s.tunnel_options.dns_options.state = types::DnsState::Custom;
  // One IPv4 and one IPv6 address, which the summary counts as "2 servers".
  s.tunnel_options.dns_options.custom_options.addresses = {
      net::IpAddr::parse("9.9.9.9").value(), net::IpAddr::parse("2620:fe::fe").value()};
  s.obfuscation_settings.selected_obfuscation = types::SelectedObfuscation::Shadowsocks;
  s.relay_settings.as_normal()->wireguard_constraints.ip_version =
      types::Constraint<tunnel::IpVersion>::only(tunnel::IpVersion::V6);
  return s;
}

// Ids are compared as plain numbers, so renumbering any action id fails this test.
TEST(VpnRows, WithoutSettingsOnlyTheKillSwitchIsTickedAndAutomaticIsChosen) {
  // clang-format off
  const std::array<VpnRow, kVpnRowCount> expected = {
      ToggleRow{"Auto-connect", 123, false, std::nullopt},
      ToggleRow{"Local network sharing", 112, false, 127},
      LinkRow{"DNS content blockers", ">", 113},
      LinkRow{"Use custom DNS server", "- >", 114},
      ToggleRow{"In-tunnel IPv6", 115, false, 128},
      ToggleRow{"Kill switch", 129, true, 116},
      ToggleRow{"Lockdown mode", 117, false, 130},
      LinkRow{"Anti-censorship", "unknown >", 118},
      ToggleRow{"Quantum-resistant tunnel", 119, false, 131},
      LinkRow{"Device IP version", "Info", 120},
      RadioRow{"Automatic", 132, true},
      RadioRow{"IPv4", 133, false},
      RadioRow{"IPv6", 134, false},
      MtuFieldRow{"", "MTU", "Default", 121},
      NoteRow{"Valid range: 1280-1420."},
      LinkRow{"Server IP override", ">", 122},
  };
  // clang-format on
  EXPECT_EQ(vpn_rows(std::nullopt, ""), expected);
}

TEST(VpnRows, FullSettingsShowEveryValue) {
  // clang-format off
  const std::array<VpnRow, kVpnRowCount> expected = {
      ToggleRow{"Auto-connect", 123, true, std::nullopt},
      ToggleRow{"Local network sharing", 112, true, 127},
      LinkRow{"DNS content blockers", ">", 113},
      LinkRow{"Use custom DNS server", "2 servers >", 114},
      ToggleRow{"In-tunnel IPv6", 115, true, 128},
      ToggleRow{"Kill switch", 129, true, 116},
      ToggleRow{"Lockdown mode", 117, true, 130},
      LinkRow{"Anti-censorship", "shadowsocks >", 118},
      ToggleRow{"Quantum-resistant tunnel", 119, true, 131},
      LinkRow{"Device IP version", "Info", 120},
      RadioRow{"Automatic", 132, false},
      RadioRow{"IPv4", 133, false},
      RadioRow{"IPv6", 134, true},
      MtuFieldRow{"14", "MTU", "Default", 121},
      NoteRow{"Valid range: 1280-1420."},
      LinkRow{"Server IP override", ">", 122},
  };
  // clang-format on
  EXPECT_EQ(vpn_rows(full_settings(), "14"), expected);
}

TEST(VpnRows, QuantumResistanceIsTickedOnlyWhenOn) {
  types::Settings s = full_settings();
  s.tunnel_options.quantum_resistant = QuantumResistantState::Off;
  // Row 8 is the quantum-resistant toggle; Off must clear it even with every other value set.
  EXPECT_EQ(std::get<ToggleRow>(vpn_rows(s, "")[8]).ticked, false);
}

TEST(VpnRows, TheIpVersionChoiceFollowsNormalRelaySettingsOnly) {
  // selected_row is the position of the radio that should be on: 10 Automatic, 11 IPv4, 12 IPv6.
  struct Case {
    const char* name;
    std::optional<types::Settings> settings;
    std::size_t selected_row;
  };
  types::Settings ipv4 = full_settings();
  ipv4.relay_settings.as_normal()->wireguard_constraints.ip_version =
      types::Constraint<tunnel::IpVersion>::only(tunnel::IpVersion::V4);
  // clang-format off
  const Case cases[] = {
      {"any version", app::testing::settings_with({}), 10},
      {"IPv4", ipv4, 11},
      {"IPv6", full_settings(), 12},
      {"custom tunnel endpoint", app::testing::custom_tunnel_settings(), 10},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto rows = vpn_rows(c.settings, "");
    // All three radios are checked for each case, so a second selected radio fails the test too.
    for (std::size_t row = 10; row <= 12; ++row) {
      EXPECT_EQ(std::get<RadioRow>(rows[row]).selected, row == c.selected_row) << row;
    }
  }
}

TEST(CustomDnsSummary, CountsTheServersOfCustomDns) {
  using types::DnsState;
  struct Case {
    std::optional<DnsState> state;  // none: no settings
    std::size_t servers;
    const char* summary;
  };
  // clang-format off
  const Case cases[] = {
      {std::nullopt, 0, "-"},
      {DnsState::Default, 2, "Off"},
      {DnsState::Custom, 0, "On (no servers)"},
      {DnsState::Custom, 1, "1 server"},
      {DnsState::Custom, 3, "3 servers"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.summary);
    std::optional<types::Settings> settings;
    if (c.state) {
      // Default-constructed settings with only the DNS part set, since custom_dns_summary reads
      // nothing else.
      settings.emplace();
      settings->tunnel_options.dns_options.state = *c.state;
      // Repeats one address `servers` times; the count, not whether the addresses differ, decides
      // the wording.
      settings->tunnel_options.dns_options.custom_options.addresses.assign(
          c.servers, net::IpAddr::parse("9.9.9.9").value());
    }
    // With state Default the two addresses still give "Off".
    EXPECT_EQ(custom_dns_summary(settings), c.summary);
  }
}

}  // namespace
}  // namespace orbelin::tui::settings
