/*
 * Exercises try_from_proto on whole Settings messages and relay_overrides_from_proto on override
 * lists. Most tests start from the smallest message that converts, apply one change, and check
 * either the converted value or the exact failure text. Cases that break two parts at once pin
 * down the order in which presence checks and part conversions run, because only the first failure
 * is reported. Log output is watched through a scoped capture, so tests can assert how many events
 * a rejection emits. The last tests feed hand-built protobuf wire bytes through decode and then
 * convert them, checking each field end to end.
 */
#include "management-interface/types/conversions/settings.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "logging/capture.hpp"
#include "management-interface/testing/wire.hpp"
#include "orbelin/management/decode.hpp"

namespace orbelin::management {
namespace {

using types::Constraint;
using Geo = types::GeographicLocationConstraint;
namespace wire = testing;

constexpr const char* kNilId = "00000000-0000-0000-0000-000000000000";

// Builds a built-in access method entry of the direct kind under the given name. valid_settings
// fills all three built-in slots with it, so the slots differ only by name.
proto::AccessMethodSetting builtin_direct(const char* name) {
  proto::AccessMethodSetting setting;
  setting.mutable_id()->set_value(kNilId);
  setting.set_name(name);
  setting.mutable_access_method()->mutable_direct();
  return setting;
}

// The smallest settings message that converts: every required part present.
proto::Settings valid_settings() {
  // Each mutable_ call below creates an empty sub-message, and that is enough to make it present.
  // The failure tests show that clearing any of these parts turns the message into a failure, so
  // none of them can be dropped from the baseline.
  proto::Settings settings;
  settings.mutable_relay_settings()->mutable_normal()->mutable_wireguard_constraints();
  auto& tunnel = *settings.mutable_tunnel_options();
  tunnel.mutable_quantum_resistant();
  tunnel.mutable_zemra();
  tunnel.mutable_dns_options()->mutable_default_options();
  tunnel.mutable_dns_options()->mutable_custom_options();
  auto& obfuscation = *settings.mutable_obfuscation_settings();
  obfuscation.mutable_udp2tcp();
  obfuscation.mutable_shadowsocks();
  obfuscation.mutable_wireguard_port();
  obfuscation.mutable_lwo();
  settings.mutable_custom_lists();
  auto& methods = *settings.mutable_api_access_methods();
  *methods.mutable_direct() = builtin_direct("Direct");
  *methods.mutable_orbelin_bridges() = builtin_direct("Bridges");
  *methods.mutable_encrypted_dns_proxy() = builtin_direct("Encrypted DNS proxy");
  return settings;
}

using Change = std::function<void(proto::Settings&)>;

// Applies one edit to a fresh copy of valid_settings and converts it, so every case starts from
// the same baseline and no edit leaks into another case.
Converted<types::Settings> convert_changed(const Change& change) {
  auto settings = valid_settings();
  change(settings);
  return try_from_proto(std::move(settings));
}

// A named edit and the exact error text it must produce; the name appears in the scoped trace when
// an assertion fails.
struct FailureCase {
  const char* name;
  Change change;
  const char* failure;
};

// Runs every case and requires the conversion to fail with exactly the given text. A fresh capture
// per case holds only the log events of that one conversion.
void expect_failures(std::span<const FailureCase> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    logging::testing::ScopedCapture capture;
    const auto converted = convert_changed(c.change);
    ASSERT_FALSE(converted);
    EXPECT_EQ(converted.error().text(), c.failure);
  }
}

// With every optional field at its proto default, the result has no MTU and no rotation interval.
// Quantum resistance is On for state 0, multihop entry is allowed while direct_only is false,
// split tunnelling is off and there are no recents.
TEST(SettingsConversion, MinimalSettings) {
  const auto converted = try_from_proto(valid_settings());
  ASSERT_TRUE(converted) << converted.error().text();
  EXPECT_EQ(converted->recents, std::vector<types::Recent>{});
  EXPECT_FALSE(converted->tunnel_options.mtu);
  EXPECT_FALSE(converted->tunnel_options.rotation_interval);
  EXPECT_EQ(converted->tunnel_options.quantum_resistant, types::QuantumResistantState::On);
  EXPECT_TRUE(converted->tunnel_options.zemra.allow_multihop_entry);
  EXPECT_FALSE(converted->split_tunnel_enabled);
  EXPECT_EQ(converted->api_access_methods.orbelin_bridges.name, "Bridges");
}

// Clearing a whole sub-message gives a "missing …" error for that part. The case that clears both
// tunnel options and custom lists shows that tunnel options are checked first.
TEST(SettingsConversion, RequiredMessagesInOrder) {
  const FailureCase cases[] = {
      {"no relay settings", [](auto& s) { s.clear_relay_settings(); }, "missing relay settings"},
      {"no tunnel options and no custom lists",
       [](auto& s) {
         s.clear_tunnel_options();
         s.clear_custom_lists();
       },
       "missing tunnel options"},
      {"no obfuscation settings", [](auto& s) { s.clear_obfuscation_settings(); }, "missing obfuscation settings"},
      {"no custom lists", [](auto& s) { s.clear_custom_lists(); }, "missing custom lists settings"},
      {"no access methods", [](auto& s) { s.clear_api_access_methods(); }, "missing api access methods settings"},
      // Presence is examined before anything converts.
      {"bad relay settings and no access methods",
       [](auto& s) {
         // Clear leaves the relay settings present but empty, which would fail once converted. The
         // access-method presence error still wins, so every presence check runs before the relay
         // settings convert.
         s.mutable_relay_settings()->Clear();
         s.clear_api_access_methods();
       },
       "missing api access methods settings"},
      {"empty relay settings", [](auto& s) { s.mutable_relay_settings()->Clear(); }, "missing relay settings"},
  };
  expect_failures(cases);
}

TEST(SettingsConversion, PartsConvertInOrder) {
  // Each case breaks two parts; the one converted first names the failure.
  const FailureCase cases[] = {
      {"relay settings before tunnel options",
       [](auto& s) {
         // Ownership 4 is outside the accepted values, and it is reported even though zemra is
         // also gone.
         s.mutable_relay_settings()->mutable_normal()->set_ownership(4);
         s.mutable_tunnel_options()->clear_zemra();
       },
       "invalid ownership argument"},
      {"tunnel options before relay overrides",
       [](auto& s) {
         s.mutable_tunnel_options()->clear_zemra();
         // "x" does not parse as an IPv4 address, so the relay override conversion fails, but only
         // after the tunnel options have failed.
         s.add_relay_overrides()->set_ipv4_addr_in("x");
       },
       "missing zemra settings"},
      {"relay overrides before obfuscation",
       [](auto& s) {
         s.add_relay_overrides()->set_ipv4_addr_in("x");
         s.mutable_obfuscation_settings()->clear_lwo();
       },
       "invalid IPv4 address"},
      {"obfuscation before custom lists",
       [](auto& s) {
         s.mutable_obfuscation_settings()->clear_lwo();
         s.mutable_custom_lists()->add_custom_lists()->set_id("x");
       },
       "invalid LWO settings"},
      {"custom lists before access methods",
       [](auto& s) {
         s.mutable_custom_lists()->add_custom_lists()->set_id("x");
         // With no other fault, clearing the direct slot produces the access-method error on its
         // own.
         s.mutable_api_access_methods()->clear_direct();
       },
       "Invalid list ID"},
      {"access methods", [](auto& s) { s.mutable_api_access_methods()->clear_direct(); },
       "Could not deserialize Direct Access Method from protobuf"},
  };
  expect_failures(cases);
}

// Every top-level boolean is copied as is. split_tunnel contributes only its enable_exclusions
// flag, and a non-empty recents list still converts to no recents.
TEST(SettingsConversion, CopiesFlagsAndDropsRecents) {
  auto settings = valid_settings();
  settings.set_allow_lan(true);
  settings.set_lockdown_mode(true);
  settings.set_auto_connect(true);
  settings.set_show_beta_releases(true);
  settings.set_update_default_location(true);
  settings.mutable_split_tunnel()->set_enable_exclusions(true);
  settings.mutable_split_tunnel()->add_apps("/usr/bin/app");
  settings.mutable_recents()->add_recents()->mutable_singlehop()->mutable_location()->set_country("se");
  const auto converted = try_from_proto(std::move(settings));
  ASSERT_TRUE(converted) << converted.error().text();
  EXPECT_TRUE(converted->allow_lan);
  EXPECT_TRUE(converted->lockdown_mode);
  EXPECT_TRUE(converted->auto_connect);
  EXPECT_TRUE(converted->show_beta_releases);
  EXPECT_TRUE(converted->update_default_location);
  EXPECT_TRUE(converted->split_tunnel_enabled);
  EXPECT_EQ(converted->recents, std::vector<types::Recent>{});
}

// Adding apps to the split tunnel message must not change the result at all: the whole converted
// Settings compares equal to the one without apps.
TEST(SettingsConversion, SplitTunnelSettingsOnlyGiveTheEnableFlag) {
  auto with = valid_settings();
  with.mutable_split_tunnel()->add_apps("/usr/bin/app");
  const auto converted_with = try_from_proto(std::move(with));
  const auto converted_without = try_from_proto(valid_settings());
  ASSERT_TRUE(converted_with && converted_without);
  EXPECT_EQ(*converted_with, *converted_without);
}

// --- Tunnel options -------------------------------------------------------------

TEST(TunnelOptionsConversion, FailuresInCheckOrder) {
  // Order of tunnel-option checks shown by these cases: DNS options presence, then the rotation
  // interval (first whether the duration is negative, then its range), quantum resistance presence
  // and state, zemra presence, DNS state, default and then custom DNS options, and last each
  // custom address.
  const FailureCase cases[] = {
      {"no DNS options before everything",
       [](auto& s) {
         auto& t = *s.mutable_tunnel_options();
         t.clear_dns_options();
         t.clear_quantum_resistant();
         // A negative nanos value alone makes the duration invalid, yet the missing DNS options
         // error is reported ahead of it.
         t.mutable_rotation_interval()->set_nanos(-1);
       },
       "missing tunnel DNS options"},
      {"negative duration", [](auto& s) { s.mutable_tunnel_options()->mutable_rotation_interval()->set_nanos(-1); },
       "invalid duration"},
      {"rotation interval before quantum resistance",
       [](auto& s) {
         auto& t = *s.mutable_tunnel_options();
         // 3600 s is one hour, below the 24-hour minimum, so this fails on range before the
         // cleared quantum resistance is looked at.
         t.mutable_rotation_interval()->set_seconds(3600);
         t.clear_quantum_resistant();
       },
       "invalid rotation interval"},
      {"no quantum resistance", [](auto& s) { s.mutable_tunnel_options()->clear_quantum_resistant(); },
       "missing quantum resistant state"},
      {"quantum resistance 2", [](auto& s) { s.mutable_tunnel_options()->mutable_quantum_resistant()->set_state(2); },
       "invalid quantum resistance state"},
      {"quantum resistance -1",
       [](auto& s) { s.mutable_tunnel_options()->mutable_quantum_resistant()->set_state(-1); },
       "invalid quantum resistance state"},
      {"quantum resistance before zemra",
       [](auto& s) {
         // States 0 and 1 convert; 7, like 2 and -1, is rejected before zemra presence is checked.
         s.mutable_tunnel_options()->mutable_quantum_resistant()->set_state(7);
         s.mutable_tunnel_options()->clear_zemra();
       },
       "invalid quantum resistance state"},
      {"no zemra", [](auto& s) { s.mutable_tunnel_options()->clear_zemra(); }, "missing zemra settings"},
      {"zemra before DNS state",
       [](auto& s) {
         s.mutable_tunnel_options()->clear_zemra();
         // DNS state 2 is invalid, but the missing zemra message is reported first.
         s.mutable_tunnel_options()->mutable_dns_options()->set_state(2);
       },
       "missing zemra settings"},
      {"DNS state 2", [](auto& s) { s.mutable_tunnel_options()->mutable_dns_options()->set_state(2); },
       "invalid DNS options state"},
      {"DNS state before default options",
       [](auto& s) {
         auto& dns = *s.mutable_tunnel_options()->mutable_dns_options();
         // -3 is as invalid as 2, and the state is checked before the presence of the default
         // options.
         dns.set_state(-3);
         dns.clear_default_options();
       },
       "invalid DNS options state"},
      {"no default DNS options",
       [](auto& s) { s.mutable_tunnel_options()->mutable_dns_options()->clear_default_options(); },
       "missing default DNS options"},
      {"default options before custom options",
       [](auto& s) {
         auto& dns = *s.mutable_tunnel_options()->mutable_dns_options();
         dns.clear_default_options();
         dns.clear_custom_options();
       },
       "missing default DNS options"},
      {"no custom DNS options",
       [](auto& s) { s.mutable_tunnel_options()->mutable_dns_options()->clear_custom_options(); },
       "missing custom DNS options"},
      {"address with a port",
       [](auto& s) {
         auto& custom = *s.mutable_tunnel_options()->mutable_dns_options()->mutable_custom_options();
         // A valid first address does not save the list. The second one carries a port and fails
         // the whole conversion, and a host name fails the same way in the next case.
         custom.add_addresses("1.1.1.1");
         custom.add_addresses("1.1.1.1:53");
       },
       "invalid IP address"},
      {"address not an address",
       [](auto& s) {
         s.mutable_tunnel_options()->mutable_dns_options()->mutable_custom_options()->add_addresses("dns.example");
       },
       "invalid IP address"},
  };
  expect_failures(cases);
}

TEST(TunnelOptionsConversion, Mtu) {
  // The wire MTU is 32 bits but the result holds 16. Larger values keep only their low 16 bits, so
  // 65536 becomes 0 and 70000 becomes 70000 − 65536 = 4464. A wire MTU of 0 passes through, and no
  // field at all gives no MTU.
  const std::pair<std::optional<std::uint32_t>, std::optional<std::uint16_t>> cases[] = {
      {std::nullopt, std::nullopt}, {1380, 1380}, {0, 0}, {65'536, 0}, {70'000, 4464}};
  for (const auto& [wire_mtu, expected] : cases) {
    const auto converted = convert_changed([&](auto& s) {
      if (wire_mtu) s.mutable_tunnel_options()->set_mtu(*wire_mtu);
    });
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->tunnel_options.mtu, expected);
  }
}

