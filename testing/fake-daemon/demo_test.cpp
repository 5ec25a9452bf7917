/*
 * Tests the demo scenario in two ways. Some tests build the relay list, settings and whole
 * scenario at a fixed time and check their shape, counts and determinism. Others reach a
 * DemoDaemon, built on a FakeDaemon, over a real Unix socket and drive it with raw calls. Those
 * socket tests open an event, log or process stream first, wait until the daemon counts that
 * subscriber, then call setters or tick the demo clock and read the announced events in order.
 * Server-side state is read back through demo_.state() to confirm each call changed it.
 */
#include <arpa/inet.h>  // inet_pton

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>
#include <string>

#include <google/protobuf/wrappers.pb.h>

#include "testing/fake-daemon/demo_daemon.hpp"
#include "testing/fake-daemon/demo_scenario.hpp"
#include "testing/fake-daemon/raw_client.hpp"
#include "testing/fake-daemon/socket_dir.hpp"

namespace orbelin::testing {
namespace {

// Expiry and voucher results are relative to this, so tests can compare exact seconds; e.g. the
// voucher test expects kNow + 73 days = 1,786,307,200.
constexpr std::int64_t kNow = 1'780'000'000;  // a fixed "now" keeps the scenario identical

// inet_pton returns 1 only for a well-formed address of the family; 0 for bad text and -1 for a
// bad family both count as false here.
bool is_ipv4(const std::string& text) {
  in_addr a{};
  return inet_pton(AF_INET, text.c_str(), &a) == 1;
}

bool is_ipv6(const std::string& text) {
  in6_addr a{};
  return inet_pton(AF_INET6, text.c_str(), &a) == 1;
}

TEST(DemoScenario, RelayListIsLargeWellFormedAndDeterministic) {
  const mi::RelayList list = build_demo_relay_list();
  // Determinism is checked byte for byte: two independent builds must serialize identically.
  EXPECT_EQ(list.SerializeAsString(), build_demo_relay_list().SerializeAsString());

  // Matches names like "se-got-wg-001": two letters, three letters, "-wg-", then exactly three
  // digits.
  const std::regex hostname_form("[a-z]{2}-[a-z]{3}-wg-[0-9]{3}");
  std::set<std::string> hostnames, ipv4s, providers;
  int cities = 0, relays = 0, inactive = 0, owned = 0, with_quic = 0;
  for (const mi::RelayListCountry& country : list.countries()) {
    EXPECT_EQ(country.code().size(), 2u) << country.name();
    for (const mi::RelayListCity& city : country.cities()) {
      ++cities;
      for (const mi::Relay& relay : city.relays()) {
        SCOPED_TRACE(relay.hostname());
        ++relays;
        EXPECT_TRUE(std::regex_match(relay.hostname(), hostname_form));
        // Ties each hostname to where it is listed, so a relay filed under the wrong city fails
        // even if its name is well formed.
        EXPECT_TRUE(relay.hostname().starts_with(country.code() + "-" + city.code() + "-"));
        hostnames.insert(relay.hostname());
        ipv4s.insert(relay.ipv4_addr_in());
        providers.insert(relay.provider());
        EXPECT_TRUE(is_ipv4(relay.ipv4_addr_in()));
        if (relay.has_ipv6_addr_in()) {
          EXPECT_TRUE(is_ipv6(relay.ipv6_addr_in()));
        }
        EXPECT_EQ(relay.endpoint_data().public_key().size(), 32u);
        for (const std::string& a : relay.endpoint_data().shadowsocks_extra_addr_in()) EXPECT_TRUE(is_ipv4(a));
        if (relay.endpoint_data().has_quic()) {
          ++with_quic;
          EXPECT_GT(relay.endpoint_data().quic().addr_in_size(), 0);
        }
        EXPECT_EQ(relay.location().country_code(), country.code());
        EXPECT_EQ(relay.location().city_code(), city.code());
        EXPECT_EQ(relay.location().city(), city.name());
        inactive += relay.active() ? 0 : 1;
        owned += relay.owned() ? 1 : 0;
      }
    }
  }
  EXPECT_EQ(list.countries_size(), 48);
  EXPECT_EQ(cities, 82);
  EXPECT_EQ(relays, 447);
  // Sets drop duplicates, so a set as large as the relay count proves every hostname, and below
  // every IPv4 address, is unique.
  EXPECT_EQ(hostnames.size(), static_cast<std::size_t>(relays));
  EXPECT_EQ(ipv4s.size(), static_cast<std::size_t>(relays));
  EXPECT_GT(inactive, 0);
  // Integer division: 447 / 10 is 44, so at most 43 relays may be inactive.
  EXPECT_LT(inactive, relays / 10);
  EXPECT_GT(owned, 0);
  EXPECT_LT(owned, relays);
  EXPECT_GT(with_quic, 0);
  EXPECT_EQ(providers.size(), 8u);

  const mi::WireguardEndpointData& data = list.endpoint_data();
  EXPECT_TRUE(is_ipv4(data.ipv4_gateway()));
  EXPECT_TRUE(is_ipv6(data.ipv6_gateway()));
  // Ports are 16-bit, so no range may end above 65535.
  for (const mi::PortRange& range : data.port_ranges()) EXPECT_LE(range.last(), 65535u);
}

TEST(DemoScenario, SettingsFillEveryPartTheClientRequires) {
  const mi::Settings s = build_demo_settings();
  ASSERT_TRUE(s.has_relay_settings() && s.relay_settings().has_normal());
  EXPECT_TRUE(s.relay_settings().normal().has_wireguard_constraints());
  ASSERT_TRUE(s.has_tunnel_options());
  EXPECT_TRUE(s.tunnel_options().has_mtu());
  EXPECT_TRUE(s.tunnel_options().has_dns_options() && s.tunnel_options().dns_options().has_default_options() &&
              s.tunnel_options().dns_options().has_custom_options());
  EXPECT_TRUE(s.tunnel_options().has_quantum_resistant() && s.tunnel_options().has_zemra());
  const std::int64_t rotation = s.tunnel_options().rotation_interval().seconds();
  // The rotation interval must lie between 86,400 s (one day) and 2,592,000 s (thirty days).
  EXPECT_TRUE(rotation >= 24 * 3600 && rotation <= 720 * 3600);
  for (const std::string& a : s.tunnel_options().dns_options().custom_options().addresses()) {
    EXPECT_TRUE(is_ipv4(a) || is_ipv6(a)) << a;
  }
  ASSERT_TRUE(s.has_obfuscation_settings());
  const mi::ObfuscationSettings& o = s.obfuscation_settings();
  EXPECT_TRUE(o.has_udp2tcp() && o.has_shadowsocks() && o.has_wireguard_port() && o.has_lwo());
  ASSERT_TRUE(s.has_custom_lists());
  EXPECT_GE(s.custom_lists().custom_lists_size(), 2);
  ASSERT_TRUE(s.has_api_access_methods());
  const mi::ApiAccessMethodSettings& methods = s.api_access_methods();
  EXPECT_TRUE(methods.has_direct() && methods.has_orbelin_bridges() && methods.has_encrypted_dns_proxy());
  EXPECT_EQ(methods.custom_size(), 3);
  const std::regex uuid_form("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
  for (const mi::AccessMethodSetting& m : methods.custom()) {
    // Custom access method ids, and custom list ids below, must be lowercase hex UUIDs of
    // 8-4-4-4-12 digits.
    EXPECT_TRUE(std::regex_match(m.id().value(), uuid_form)) << m.name();
    EXPECT_TRUE(m.access_method().has_custom());
  }
  for (const mi::CustomList& list : s.custom_lists().custom_lists()) {
    EXPECT_TRUE(std::regex_match(list.id(), uuid_form)) << list.name();
  }
  EXPECT_GE(s.relay_overrides_size(), 1);
  EXPECT_GE(s.recents().recents_size(), 3);
  EXPECT_TRUE(s.split_tunnel().enable_exclusions());
}

TEST(DemoScenario, StartsLoggedInAndConnectedThroughTheSelectedCity) {
  const DemoScenario scenario = build_demo_scenario(kNow);
  // The default start gives device state 0, unlike the 1 that the logged-out start gives below.
  EXPECT_EQ(scenario.device_state.state(), 0);
  EXPECT_EQ(scenario.device_state.device().account_number(), scenario.account_number);
  EXPECT_EQ(scenario.device_state.device().device().pubkey().size(), 32u);
  EXPECT_EQ(scenario.devices.devices_size(), 4);
  EXPECT_GT(scenario.account.expiry().seconds(), kNow);
  EXPECT_EQ(scenario.current_version, "2026.6");

  ASSERT_TRUE(scenario.tunnel_state.has_connected());
  const mi::TunnelStateRelayInfo& relay = scenario.tunnel_state.connected().relay_info();
  EXPECT_TRUE(relay.location().hostname().starts_with("se-got-wg-"));
  EXPECT_EQ(relay.location().city(), "Gothenburg");
  // The endpoint is the selected relay's own IPv4 address with port 51820 appended.
  EXPECT_EQ(relay.tunnel_endpoint().address(), relay.location().ipv4() + ":51820");
  EXPECT_THAT(scenario.tunnel_state.connected().feature_indicators().active_features(),
              ::testing::IsSupersetOf({0, 2, 9, 10, 13}));

  EXPECT_TRUE(build_demo_scenario(kNow, DemoStart::Disconnected).tunnel_state.has_disconnected());
  const DemoScenario logged_out = build_demo_scenario(kNow, DemoStart::LoggedOut);
  EXPECT_EQ(logged_out.device_state.state(), 1);
  EXPECT_FALSE(logged_out.device_state.has_device());
  EXPECT_EQ(demo_start_from_name("logged-out"), DemoStart::LoggedOut);
  // Names are matched exactly, so a capitalized "Connected" is rejected.
  EXPECT_EQ(demo_start_from_name("Connected"), std::nullopt);
}

TEST(DemoScenario, MultihopConnectsThroughTheEntryLocation) {
  DemoScenario scenario = build_demo_scenario(kNow);
  // Only the scenario's copy of the settings changes; connected_state is recomputed from it, and
  // the entry relay must then come from Frankfurt.
  scenario.settings.mutable_relay_settings()->mutable_normal()->mutable_wireguard_constraints()->set_use_multihop(true);
  const mi::TunnelState state = connected_state(scenario.relay_list, scenario.settings);
  ASSERT_TRUE(state.has_connected());
  const mi::GeoIpLocation& location = state.connected().relay_info().location();
  EXPECT_TRUE(location.entry_hostname().starts_with("de-fra-wg-"));
  EXPECT_EQ(location.entry_city(), "Frankfurt");
  EXPECT_TRUE(state.connected().relay_info().tunnel_endpoint().has_entry_endpoint());
  EXPECT_THAT(state.connected().feature_indicators().active_features(), ::testing::Contains(1));
}

// The demo daemon over a real socket, as the terminal client would meet it.
class DemoDaemonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    // start() returns an expected; has_value() means the socket is bound and the daemon serves
    // calls.
    ASSERT_TRUE(daemon_.start(dir_.socket()).has_value());
    channel_ = channel_to_path(dir_.socket());
  }

