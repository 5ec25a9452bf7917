/*
 * Unit tests of the Status page text builders, each fed from the tunnel-state, location and
 * account helpers in the test support header and from the settings fixture. Most tests are tables
 * of named cases run under SCOPED_TRACE, so a failure names its case. They pin the exact strings
 * the page draws, including the worked time-left boundaries, tag packing widths and the order of
 * the details lines.
 */
#include "orbelin-tui/tui/status_page/status_texts.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "orbelin-tui/app/location/settings_fixture.hpp"
#include "orbelin-tui/tui/status_page/status_test_support.hpp"

namespace orbelin::tui::status {
namespace {

using namespace testing;
using app::testing::city;
using app::testing::country;
using app::testing::custom_list;
using app::testing::custom_tunnel_settings;
using app::testing::relay;
using app::testing::settings_with;
using Location = app::testing::Location;
using F = tunnel::FeatureIndicator;

TEST(StateIndex, FollowsTheTunnelStateAndTreatsNoneAsDisconnected) {
  EXPECT_EQ(state_index(std::nullopt), StateIndex::Disconnected);
  EXPECT_EQ(state_index(connected()), StateIndex::Connected);
  EXPECT_EQ(state_index(connecting()), StateIndex::Connecting);
  EXPECT_EQ(state_index(disconnecting()), StateIndex::Disconnecting);
  EXPECT_EQ(state_index(disconnected()), StateIndex::Disconnected);
  EXPECT_EQ(state_index(error_state(false)), StateIndex::Error);
}

TEST(GeoLocationText, CityAndCountryOrCountryOrUnknown) {
  // Copy of gothenburg() without a city, for the country-only case.
  tunnel::GeoIpLocation no_city = gothenburg();
  no_city.city.reset();
  struct Case {
    const char* name;
    std::optional<tunnel::TunnelState> state;
    std::string expected;
  };
  const Case cases[] = {
      {"no state", std::nullopt, "(location unknown)"},
      {"connected", connected(), "Gothenburg, Sweden"},
      {"connecting without city", connecting(no_city), "Sweden"},
      {"disconnected at home", disconnected(home()), "Accra, Ghana"},
      {"connected without location", connected(std::nullopt), "(location unknown)"},
      {"disconnecting", disconnecting(), "(location unknown)"},
      {"error", error_state(false), "(location unknown)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(geo_location_text(c.state), c.expected);
  }
}

TEST(SelectedLocationLine, ExitHostnameElseTheSelectionInWords) {
  tunnel::GeoIpLocation without_relay = gothenburg();
  // Without the exit hostname the settings decide the text; `entry_only` adds back just the entry
  // relay.
  without_relay.hostname.reset();
  tunnel::GeoIpLocation multihop = gothenburg();
  multihop.entry_hostname = "de-fra-wg-002";
  tunnel::GeoIpLocation entry_only = without_relay;
  entry_only.entry_hostname = "de-fra-wg-002";

  struct Case {
    const char* name;
    std::optional<types::Settings> settings;
    std::optional<tunnel::TunnelState> state;
    std::string expected;
  };
  const Case cases[] = {
      {"exit hostname wins", settings_with(Location::only(country("se"))), connected(),
       "se-got-wg-001"},
      {"no settings", std::nullopt, connected(without_relay), "unknown"},
      {"no settings, no state", std::nullopt, std::nullopt, "unknown"},
      {"custom tunnel", custom_tunnel_settings(), connected(without_relay), "custom tunnel"},
      {"any", settings_with(Location::any()), disconnected(), "any (daemon picks)"},
      {"country", settings_with(Location::only(country("se"))), std::nullopt, "any in se"},
      {"city: city code first", settings_with(Location::only(city("se", "got"))), std::nullopt,
       "any in got, se"},
      {"relay", settings_with(Location::only(relay("se", "got", "se-got-wg-003"))),
       connecting(without_relay), "se-got-wg-003"},
      {"custom list", settings_with(Location::only(custom_list(7))), std::nullopt, "custom list"},
      {"entry relay", std::nullopt, connected(multihop), "se-got-wg-001 via de-fra-wg-002"},
      {"entry relay over a selection", settings_with(Location::only(country("se"))),
       connected(entry_only), "any in se via de-fra-wg-002"},
      {"error state reads the settings", settings_with(Location::only(country("de"))),
       error_state(true), "any in de"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(selected_location_line(c.settings, c.state), c.expected);
  }
}

TEST(DeviceLine, TitleCasedNameOnlyWhileLoggedIn) {
  // A double space and a tab between words both come out as single spaces.
  EXPECT_EQ(device_line(logged_in_as("happy  red\tfox")), "Device name: Happy Red Fox");
  EXPECT_EQ(device_line(types::DeviceState{types::DeviceState::LoggedOut{}}),
            "Device name: not logged in");
  EXPECT_EQ(device_line(types::DeviceState{types::DeviceState::Revoked{}}),
            "Device name: not logged in");
}

TEST(TimeLeftLine, WholeDaysUntilTheExpiry) {
  constexpr std::int64_t now = 1'750'000'000;
  constexpr std::int64_t day = 86'400;
  struct Case {
    const char* name;
    std::optional<types::AccountData> account;
    std::chrono::system_clock::time_point at;
    std::string expected;
  };
  const Case cases[] = {
      {"no account data", std::nullopt, wall_at(now), "Time left: unknown"},
      {"23 hours left", account_expiring(now + 23 * 3600), wall_at(now), "Time left: 0 days"},
      {"half a second left", account_expiring(now, 500'000'000), wall_at(now), "Time left: 0 days"},
      {"exactly 30 days", account_expiring(now + 30 * day), wall_at(now), "Time left: 30 days"},
      {"just short of 2 days", account_expiring(now + 2 * day, 200'000'000),
       wall_at(now, 700'000'000), "Time left: 1 days"},
      {"expires now", account_expiring(now), wall_at(now), "Time left: expired"},
      {"expired a second ago", account_expiring(now - 1), wall_at(now), "Time left: expired"},
      {"expired by a nanosecond", account_expiring(now, 5), wall_at(now, 6), "Time left: expired"},
      {"clock before the epoch", account_expiring(day), wall_at(-1, 500'000'000),
       "Time left: 1 days"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(time_left_line(c.account, c.at), c.expected);
  }
}

TEST(TimeLeftLine, FarFutureExpiryDoesNotOverflow) {
  const auto account = types::AccountData{
      "1", types::utc_from_timestamp_seconds(types::UtcDateTime::kMaxSeconds).value()};
  // At the epoch the count is kMaxSeconds divided by 86,400. The check makes sure the subtraction
  // at the top of the range still gives the right day count.
  EXPECT_EQ(time_left_line(account, wall_at(0)), "Time left: 95026236 days");
}

TEST(ErrorTexts, CauseWithBlockingOutcomeAndTheBlockingSentence) {
  const auto cause_text = display(tunnel::ErrorStateCause{tunnel::ErrorStateCause::IsOffline{}});
  // Both error states share the offline cause, so only the blocking suffix differs.
  const auto failed = std::get<tunnel::TunnelState::Error>(error_state(true).value).state;
  const auto blocked = std::get<tunnel::TunnelState::Error>(error_state(false).value).state;
  EXPECT_EQ(error_line(failed), cause_text + " (NOT BLOCKING)");
  EXPECT_EQ(error_line(blocked), cause_text + " (traffic blocked)");

  types::Settings lockdown = settings_with(Location::any());
  lockdown.lockdown_mode = true;
  EXPECT_EQ(blocking_sentence(lockdown), "Lockdown mode is keeping all traffic blocked.");
  EXPECT_EQ(blocking_sentence(settings_with(Location::any())),
            "All tunnel traffic is currently blocked.");
  // No settings count as lockdown off.
  EXPECT_EQ(blocking_sentence(std::nullopt), "All tunnel traffic is currently blocked.");
}

TEST(FeatureTags, SortedAndCutToTwoWhileDetailsAreHidden) {
  const auto five = features({F::Zemra, F::Multihop, F::CustomDns, F::LanSharing, F::Quic});
  // Names are ordered by display text before the cut, so the two kept are the first two in that
  // order.
  EXPECT_EQ(feature_tags(five, false),
            (std::vector<std::string>{"*Custom Dns", "*LAN Sharing", "*3 more\u2026"}));
  EXPECT_EQ(feature_tags(five, true),
            (std::vector<std::string>{"*Custom Dns", "*LAN Sharing", "*Multihop", "*Quic",
                                      "*ZEMRA"}));
  EXPECT_EQ(feature_tags(features({F::Quic, F::Multihop}), false),
            (std::vector<std::string>{"*Multihop", "*Quic"}));
  // Three features are enough to trigger the cut: "*1 more…" replaces the third.
  EXPECT_EQ(feature_tags(features({F::Quic, F::Multihop, F::Lwo}), false),
            (std::vector<std::string>{"*LWO", "*Multihop", "*1 more\u2026"}));
  // No features give no tags, not an empty tag.
  EXPECT_TRUE(feature_tags(features({}), false).empty());
}

TEST(TagLines, FillLinesUpToTheWidth) {
  const std::vector<std::string> tags = {"*Custom Dns", "*LAN Sharing", "*3 more\u2026"};
  // 11 + 1 + 12 = 24 fits exactly; the overflow tag (8 columns) does not.
  EXPECT_EQ(tag_lines(tags, 24),
            (std::vector<std::string>{"*Custom Dns *LAN Sharing", "*3 more\u2026"}));
  // At 23 columns the first pair no longer fits, but "*LAN Sharing *3 more…" (12 + 1 + 8 = 21)
  // does.
  EXPECT_EQ(tag_lines(tags, 23),
            (std::vector<std::string>{"*Custom Dns", "*LAN Sharing *3 more\u2026"}));
  EXPECT_EQ(tag_lines(tags, 80),
            (std::vector<std::string>{"*Custom Dns *LAN Sharing *3 more\u2026"}));
  // A tag wider than the page takes a line of its own; the paragraph wraps it later.
  EXPECT_EQ(tag_lines({"*Quic", "*Dns Content Blocker", "*LWO"}, 8),
            (std::vector<std::string>{"*Quic", "*Dns Content Blocker", "*LWO"}));
  // No tags give one empty line, not an empty vector.
  EXPECT_EQ(tag_lines({}, 40), (std::vector<std::string>{""}));
}

TEST(DetailsLines, ConnectionDetailsInOrder) {
  tunnel::TunnelState state = connected();
  auto& connection = std::get<tunnel::TunnelState::Connected>(state.value);
  // An entry endpoint replaces the main one on the "In" line and drops the protocol text.
  connection.endpoint.entry_endpoint = endpoint("[2001:db8::7]:443");
  connection.endpoint.obfuscation = tunnel::ObfuscationInfo{tunnel::ObfuscationInfo::Multiplexer{
      endpoint("10.0.0.9:51820"),
      {{endpoint("10.0.0.9:80", tunnel::TransportProtocol::Tcp), tunnel::ObfuscationType::Udp2Tcp},
       {endpoint("10.0.0.9:443"), tunnel::ObfuscationType::Quic}}}};
  connection.location->ipv6 = net::Ipv6Addr::parse("2a03:1b20::1").value();
  // The expected order is interface, In, the Multiplexer lines (direct, then each entry as given),
  // Out IPv4, Out IPv6.
  EXPECT_EQ(details_lines(state), (std::vector<std::string>{
                                      "    WireGuard interface: wg0-orbelin",
                                      "In        [2001:db8::7]:443",
                                      "    Obfuscation: multiplexer",
                                      "      direct  10.0.0.9:51820",
                                      "      Udp2Tcp  10.0.0.9:80",
                                      "      QUIC  10.0.0.9:443",
                                      "Out IPv4  185.213.154.68",
                                      "Out IPv6  2a03:1b20::1",
                                  }));
}

TEST(DetailsLines, SingleObfuscatorAndMissingParts) {
  // Connecting with no location, so no "Out" lines follow.
  tunnel::TunnelState state = connecting(std::nullopt);
  auto& connection = std::get<tunnel::TunnelState::Connecting>(state.value);
  // Without an entry endpoint, the main endpoint is shown with its protocol text, here TCP.
  connection.endpoint.endpoint = endpoint("185.213.154.68:443", tunnel::TransportProtocol::Tcp);
  connection.endpoint.tunnel_interface.reset();
  connection.endpoint.obfuscation = tunnel::ObfuscationInfo{tunnel::ObfuscationInfo::Single{
      {endpoint("185.213.154.68:8443"), tunnel::ObfuscationType::Shadowsocks}}};
  EXPECT_EQ(details_lines(state), (std::vector<std::string>{
                                      "In        185.213.154.68:443 TCP",
                                      "    Obfuscation: Shadowsocks via 185.213.154.68:8443",
                                  }));

  // An empty interface name is dropped just like a missing one.
  connection.endpoint.tunnel_interface = "";
  connection.endpoint.obfuscation.reset();
  EXPECT_EQ(details_lines(state),
            (std::vector<std::string>{"In        185.213.154.68:443 TCP"}));
}

TEST(DetailsLines, NoActiveEndpointOutsideAConnection) {
  const std::vector<std::string> none = {"    (no active endpoint)"};
  EXPECT_EQ(details_lines(std::nullopt), none);
  // A Disconnected state with a location still has no endpoint to show.
  EXPECT_EQ(details_lines(disconnected(home())), none);
  EXPECT_EQ(details_lines(disconnecting()), none);
  EXPECT_EQ(details_lines(error_state(false)), none);
}

TEST(SpinnerTick, HundredMillisecondPeriods) {
  EXPECT_EQ(spinner_tick(wall_at(0)), 0u);
  // 1.234 s is 1234 ms, which gives tick 12.
  EXPECT_EQ(spinner_tick(wall_at(1, 234'000'000)), 12u);
  // 1,750,000,000,999 ms divided by 100 gives 17,500,000,009.
  EXPECT_EQ(spinner_tick(wall_at(1'750'000'000, 999'999'999)), 17'500'000'009u);
  // Before the epoch the tick is 0.
  EXPECT_EQ(spinner_tick(wall_at(-5)), 0u);
}

}  // namespace
}  // namespace orbelin::tui::status