// Seconds and nanos are combined first, and the total must then lie between 24 h and 720 h
// inclusive. Accepted values log nothing, and out-of-range values log exactly one event.
TEST(TunnelOptionsConversion, RotationInterval) {
  struct Case {
    std::int64_t seconds;
    std::int32_t nanos;
    std::optional<std::chrono::nanoseconds> accepted;  // none: too short or too long
  };
  using std::chrono::hours;
  using std::chrono::nanoseconds;
  // Worked totals: 86399 s + 1e9 ns is 86400 s, exactly 24 h. 86401 s − 1 ns is 86400.999999999 s.
  // 0 s + 2e9 ns is only 2 s. int64 max seconds plus 1.5e9 ns cannot be represented and is
  // rejected as too long, not as an invalid duration.
  const Case cases[] = {
      {86'400, 0, hours{24}},
      {86'399, 999'999'999, std::nullopt},
      {2'592'000, 0, hours{720}},
      {2'592'000, 1, std::nullopt},
      {86'399, 1'000'000'000, hours{24}},                 // nanos carried into seconds
      {86'401, -1'000'000'000, hours{24}},                // and borrowed back
      {86'401, -1, hours{24} + nanoseconds{999'999'999}},  // positive seconds borrow
      {0, 2'000'000'000, std::nullopt},
      {std::numeric_limits<std::int64_t>::max(), 999'999'999, std::nullopt},
      {std::numeric_limits<std::int64_t>::max(), 1'500'000'000, std::nullopt},  // saturates
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.seconds << "s " << c.nanos << "ns");
    logging::testing::ScopedCapture capture;
    const auto converted = convert_changed([&](auto& s) {
      s.mutable_tunnel_options()->mutable_rotation_interval()->set_seconds(c.seconds);
      s.mutable_tunnel_options()->mutable_rotation_interval()->set_nanos(c.nanos);
    });
    if (c.accepted) {
      ASSERT_TRUE(converted) << converted.error().text();
      ASSERT_TRUE(converted->tunnel_options.rotation_interval);
      EXPECT_EQ(converted->tunnel_options.rotation_interval->duration(), *c.accepted);
      EXPECT_TRUE(capture.events().empty());
    } else {
      ASSERT_FALSE(converted);
      EXPECT_EQ(converted.error().text(), "invalid rotation interval");
      // A range failure logs exactly one event, unlike a negative duration, which logs none.
      EXPECT_EQ(capture.events().size(), 1u);
    }
  }
}

TEST(TunnelOptionsConversion, NegativeDurations) {
  // Each pair adds up to a negative total: 0 s − 1 ns; −1 s + 0.999999999 s = −1 ns; 1 s − 2 s =
  // −1 s; and int64 min minus 1.5 s. All of them fail as "invalid duration" without logging.
  const std::pair<std::int64_t, std::int32_t> cases[] = {
      {0, -1}, {-1, 0}, {-1, 999'999'999}, {1, -2'000'000'000}, {std::numeric_limits<std::int64_t>::min(), -1'500'000'000}};
  for (const auto& [seconds, nanos] : cases) {
    SCOPED_TRACE(::testing::Message() << seconds << "s " << nanos << "ns");
    logging::testing::ScopedCapture capture;
    const auto converted = convert_changed([&](auto& s) {
      s.mutable_tunnel_options()->mutable_rotation_interval()->set_seconds(seconds);
      s.mutable_tunnel_options()->mutable_rotation_interval()->set_nanos(nanos);
    });
    ASSERT_FALSE(converted);
    EXPECT_EQ(converted.error().text(), "invalid duration");
    EXPECT_TRUE(capture.events().empty());
  }
}

// The logged event is an error under the converter's module target, with a two-line message.
// 2592001 s is one second over 720 h (2592000 s), and 60 s is below 24 h.
TEST(TunnelOptionsConversion, RotationIntervalOutOfRangeLogsTwoLineError) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {2'592'001, "Error: Invalid rotation interval\nCaused by: Rotation interval must be at most 720 hours"},
      {60, "Error: Invalid rotation interval\nCaused by: Rotation interval must be at least 24 hours"},
  };
  for (const auto& [seconds, message] : cases) {
    logging::testing::ScopedCapture capture;
    const auto converted =
        convert_changed([&](auto& s) { s.mutable_tunnel_options()->mutable_rotation_interval()->set_seconds(seconds); });
    ASSERT_FALSE(converted);
    const auto events = capture.events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].level, logging::Level::Error);
    EXPECT_EQ(events[0].target, "orbelin_management_interface::types::conversions::settings");
    EXPECT_EQ(events[0].message, message);
  }
}