  // Serializes the request itself, so any message type can be sent to any method.
  RawReply call(Method method, const google::protobuf::MessageLite& request) {
    return call_raw(channel_, method, request.SerializeAsString());
  }
  // For methods without input the request is empty bytes.
  RawReply call(Method method) { return call_raw(channel_, method, ""); }

  // Uses EXPECT rather than ASSERT because gtest's ASSERT needs a void function. A missing or
  // unparsable event yields a default DaemonEvent, so the caller's has_* check fails next.
  static mi::DaemonEvent event(const std::optional<std::string>& bytes) {
    mi::DaemonEvent e;
    EXPECT_TRUE(bytes.has_value());
    if (bytes) {
      EXPECT_TRUE(e.ParseFromString(*bytes));
    }
    return e;
  }

  SocketDir dir_;
  FakeDaemon daemon_;
  // Declared after daemon_ so the reference it takes is already constructed, and destroyed before
  // it.
  DemoDaemon demo_{daemon_, build_demo_scenario(kNow)};
  std::shared_ptr<grpc::Channel> channel_;
};

TEST_F(DemoDaemonTest, SettersChangeTheSettingsAndAnnounceThem) {
  RawCall events(channel_, Method::EventsListen, "");
  // Waits until the daemon counts the stream as subscribed, so the events the setter announces
  // reach this stream instead of going out before it exists.
  ASSERT_TRUE(daemon_.wait_for_subscribers(Method::EventsListen, 1));

  // A default BoolValue holds false, so this request turns LAN access off.
  google::protobuf::BoolValue off;
  ASSERT_TRUE(call(Method::SetAllowLan, off).status.ok());
  // The settings event must arrive before the tunnel state event read next; the order is part of
  // what is tested.
  const mi::DaemonEvent settings_event = event(events.next());
  ASSERT_TRUE(settings_event.has_settings());
  EXPECT_FALSE(settings_event.settings().allow_lan());
  // The tunnel's feature indicators follow: LAN sharing is gone.
  const mi::DaemonEvent tunnel_event = event(events.next());
  ASSERT_TRUE(tunnel_event.has_tunnel_state());
  EXPECT_THAT(tunnel_event.tunnel_state().connected().feature_indicators().active_features(),
              ::testing::Not(::testing::Contains(9)));

  RawReply settings = call(Method::GetSettings);
  ASSERT_TRUE(settings.status.ok());
  mi::Settings read_back;
  // at(0) throws if the reply carried no message, which gtest reports as a failure.
  ASSERT_TRUE(read_back.ParseFromString(settings.messages.at(0)));
  EXPECT_FALSE(read_back.allow_lan());
  EXPECT_FALSE(demo_.state().settings.allow_lan());
}

// Every setter the pages use changes the state and announces it: the next event holds the
// settings that a read afterwards returns, and they differ from before.
TEST_F(DemoDaemonTest, EverySetterAnnouncesTheNewSettings) {
  RawCall events(channel_, Method::EventsListen, "");
  ASSERT_TRUE(daemon_.wait_for_subscribers(Method::EventsListen, 1));

  const auto flag = [](bool value) {
    google::protobuf::BoolValue m;
    m.set_value(value);
    return m.SerializeAsString();
  };
  struct Setter {
    Method method;
    std::function<std::string(const mi::Settings&)> request;
  };
  // Each request is computed from the settings current at that moment and inverts or alters one
  // value, so every call must produce settings that differ from before. The order matters: the
  // split-tunnel removal undoes the addition just before it.
  const Setter setters[] = {
      {Method::SetAllowLan, [&](const mi::Settings& s) { return flag(!s.allow_lan()); }},
      {Method::SetLockdownMode, [&](const mi::Settings& s) { return flag(!s.lockdown_mode()); }},
      {Method::SetAutoConnect, [&](const mi::Settings& s) { return flag(!s.auto_connect()); }},
      {Method::SetEnableIpv6, [&](const mi::Settings& s) { return flag(!s.tunnel_options().enable_ipv6()); }},
      {Method::SetEnableZemra, [&](const mi::Settings& s) { return flag(!s.tunnel_options().zemra().enabled()); }},
      {Method::SetZemraDirectOnly,
       [&](const mi::Settings& s) { return flag(!s.tunnel_options().zemra().direct_only()); }},
      {Method::SetSplitTunnelState,
       [&](const mi::Settings& s) { return flag(!s.split_tunnel().enable_exclusions()); }},
      {Method::SetWireguardMtu,
       [](const mi::Settings& s) {
         google::protobuf::UInt32Value m;
         // Toggles between two values: 1280 becomes 1300, anything else becomes 1280.
         m.set_value(s.tunnel_options().mtu() == 1280 ? 1300 : 1280);
         return m.SerializeAsString();
       }},
      {Method::SetQuantumResistantTunnel,
       [](const mi::Settings& s) {
         mi::QuantumResistantState m;
         // State 0 becomes 1 and any other state becomes 0, so the value always changes.
         m.set_state(s.tunnel_options().quantum_resistant().state() == 0 ? 1 : 0);
         return m.SerializeAsString();
       }},
      {Method::SetDnsOptions,
       [](const mi::Settings& s) {
         mi::DnsOptions m = s.tunnel_options().dns_options();
         m.mutable_default_options()->set_block_ads(!m.default_options().block_ads());
         return m.SerializeAsString();
       }},
      {Method::SetRelaySettings,
       [](const mi::Settings& s) {
         mi::RelaySettings m = s.relay_settings();
         mi::GeographicLocationConstraint& where = *m.mutable_normal()->mutable_location()->mutable_location();
         where.set_country("al");
         where.set_city("tia");
         return m.SerializeAsString();
       }},
      {Method::SetObfuscationSettings,
       [](const mi::Settings& s) {
         mi::ObfuscationSettings m = s.obfuscation_settings();
         // Alternates between 3 and 4, whatever the current value is.
         m.set_selected_obfuscation(m.selected_obfuscation() == 3 ? 4 : 3);
         return m.SerializeAsString();
       }},
      {Method::SetRelayOverride,
       [](const mi::Settings&) {
         mi::RelayOverride m;
         m.set_hostname("al-tia-wg-001");
         m.set_ipv4_addr_in("192.0.2.10");
         return m.SerializeAsString();
       }},
      {Method::ClearAllRelayOverrides, [](const mi::Settings&) { return std::string(); }},
      {Method::AddSplitTunnelApp,
       [](const mi::Settings&) {
         google::protobuf::StringValue m;
         m.set_value("/usr/bin/demo-app");
         return m.SerializeAsString();
       }},
      {Method::RemoveSplitTunnelApp,
       [](const mi::Settings&) {
         google::protobuf::StringValue m;
         m.set_value("/usr/bin/demo-app");
         return m.SerializeAsString();
       }},
      {Method::UpdateApiAccessMethod,
       [](const mi::Settings& s) {
         mi::AccessMethodSetting m = s.api_access_methods().orbelin_bridges();
         m.set_enabled(!m.enabled());
         return m.SerializeAsString();
       }},
  };
  for (const Setter& setter : setters) {
    SCOPED_TRACE(method_name(setter.method));
    // A copy, taken before the call, since the setter replaces the daemon's settings.
    const mi::Settings before = demo_.state().settings;
    ASSERT_TRUE(call_raw(channel_, setter.method, setter.request(before)).status.ok());
    // Tunnel states of an earlier reconnect may come between; the settings event is one.
    mi::DaemonEvent announced;
    // Skips tunnel states left over from an earlier setter's reconnect. The HasFailure check ends
    // the loop when the stream yields no event, since event() then returns an empty event forever.
    do {
      announced = event(events.next());
    } while (!announced.has_settings() && !HasFailure());
    ASSERT_TRUE(announced.has_settings());
    RawReply read = call(Method::GetSettings);
    ASSERT_TRUE(read.status.ok());
    // The announced settings and a fresh read must match byte for byte.
    EXPECT_EQ(announced.settings().SerializeAsString(), read.messages.at(0));
    // Fails any setter that is accepted but changes nothing.
    EXPECT_NE(announced.settings().SerializeAsString(), before.SerializeAsString());
  }
}

TEST_F(DemoDaemonTest, DisconnectAndConnectMoveTheTunnelThroughItsStates) {
  // The first tick sends the periodic events while nobody listens; the next are far off.
  const auto now = std::chrono::system_clock::now();
  // This tick happens before anyone subscribes, so its periodic events are not seen by the stream
  // opened next, and the later ticks come too soon to send more.
  demo_.tick(now);
  RawCall events(channel_, Method::EventsListen, "");
  ASSERT_TRUE(daemon_.wait_for_subscribers(Method::EventsListen, 1));

  google::protobuf::StringValue client;
  client.set_value("orbelin-tui");
  ASSERT_TRUE(call(Method::DisconnectTunnel, client).status.ok());
  // Disconnecting is announced at once; only the tick ten seconds later completes the move to
  // disconnected.
  EXPECT_TRUE(event(events.next()).tunnel_state().has_disconnecting());
  demo_.tick(now + std::chrono::seconds(10));
  EXPECT_TRUE(event(events.next()).tunnel_state().has_disconnected());

  RawReply connect = call(Method::ConnectTunnel);
  google::protobuf::BoolValue accepted;
  // ConnectTunnel replies with a BoolValue telling whether the request was taken.
  ASSERT_TRUE(accepted.ParseFromString(connect.messages.at(0)));
  EXPECT_TRUE(accepted.value());
  EXPECT_TRUE(event(events.next()).tunnel_state().has_connecting());
  demo_.tick(now + std::chrono::seconds(20));
  EXPECT_TRUE(event(events.next()).tunnel_state().has_connected());
  EXPECT_TRUE(demo_.state().tunnel_state.has_connected());
}

TEST_F(DemoDaemonTest, AccountCallsRefuseBadInputWithTheDaemonsStatuses) {
  google::protobuf::StringValue text;
  text.set_value("12345");
  // A five-digit account number is refused as unauthenticated.
  EXPECT_EQ(call(Method::LoginAccount, text).status.error_code(), grpc::StatusCode::UNAUTHENTICATED);

  text.set_value("1234567890123456");
  RawReply first = call(Method::SubmitVoucher, text);
  ASSERT_TRUE(first.status.ok());
  mi::VoucherSubmission submission;
  ASSERT_TRUE(submission.ParseFromString(first.messages.at(0)));
  EXPECT_EQ(submission.seconds_added(), 30u * 24 * 3600);
  // The scenario's expiry lies 43 days ahead, and the voucher adds 30 days, so the new expiry is
  // kNow + 73 × 86,400 s.
  EXPECT_EQ(submission.new_expiry().seconds(), kNow + (43 + 30) * 24 * 3600);
  // The same code a second time is refused as exhausted rather than as unknown.
  EXPECT_EQ(call(Method::SubmitVoucher, text).status.error_code(), grpc::StatusCode::RESOURCE_EXHAUSTED);
  // A code is 16 digits: the client's voucher field takes digits only.
  for (const char* code : {"ABCD-EFGH-2345-6789", "ABCDEFGH23456789", "1234-5678-9012-3456", "123456789012345",
                           "12345678901234567", ""}) {
    text.set_value(code);
    // Only exactly 16 plain digits are accepted: letters, dashes, 15 or 17 digits and the empty
    // string all give NOT_FOUND.
    EXPECT_EQ(call(Method::SubmitVoucher, text).status.error_code(), grpc::StatusCode::NOT_FOUND) << code;
  }

  mi::DeviceRemoval removal;
  removal.set_account_number(demo_.state().account_number);
  removal.set_device_id("not-a-device");
  EXPECT_EQ(call(Method::RemoveDevice, removal).status.error_code(), grpc::StatusCode::NOT_FOUND);
  // Removes the third of the four scenario devices, leaving three.
  removal.set_device_id(demo_.state().devices.devices(2).id());
  EXPECT_TRUE(call(Method::RemoveDevice, removal).status.ok());
  EXPECT_EQ(demo_.state().devices.devices_size(), 3);
}

TEST_F(DemoDaemonTest, SplitTunnelProcessesFollowAddAndRemove) {
  google::protobuf::Int32Value pid;
  pid.set_value(777);
  ASSERT_TRUE(call(Method::AddSplitTunnelProcess, pid).status.ok());
  pid.set_value(4242);
  // Removing a pid that is not in the list still succeeds and leaves the list unchanged.
  ASSERT_TRUE(call(Method::RemoveSplitTunnelProcess, pid).status.ok());

  RawCall listed(channel_, Method::GetSplitTunnelProcesses, "");
  std::vector<std::int32_t> pids;
  // next() yields items until the stream ends; finish() then returns the final status.
  while (std::optional<std::string> item = listed.next()) {
    google::protobuf::Int32Value value;
    ASSERT_TRUE(value.ParseFromString(*item));
    pids.push_back(value.value());
  }
  EXPECT_TRUE(listed.finish()->ok());
  // The scenario's pids keep their order and the added pid is appended at the end.
  EXPECT_THAT(pids, ::testing::ElementsAre(5150, 31337, 777));
}

// An override without addresses removes the host's override; with one it replaces it.
TEST_F(DemoDaemonTest, AnOverrideWithoutAddressesRemovesTheHostsOverride) {
  mi::RelayOverride row;
  row.set_hostname("se-got-wg-001");
  row.set_ipv6_addr_in("2001:db8::1");
  ASSERT_TRUE(call(Method::SetRelayOverride, row).status.ok());
  row.set_hostname("se-sto-wg-004");
  // With the IPv6 address cleared the row carries no address, so it removes se-sto-wg-004's
  // override instead of setting one.
  row.clear_ipv6_addr_in();
  ASSERT_TRUE(call(Method::SetRelayOverride, row).status.ok());
  const mi::Settings settings = demo_.state().settings;
  ASSERT_EQ(settings.relay_overrides_size(), 1);
  EXPECT_EQ(settings.relay_overrides(0).hostname(), "se-got-wg-001");
}

TEST_F(DemoDaemonTest, TicksTrickleDaemonLogLines) {
  RawCall logs(channel_, Method::LogListen, "");
  ASSERT_TRUE(daemon_.wait_for_subscribers(Method::LogListen, 1));
  // Ticks two hours ahead so that log lines are due and at least one reaches the log stream.
  demo_.tick(std::chrono::system_clock::now() + std::chrono::hours(2));
  std::optional<std::string> item = logs.next();
  ASSERT_TRUE(item.has_value());
  mi::LogMessage line;
  ASSERT_TRUE(line.ParseFromString(*item));
  // A line is a bracketed date and time, a bracketed lowercase module path, then INFO or DEBUG in
  // brackets, a space and the message.
  EXPECT_THAT(line.message(), ::testing::MatchesRegex(R"(\[[0-9-]+ [0-9:.]+\]\[[a-z_:]+\]\[(INFO|DEBUG)\] .+)"));
}

}  // namespace
}  // namespace orbelin::testing