// Non-default values: quantum state 1 maps to Off, direct_only true clears allow_multihop_entry,
// and DNS state 1 means Custom. Custom addresses keep their order, their duplicate and the
// IPv4-mapped IPv6 form exactly as written.
TEST(TunnelOptionsConversion, Values) {
  const auto converted = convert_changed([](auto& s) {
    auto& t = *s.mutable_tunnel_options();
    t.set_enable_ipv6(true);
    t.set_userspace(true);
    t.mutable_quantum_resistant()->set_state(1);
    t.mutable_zemra()->set_enabled(true);
    t.mutable_zemra()->set_direct_only(true);
    auto& dns = *t.mutable_dns_options();
    dns.set_state(1);
    dns.mutable_default_options()->set_block_ads(true);
    dns.mutable_default_options()->set_block_social_media(true);
    for (const char* address : {"1.1.1.1", "::1", "::ffff:10.0.0.1", "1.1.1.1"}) {
      dns.mutable_custom_options()->add_addresses(address);
    }
  });
  ASSERT_TRUE(converted) << converted.error().text();
  const auto& t = converted->tunnel_options;
  EXPECT_TRUE(t.enable_ipv6);
  EXPECT_TRUE(t.userspace);
  EXPECT_EQ(t.quantum_resistant, types::QuantumResistantState::Off);
  EXPECT_EQ(t.zemra, (types::ZemraSettings{.enabled = true, .allow_multihop_entry = false}));
  EXPECT_EQ(t.dns_options.state, types::DnsState::Custom);
  EXPECT_EQ(t.dns_options.default_options, (types::DefaultDnsOptions{.block_ads = true, .block_social_media = true}));
  std::vector<std::string> addresses;
  for (const auto& address : t.dns_options.custom_options.addresses) addresses.push_back(address.to_string());
  EXPECT_EQ(addresses, (std::vector<std::string>{"1.1.1.1", "::1", "::ffff:10.0.0.1", "1.1.1.1"}));
}

// Custom DNS state with an empty address list is not an error.
TEST(TunnelOptionsConversion, CustomDnsWithoutServersIsAccepted) {
  const auto converted = convert_changed([](auto& s) { s.mutable_tunnel_options()->mutable_dns_options()->set_state(1); });
  ASSERT_TRUE(converted);
  EXPECT_EQ(converted->tunnel_options.dns_options.state, types::DnsState::Custom);
  EXPECT_TRUE(converted->tunnel_options.dns_options.custom_options.addresses.empty());
}

// --- Obfuscation settings -----------------------------------------------------------

TEST(ObfuscationSettingsConversion, FailuresInCheckOrder) {
  // The selected mode is checked before any port message, so mode 7 fails even though udp2tcp is
  // gone, and −1 fails the same way. After that, each missing sub-message has its own error text.
  const FailureCase cases[] = {
      {"mode 7 with a port message missing",
       [](auto& s) {
         s.mutable_obfuscation_settings()->set_selected_obfuscation(7);
         s.mutable_obfuscation_settings()->clear_udp2tcp();
       },
       "invalid obfuscation settings"},
      {"mode -1", [](auto& s) { s.mutable_obfuscation_settings()->set_selected_obfuscation(-1); },
       "invalid obfuscation settings"},
      {"no udp2tcp", [](auto& s) { s.mutable_obfuscation_settings()->clear_udp2tcp(); }, "invalid udp2tcp settings"},
      {"no shadowsocks, udp2tcp present", [](auto& s) { s.mutable_obfuscation_settings()->clear_shadowsocks(); },
       "invalid shadowsocks settings"},
      {"no wireguard port", [](auto& s) { s.mutable_obfuscation_settings()->clear_wireguard_port(); },
       "invalid Wireguard port"},
      {"no lwo", [](auto& s) { s.mutable_obfuscation_settings()->clear_lwo(); }, "invalid LWO settings"},
  };
  expect_failures(cases);
}

// Ports arrive as 32-bit values and are cut to 16 bits like the MTU, so LWO port 70000 becomes
// 4464. Port 0 becomes a constraint on 0, not an absent value, and mode 6 selects Lwo.
TEST(ObfuscationSettingsConversion, ModesAndPorts) {
  const auto converted = convert_changed([](auto& s) {
    auto& o = *s.mutable_obfuscation_settings();
    o.set_selected_obfuscation(6);
    o.mutable_udp2tcp()->set_port(0);
    o.mutable_wireguard_port()->set_port(443);
    o.mutable_lwo()->set_port(70'000);
  });
  ASSERT_TRUE(converted);
  EXPECT_EQ(converted->obfuscation_settings,
            (types::ObfuscationSettings{
                .selected_obfuscation = types::SelectedObfuscation::Lwo,
                .udp2tcp = Constraint<std::uint16_t>::only(0),
                .shadowsocks = {},
                .wireguard_port = Constraint<std::uint16_t>::only(443),
                .lwo = Constraint<std::uint16_t>::only(4464),
            }));

  // Modes 0 through 6 each convert to the enumerator with the same numeric value.
  for (int mode = 0; mode <= 6; ++mode) {
    const auto each = convert_changed([&](auto& s) { s.mutable_obfuscation_settings()->set_selected_obfuscation(mode); });
    ASSERT_TRUE(each);
    EXPECT_EQ(static_cast<int>(each->obfuscation_settings.selected_obfuscation), mode);
  }
}

// --- Custom lists and relay overrides ----------------------------------------------

TEST(CustomListConversion, LocationsFirstThenId) {
  // Locations are converted before the list ID is parsed. A location with a hostname but no city
  // therefore fails first, even though the ID is also bad, and "67e55044" alone is not a full ID.
  const FailureCase cases[] = {
      {"bad id and second location without city",
       [](auto& s) {
         auto& list = *s.mutable_custom_lists()->add_custom_lists();
         list.set_id("not a uuid");
         list.add_locations()->set_country("se");
         list.add_locations()->set_hostname("se-got-wg-001");
       },
       "Relay location contains hostname but no city"},
      {"bad id", [](auto& s) { s.mutable_custom_lists()->add_custom_lists()->set_id("67e55044"); }, "Invalid list ID"},
  };
  expect_failures(cases);
}

// Two lists with the same ID and name are both kept. Within a list, the repeated country collapses
// to one entry, and the result puts the country entry ahead of the city entry that was written
// first. The upper-case ID prints back in lower case.
TEST(CustomListConversion, LocationsFormAnOrderedSet) {
  proto::CustomListSettings wire;
  for (const char* name : {"first", "first"}) {
    auto& list = *wire.add_custom_lists();
    list.set_id("67E55044-10B1-426F-9247-BB680E5FE0C8");
    list.set_name(name);
    auto* city = list.add_locations();
    city->set_country("a");
    city->set_city("b");
    list.add_locations()->set_country("a");
    list.add_locations()->set_country("a");
  }
  const auto converted = try_from_proto(std::move(wire));
  ASSERT_TRUE(converted) << converted.error().text();
  ASSERT_EQ(converted->size(), 2u);  // same id and name: both kept
  EXPECT_EQ((*converted)[0], (*converted)[1]);
  EXPECT_EQ((*converted)[0].id.to_string(), "67e55044-10b1-426f-9247-bb680e5fe0c8");
  EXPECT_EQ((*converted)[0].name, "first");
  EXPECT_EQ(std::vector<Geo>((*converted)[0].locations.begin(), (*converted)[0].locations.end()),
            (std::vector<Geo>{Geo::country("a"), Geo::city("a", "b")}));
}

// Each case converts two overrides: the first has only a hostname, and the second carries the
// case's addresses. IPv4 is checked before IPv6, so a bad IPv4 wins over a valid IPv6. An unset
// address is accepted, but an empty string, a port or the other family's text is rejected.
TEST(RelayOverrideConversion, AddressesInOrder) {
  struct Case {
    const char* name;
    std::optional<const char*> ipv4;
    std::optional<const char*> ipv6;
    std::optional<const char*> failure;
  };
  const Case cases[] = {
      {"octet above 255 with a valid ipv6", "10.0.0.256", "fc00::1", "invalid IPv4 address"},
      {"ipv4 with a port", "10.0.0.1:443", std::nullopt, "invalid IPv4 address"},
      {"ipv6 text as ipv4", "::1", std::nullopt, "invalid IPv4 address"},
      {"ipv4 text as ipv6", std::nullopt, "10.0.0.1", "invalid IPv6 address"},
      {"empty ipv6", "10.0.0.1", "", "invalid IPv6 address"},
      {"only ipv6", std::nullopt, "fc00::1", std::nullopt},
      {"both", "10.0.0.1", "fc00::1", std::nullopt},
      {"neither", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    google::protobuf::RepeatedPtrField<proto::RelayOverride> overrides;
    overrides.Add()->set_hostname("first");
    auto& wire = *overrides.Add();
    if (c.ipv4) wire.set_ipv4_addr_in(*c.ipv4);
    if (c.ipv6) wire.set_ipv6_addr_in(*c.ipv6);
    const auto converted = relay_overrides_from_proto(std::move(overrides));
    if (c.failure) {
      ASSERT_FALSE(converted);
      EXPECT_EQ(converted.error().text(), *c.failure);
      continue;
    }
    ASSERT_TRUE(converted) << converted.error().text();
    ASSERT_EQ(converted->size(), 2u);
    EXPECT_EQ((*converted)[0].hostname, "first");
    const auto& second = (*converted)[1];
    EXPECT_EQ(second.hostname, "");  // an empty hostname is accepted
    EXPECT_EQ(second.ipv4_addr_in.has_value(), c.ipv4.has_value());
    EXPECT_EQ(second.ipv6_addr_in.has_value(), c.ipv6.has_value());
    if (c.ipv6) {
      // The IPv6 address prints back exactly as it was given.
      EXPECT_EQ(second.ipv6_addr_in->to_string(), *c.ipv6);
    }
  }
}

// --- Golden bytes -------------------------------------------------------------------

std::string access_method_setting(const char* id, const char* name, std::uint32_t builtin_field) {
  // Field 1 wraps the ID string in a nested message and field 2 is the name. Field 3 set to 1 is
  // read later as enabled, and field 4 holds an access method whose built-in choice is an empty
  // sub-message under builtin_field.
  return wire::field_bytes(1, wire::field_bytes(1, id)) + wire::field_bytes(2, name) + wire::field_varint(3, 1) +
         wire::field_bytes(4, wire::field_bytes(builtin_field, ""));
}

// A full settings message written field by field from the message tables, in
// a shuffled tag order, with the undefined tag 2 and an unknown tag 99.
std::string full_settings_bytes() {
  // The normal relay variant, holding a location constraint for country "se" and a wireguard
  // sub-message with its multihop flag set, as the RelayConstraints built in the test expects.
  const std::string relay_settings =
      wire::field_bytes(2, wire::field_bytes(1, wire::field_bytes(2, wire::field_bytes(1, "se"))) +
                               wire::field_bytes(4, wire::field_varint(4, 1)));
  // DNS state 1 (Custom), two default blocking flags, and two custom addresses, one IPv4 and one
  // IPv6.
  const std::string dns = wire::field_varint(1, 1) +
                          wire::field_bytes(2, wire::field_varint(1, 1) + wire::field_varint(6, 1)) +
                          wire::field_bytes(3, wire::field_bytes(1, "9.9.9.9") + wire::field_bytes(1, "2620:fe::fe"));
  // MTU 1280, rotation interval 172800 s + 5 ns (48 h and 5 ns, inside the allowed range), quantum
  // state 1, zemra with both flags set, and two booleans the test reads as enable_ipv6 and
  // userspace.
  const std::string tunnel_options =
      wire::field_varint(1, 1280) + wire::field_bytes(2, wire::field_varint(1, 172'800) + wire::field_varint(2, 5)) +
      wire::field_bytes(3, wire::field_varint(1, 1)) +
      wire::field_bytes(4, wire::field_varint(1, 1) + wire::field_varint(2, 1)) + wire::field_varint(5, 1) +
      wire::field_bytes(6, dns) + wire::field_varint(7, 1);
  // Mode 3 (Udp2Tcp), udp2tcp port 80, an empty shadowsocks message, wireguard port 51820, and an
  // LWO port written explicitly as 0.
  const std::string obfuscation = wire::field_varint(1, 3) + wire::field_bytes(2, wire::field_varint(1, 80)) +
                                  wire::field_bytes(3, "") + wire::field_bytes(4, wire::field_varint(1, 51820)) +
                                  wire::field_bytes(5, wire::field_varint(1, 0));
  // A list with a lower-case ID and two locations written city first, so the set ordering can be
  // checked after decoding.
  const std::string custom_list =
      wire::field_bytes(1, "67e55044-10b1-426f-9247-bb680e5fe0c8") + wire::field_bytes(2, "Nordics") +
      wire::field_bytes(3, wire::field_bytes(1, "no") + wire::field_bytes(2, "osl")) +
      wire::field_bytes(3, wire::field_bytes(1, "se"));
  // Three built-in access methods with distinct IDs, so the test can tell the slots apart.
  const std::string access_methods =
      wire::field_bytes(1, access_method_setting("11111111-1111-1111-1111-111111111111", "Direct", 1)) +
      wire::field_bytes(2, access_method_setting("22222222-2222-2222-2222-222222222222", "Bridges", 2)) +
      wire::field_bytes(3, access_method_setting("33333333-3333-3333-3333-333333333333", "DNS", 3));
  const std::string relay_override =
      wire::field_bytes(1, "se-got-wg-001") + wire::field_bytes(2, "192.0.2.7") + wire::field_bytes(3, "2001:db8::7");
  // Boolean fields carry varint 1, so every flag the test reads comes out true.
  return wire::field_varint(14, 1) + wire::field_bytes(13, "") + wire::field_bytes(12, relay_override) +
         wire::field_bytes(11, access_methods) + wire::field_bytes(10, wire::field_bytes(1, custom_list)) +
         wire::field_bytes(9, obfuscation) + wire::field_bytes(8, wire::field_varint(1, 1)) +
         wire::field_varint(7, 1) + wire::field_bytes(6, tunnel_options) + wire::field_varint(5, 1) +
         wire::field_varint(4, 1) + wire::field_varint(3, 1) + wire::field_varint(2, 1) +
         wire::field_bytes(1, relay_settings) + wire::field_varint(99, 5);
}

// Decodes the hand-built bytes and then converts them, checking that each part of the message
// reaches the expected field of types::Settings.
TEST(SettingsConversion, DecodesHandWrittenBytes) {
  auto decoded = decode<proto::Settings>(full_settings_bytes());
  ASSERT_TRUE(decoded) << decoded.error().message;
  const auto converted = try_from_proto(std::move(*decoded));
  ASSERT_TRUE(converted) << converted.error().text();
  const types::Settings& s = *converted;

  types::RelayConstraints relay;
  relay.location = Constraint<types::LocationConstraint>::only(types::LocationConstraint::location(Geo::country("se")));
  relay.wireguard_constraints.use_multihop = true;
  EXPECT_EQ(s.relay_settings, types::RelaySettings{relay});
  EXPECT_TRUE(s.allow_lan && s.lockdown_mode && s.auto_connect && s.show_beta_releases);
  EXPECT_TRUE(s.split_tunnel_enabled);
  EXPECT_TRUE(s.update_default_location);

  const auto& t = s.tunnel_options;
  EXPECT_EQ(t.mtu, 1280);
  ASSERT_TRUE(t.rotation_interval);
  // 172800 s is 48 h, and the 5 ns survive unchanged.
  EXPECT_EQ(t.rotation_interval->duration(), std::chrono::hours{48} + std::chrono::nanoseconds{5});
  EXPECT_EQ(t.quantum_resistant, types::QuantumResistantState::Off);
  EXPECT_EQ(t.zemra, (types::ZemraSettings{.enabled = true, .allow_multihop_entry = false}));
  EXPECT_TRUE(t.enable_ipv6);
  EXPECT_TRUE(t.userspace);
  EXPECT_EQ(t.dns_options.state, types::DnsState::Custom);
  EXPECT_EQ(t.dns_options.default_options, (types::DefaultDnsOptions{.block_ads = true, .block_social_media = true}));
  ASSERT_EQ(t.dns_options.custom_options.addresses.size(), 2u);
  EXPECT_EQ(t.dns_options.custom_options.addresses[1].to_string(), "2620:fe::fe");

  EXPECT_EQ(s.obfuscation_settings, (types::ObfuscationSettings{
                                        .selected_obfuscation = types::SelectedObfuscation::Udp2Tcp,
                                        .udp2tcp = Constraint<std::uint16_t>::only(80),
                                        .shadowsocks = {},
                                        .wireguard_port = Constraint<std::uint16_t>::only(51820),
                                        .lwo = Constraint<std::uint16_t>::only(0),
                                    }));

  ASSERT_EQ(s.custom_lists.size(), 1u);
  EXPECT_EQ(s.custom_lists[0].name, "Nordics");
  // Although the city was written first, the country entry still comes back ahead of it.
  EXPECT_EQ(std::vector<Geo>(s.custom_lists[0].locations.begin(), s.custom_lists[0].locations.end()),
            (std::vector<Geo>{Geo::country("se"), Geo::city("no", "osl")}));

  EXPECT_EQ(s.api_access_methods.direct.name, "Direct");
  EXPECT_EQ(s.api_access_methods.orbelin_bridges.access_method.value,
            decltype(s.api_access_methods.orbelin_bridges.access_method.value){types::BuiltInAccessMethod::Bridges});
  EXPECT_EQ(display(s.api_access_methods.encrypted_dns_proxy.id), "33333333-3333-3333-3333-333333333333");
  EXPECT_TRUE(s.api_access_methods.encrypted_dns_proxy.enabled);

  ASSERT_EQ(s.relay_overrides.size(), 1u);
  EXPECT_EQ(s.relay_overrides[0].hostname, "se-got-wg-001");
  EXPECT_EQ(s.relay_overrides[0].ipv4_addr_in->to_string(), "192.0.2.7");
  EXPECT_EQ(s.relay_overrides[0].ipv6_addr_in->to_string(), "2001:db8::7");
  EXPECT_EQ(s.recents, std::vector<types::Recent>{});
}

// Because the extra copy is appended after the full message, its MTU of 1400 replaces 1280. Fields
// the appended copy lacks, such as the rotation interval, keep their earlier values.
TEST(SettingsConversion, RepeatedMessageFieldsMerge) {
  // A second tunnel_options carrying only the MTU merges into the first.
  const std::string bytes = full_settings_bytes() + wire::field_bytes(6, wire::field_varint(1, 1400));
  auto decoded = decode<proto::Settings>(bytes);
  ASSERT_TRUE(decoded) << decoded.error().message;
  const auto converted = try_from_proto(std::move(*decoded));
  ASSERT_TRUE(converted) << converted.error().text();
  EXPECT_EQ(converted->tunnel_options.mtu, 1400);
  EXPECT_TRUE(converted->tunnel_options.rotation_interval);
}

}  // namespace
}  // namespace orbelin::management
