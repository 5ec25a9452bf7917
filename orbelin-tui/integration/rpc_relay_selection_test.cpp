// The relay-selection calls against the fake daemon: which calls each makes,
// what goes back to the daemon, the repeat of a whole read-modify-write, and
// the refusals that send nothing.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "management-interface/types/conversions/relay_constraints.hpp"
#include "management-interface/types/conversions/relay_settings_request.hpp"
#include "orbelin-tui/integration/call_test_support.hpp"
#include "orbelin-tui/integration/relay_selection.hpp"
#include "testing/fake-daemon/demo_scenario.hpp"

namespace orbelin::integration {
namespace {

using namespace orbelin::integration::testing;
using M = FakeMethod;
using MKind = management::ManagementErrorKind;
using types::Constraint;
using types::GeographicLocationConstraint;
using types::LocationConstraint;
using types::RelayConstraints;
namespace mi = orbelin_daemon::management_interface;

// Walks countries, then cities, then relays in list order and returns a pointer into `list` for
// the first relay whose hostname matches exactly, case included, or nullptr if none does.
// `relay_list` dereferences the result without a check, so both hostnames it names must be in the
// demo list.
mi::Relay* find_relay(mi::RelayList& list, const std::string& hostname) {
  for (auto& country : *list.mutable_countries()) {
    for (auto& city : *country.mutable_cities()) {
      for (auto& relay : *city.mutable_relays()) {
        if (relay.hostname() == hostname) return &relay;
      }
    }
  }
  return nullptr;
}

// The demo list with se-got-wg-001 active and se-got-wg-002 inactive.
mi::RelayList relay_list() {
  // Both flags are set here whatever the demo builder chose, so the hostname cases below can rely
  // on 001 being active and 002 being inactive.
  mi::RelayList list = orbelin::testing::build_demo_relay_list();
  find_relay(list, "se-got-wg-001")->set_active(true);
  find_relay(list, "se-got-wg-002")->set_active(false);
  return list;
}

// The demo settings (exit se/got, entry de/fra, IPv4, multihop off) with
// distinct provider and ownership filters on each side.
mi::Settings settings() {
  // The checks after each write compare against these exact values: "exit-provider" with ownership
  // 1, and "entry-provider" with entry ownership 2. If a side's filter were dropped or taken from
  // the other side, the mismatch would show.
  mi::Settings s = orbelin::testing::build_demo_settings();
  mi::NormalRelaySettings& normal = *s.mutable_relay_settings()->mutable_normal();
  normal.add_providers("exit-provider");
  normal.set_ownership(1);
  normal.mutable_wireguard_constraints()->add_entry_providers("entry-provider");
  normal.mutable_wireguard_constraints()->set_entry_ownership(2);
  return s;
}

// Only the relay settings are replaced. Every other field stays as in `settings()`, so the custom
// endpoint is the single difference the refusal test depends on.
mi::Settings with_custom_endpoint() {
  mi::Settings s = settings();
  *s.mutable_relay_settings() = orbelin::testing::custom_endpoint_relay_settings();
  return s;
}

// The relay settings are copied first because `try_from_proto` takes its argument by move.
// `std::get` requires the converted value to hold the `RelayConstraints` alternative, which each
// caller here supplies.
RelayConstraints constraints_of(const mi::Settings& s) {
  mi::RelaySettings wire = s.relay_settings();
  auto converted = management::try_from_proto(std::move(wire));
  EXPECT_TRUE(converted.has_value());
  return std::get<RelayConstraints>(converted->value);
}

// Shorthand for an `only` location constraint, used when building the expected constraints.
Constraint<LocationConstraint> only(GeographicLocationConstraint location) {
  return Constraint<LocationConstraint>::only(LocationConstraint::location(std::move(location)));
}

using Operation = std::function<std::expected<void, CallError>(RpcClient&)>;

// Before each test the daemon answers `GetRelayLocations` with `relay_list()` and `GetSettings`
// with `settings()`. A test that needs another reply overrides it after `SetUp`.
class RelaySelectionTest : public DaemonTest {
 protected:
  void SetUp() override {
    DaemonTest::SetUp();
    daemon_.set_reply(M::GetRelayLocations, relay_list());
    daemon_.set_reply(M::GetSettings, settings());
  }

  // The relay settings of every SetRelaySettings request, as sent.
  [[nodiscard]] std::vector<mi::RelaySettings> sent() const {
    // If there is no write, or a request does not decode, this yields an empty vector. The size
    // assertions then fail instead of reading a missing element.
    return daemon_.requests_as<mi::RelaySettings>(M::SetRelaySettings)
        .value_or(std::vector<mi::RelaySettings>{});
  }
};

// For each case the daemon returns `base`, the operation runs, and the test checks three things:
// the calls made, exactly one write, and that the written constraints equal `base` with only the
// case's single change applied.
TEST_F(RelaySelectionTest, EachChangeSendsTheConstraintsBackWithOneFieldReplaced) {
  struct Case {
    const char* label;
    Operation op;
    std::vector<M> calls;
    std::function<void(RelayConstraints&)> change;
    // This defaults to a no-op. Only the cases that need multihop already on before the change
    // replace it.
    std::function<void(mi::Settings&)> prepare = [](mi::Settings&) {};
  };
  // Operations that take a country or city need only a read-modify-write. Operations that take a
  // hostname first fetch the relay list to resolve it.
  const std::vector<M> read_write = {M::GetSettings, M::SetRelaySettings};
  const std::vector<M> find_read_write = {M::GetRelayLocations, M::GetSettings,
                                          M::SetRelaySettings};
  const auto multihop_on = [](mi::Settings& s) {
    s.mutable_relay_settings()->mutable_normal()->mutable_wireguard_constraints()->set_use_multihop(
        true);
  };
  const Case cases[] = {
      {"exit country", [](RpcClient& r) { return r.set_exit_country("de"); }, read_write,
       [](RelayConstraints& c) { c.location = only(GeographicLocationConstraint::country("de")); }},
      {"exit city", [](RpcClient& r) { return r.set_exit_city("de", "ber"); }, read_write,
       [](RelayConstraints& c) {
         // The expected constraint holds the country and city codes exactly as passed, with no
         // relay list involved.
         c.location = only(GeographicLocationConstraint::city("de", "ber"));
       }},
      {"exit relay named in upper case is stored as listed",
       [](RpcClient& r) { return r.set_exit_relay("SE-GOT-WG-001"); }, find_read_write,
       [](RelayConstraints& c) {
         // The upper-case input resolves to the listed lower-case hostname, and the country and
         // city codes come from the list entry.
         c.location = only(GeographicLocationConstraint::hostname("se", "got", "se-got-wg-001"));
       }},
      {"entry country with multihop off leaves it off",
       [](RpcClient& r) { return r.set_entry_country("se"); }, read_write,
       [](RelayConstraints& c) {
         // Only the entry location changes. `use_multihop` stays false, as read.
         c.wireguard_constraints.entry_location = only(GeographicLocationConstraint::country("se"));
       }},
      {"entry city", [](RpcClient& r) { return r.set_entry_city("se", "sto"); }, read_write,
       [](RelayConstraints& c) {
         // With multihop already on, only the entry location is replaced.
         c.wireguard_constraints.entry_location =
             only(GeographicLocationConstraint::city("se", "sto"));
       },
       multihop_on},
      {"entry relay", [](RpcClient& r) { return r.set_entry_relay("se-got-wg-001"); },
       find_read_write,
       [](RelayConstraints& c) {
         // Even though `base` has multihop off, only the entry location changes.
         c.wireguard_constraints.entry_location =
             only(GeographicLocationConstraint::hostname("se", "got", "se-got-wg-001"));
       }},
      {"multihop on", [](RpcClient& r) { return r.set_multihop(true); }, read_write,
       [](RelayConstraints& c) { c.wireguard_constraints.use_multihop = true; }},
      {"multihop off keeps the entry location", [](RpcClient& r) { return r.set_multihop(false); },
       read_write, [](RelayConstraints& c) { c.wireguard_constraints.use_multihop = false; },
       multihop_on},
      {"IPv6",
       [](RpcClient& r) {
         // `only(V6)` is expected to come back as that same `only` constraint.
         return r.set_ip_version(Constraint<tunnel::IpVersion>::only(tunnel::IpVersion::V6));
       },
       read_write,
       [](RelayConstraints& c) {
         // The expected value mirrors exactly what was passed in.
         c.wireguard_constraints.ip_version =
             Constraint<tunnel::IpVersion>::only(tunnel::IpVersion::V6);
       }},
      {"any IP version",
       [](RpcClient& r) { return r.set_ip_version(Constraint<tunnel::IpVersion>::any()); },
       read_write, [](RelayConstraints& c) { c.wireguard_constraints.ip_version = {}; }},
  };
  // Requests are cleared so `methods_called` and `sent` see only this case. The `GetSettings`
  // reply is reset because `prepare` may have altered `base`.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    daemon_.clear_requests();
    mi::Settings base = settings();
    c.prepare(base);
    daemon_.set_reply(M::GetSettings, base);

    // `ASSERT` stops this iteration before `requests[0]` is read when the call failed.
    const std::expected<void, CallError> result = c.op(rpc());
    ASSERT_TRUE(result.has_value()) << result.error().debug();
    EXPECT_EQ(methods_called(), c.calls);
    const std::vector<mi::RelaySettings> requests = sent();
    ASSERT_EQ(requests.size(), 1U);

    // The expectation is built from what the daemon returned, not from `settings()`. That way the
    // multihop-on cases compare against the multihop-on input.
    RelayConstraints expected = constraints_of(base);
    c.change(expected);
    // The sent relay settings are wrapped in a `Settings` so both sides pass through the same
    // conversion.
    EXPECT_EQ(constraints_of([&] {
                mi::Settings s;
                *s.mutable_relay_settings() = requests[0];
                return s;
              }()),
              expected);
    // Both sides' filters travel back as read.
    const mi::NormalRelaySettings& normal = requests[0].normal();
    EXPECT_EQ(std::vector<std::string>(normal.providers().begin(), normal.providers().end()),
              std::vector<std::string>{"exit-provider"});
    EXPECT_EQ(normal.ownership(), 1);
    const mi::WireguardConstraints& wireguard = normal.wireguard_constraints();
    EXPECT_EQ(std::vector<std::string>(wireguard.entry_providers().begin(),
                                       wireguard.entry_providers().end()),
              std::vector<std::string>{"entry-provider"});
    EXPECT_EQ(wireguard.entry_ownership(), 2);
  }
  // Any IP version leaves the field out.
  EXPECT_FALSE(sent().back().normal().wireguard_constraints().has_ip_version());
}

// The daemon's connection drops on the first write; by then the settings have
// changed (multihop on). The repeat reads again and sends what it read.
TEST_F(RelaySelectionTest, LostConnectionOnTheWriteRepeatsTheWholeRun) {
  // This becomes the `GetSettings` reply only once the first write has failed, so the first run
  // reads the original settings and the repeat reads these.
  mi::Settings changed = settings();
  changed.mutable_relay_settings()
      ->mutable_normal()
      ->mutable_wireguard_constraints()
      ->set_use_multihop(true);
  int writes = 0;
  // The first write increments `writes` to 1, swaps the `GetSettings` reply and fails with
  // `UNAVAILABLE`. The second write gets an empty success reply.
  daemon_.set_hook(M::SetRelaySettings, [&](std::string_view) {
    if (++writes > 1) return orbelin::testing::Reply::message(std::string());
    daemon_.set_reply(M::GetSettings, changed);
    return orbelin::testing::Reply::failure(grpc::StatusCode::UNAVAILABLE);
  });
  ASSERT_TRUE(rpc().set_exit_relay("se-got-wg-001").has_value());
  // Six calls: the whole three-call run happens twice. The repeat starts again from the relay list
  // rather than resending the failed write.
  EXPECT_EQ(methods_called(),
            (std::vector<M>{M::GetRelayLocations, M::GetSettings, M::SetRelaySettings,
                            M::GetRelayLocations, M::GetSettings, M::SetRelaySettings}));
  const std::vector<mi::RelaySettings> requests = sent();
  ASSERT_EQ(requests.size(), 2U);
  // The first request carries the multihop-off value read in the first run. The second carries the
  // reread value, with the chosen relay still as the location.
  EXPECT_FALSE(requests[0].normal().wireguard_constraints().use_multihop());
  EXPECT_TRUE(requests[1].normal().wireguard_constraints().use_multihop());
  EXPECT_EQ(requests[1].normal().location().location().hostname(), "se-got-wg-001");
}

// A lost connection on either read restarts the run from `GetRelayLocations`. For example, failing
// `GetSettings` gives two calls, then the full three: five in all.
TEST_F(RelaySelectionTest, LostConnectionOnAReadRepeatsFromTheFirstCall) {
  struct Case {
    M failing;
    std::vector<M> calls;
  };
  const Case cases[] = {
      {M::GetRelayLocations,
       {M::GetRelayLocations, M::GetRelayLocations, M::GetSettings, M::SetRelaySettings}},
      {M::GetSettings,
       {M::GetRelayLocations, M::GetSettings, M::GetRelayLocations, M::GetSettings,
        M::SetRelaySettings}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(orbelin::testing::method_name(c.failing)));
    daemon_.clear_requests();
    // `fail_next` affects one call only, so the repeat succeeds.
    daemon_.fail_next(c.failing, grpc::StatusCode::UNAVAILABLE);
    ASSERT_TRUE(rpc().set_entry_relay("se-got-wg-001").has_value());
    EXPECT_EQ(methods_called(), c.calls);
  }
}

// Each case fails before any `SetRelaySettings` goes out. The `calls` list shows how far the run
// got before it stopped.
TEST_F(RelaySelectionTest, FailuresEndTheRunBeforeAnythingIsSent) {
  struct Case {
    const char* label;
    std::function<void(orbelin::testing::FakeDaemon&)> script;
    Operation op;
    std::vector<M> calls;
    std::optional<MKind> kind;  // none: a validation error
    std::string text;           // the validation text
  };
  // "SE-GOT-WG-002" names a relay that is listed but set inactive. The error text echoes the name
  // as given, in upper case.
  const Operation exit_relay = [](RpcClient& r) { return r.set_exit_relay("SE-GOT-WG-002"); };
  const Case cases[] = {
      {"hostname only on an inactive relay",
       [](auto&) {},
       exit_relay,
       {M::GetRelayLocations},
       std::nullopt,
       "no active relay matches hostname: SE-GOT-WG-002"},
      {"unknown hostname",
       [](auto&) {},
       [](RpcClient& r) { return r.set_entry_relay("xx-nowhere-1"); },
       {M::GetRelayLocations},
       std::nullopt,
       "no active relay matches hostname: xx-nowhere-1"},
      {"relay list refused",
       [](auto& d) { d.fail_next(M::GetRelayLocations, grpc::StatusCode::PERMISSION_DENIED); },
       [](RpcClient& r) { return r.set_exit_relay("se-got-wg-001"); },
       {M::GetRelayLocations},
       MKind::Rpc,
       ""},
      {"settings refused",
       [](auto& d) { d.fail_next(M::GetSettings, grpc::StatusCode::PERMISSION_DENIED); },
       [](RpcClient& r) { return r.set_multihop(true); },
       {M::GetSettings},
       MKind::Rpc,
       ""},
      {"settings that do not convert",
       [](auto& d) {
         mi::Settings s = settings();
         s.clear_obfuscation_settings();
         d.set_reply(M::GetSettings, s);
       },
       [](RpcClient& r) { return r.set_exit_country("de"); },
       {M::GetSettings},
       MKind::InvalidResponse,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    daemon_.clear_requests();
    // An earlier case may have replaced the `GetSettings` reply. The script runs afterwards so it
    // can override this default.
    daemon_.set_reply(M::GetSettings, settings());
    c.script(daemon_);
    const std::expected<void, CallError> result = c.op(rpc());
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(methods_called(), c.calls);
    EXPECT_EQ(error_kind(result.error()), c.kind);
    // `kind` is empty only for validation errors, and only those carry text to compare.
    if (!c.kind) {
      EXPECT_EQ(*result.error().validation_text(), c.text);
    }
  }
}

// With a custom endpoint in place, every partial change reads the settings and then refuses with
// `kCustomEndpointText`.
TEST_F(RelaySelectionTest, CustomEndpointRefusesEveryChangeAndSendsNothing) {
  daemon_.set_reply(M::GetSettings, with_custom_endpoint());
  const Operation operations[] = {
      [](RpcClient& r) { return r.set_exit_relay("se-got-wg-001"); },
      [](RpcClient& r) { return r.set_exit_country("se"); },
      [](RpcClient& r) { return r.set_exit_city("se", "got"); },
      [](RpcClient& r) { return r.set_entry_relay("se-got-wg-001"); },
      [](RpcClient& r) { return r.set_entry_country("se"); },
      [](RpcClient& r) { return r.set_entry_city("se", "got"); },
      [](RpcClient& r) { return r.set_multihop(true); },
      [](RpcClient& r) {
        return r.set_ip_version(Constraint<tunnel::IpVersion>::only(tunnel::IpVersion::V4));
      },
  };
  for (const Operation& op : operations) {
    const std::expected<void, CallError> result = op(rpc());
    ASSERT_FALSE(result.has_value());
    ASSERT_EQ(result.error().kind(), CallError::Kind::Validation);
    EXPECT_EQ(*result.error().validation_text(), rpc::kCustomEndpointText);
  }
  // There is exactly one settings read per operation, eight in all, and no write.
  EXPECT_EQ(daemon_.request_count(M::GetSettings), std::size(operations));
  EXPECT_EQ(daemon_.request_count(M::SetRelaySettings), 0U);

  // Reading the relay list and sending whole relay settings still work.
  EXPECT_TRUE(rpc().get_relay_locations().has_value());
  // `set_relay_settings` with a whole value, here the custom endpoint itself, is not refused and
  // is sent as given.
  mi::RelaySettings custom = with_custom_endpoint().relay_settings();
  auto endpoint = management::try_from_proto(std::move(custom));
  ASSERT_TRUE(endpoint.has_value());
  ASSERT_TRUE(rpc().set_relay_settings(*endpoint).has_value());
  ASSERT_EQ(sent().size(), 1U);
  EXPECT_EQ(sent()[0].custom().host(), "vpn.example.net");
}

TEST_F(RelaySelectionTest, SetRelaySettingsSendsWithoutReading) {
  // `std::get` relies on a default-constructed `RelaySettings` holding the `RelayConstraints`
  // alternative.
  types::RelaySettings recent;
  std::get<RelayConstraints>(recent.value).location =
      only(GeographicLocationConstraint::city("de", "fra"));
  // The whole-value setter does no read. After the lost connection it resends just the write, and
  // both requests match `to_proto(recent)` byte for byte.
  daemon_.fail_next(M::SetRelaySettings, grpc::StatusCode::UNAVAILABLE);
  ASSERT_TRUE(rpc().set_relay_settings(recent).has_value());
  EXPECT_EQ(methods_called(), (std::vector<M>{M::SetRelaySettings, M::SetRelaySettings}));
  const std::string expected = management::to_proto(recent).SerializeAsString();
  EXPECT_EQ(daemon_.requests(M::SetRelaySettings), (std::vector<std::string>{expected, expected}));
}

TEST_F(RelaySelectionTest, RelayRowsHoldTheActiveRelaysInListOrder) {
  mi::RelayList list = relay_list();
  // This counts active relays across the whole list. Inactive relays such as se-got-wg-002 produce
  // no row.
  std::size_t active = 0;
  for (const auto& country : list.countries()) {
    for (const auto& city : country.cities()) {
      for (const auto& relay : city.relays()) active += relay.active() ? 1 : 0;
    }
  }
  const auto rows = rpc().get_relay_locations();
  ASSERT_TRUE(rows.has_value()) << rows.error().debug();
  ASSERT_EQ(rows->size(), active);
  // The first row is expected to be the first active relay of the first city of the first country,
  // together with that country's and city's names and codes.
  const mi::RelayListCountry& first_country = list.countries(0);
  const mi::RelayListCity& first_city = first_country.cities(0);
  std::string first_active;
  for (const auto& relay : first_city.relays()) {
    if (relay.active()) {
      first_active = relay.hostname();
      break;
    }
  }
  EXPECT_EQ(rows->front(),
            (types::RelayRow{first_active, first_country.name(), first_country.code(),
                             first_city.name(), first_city.code()}));

  // With every relay inactive, the call still succeeds and returns no rows instead of an error.
  for (auto& country : *list.mutable_countries()) {
    for (auto& city : *country.mutable_cities()) {
      for (auto& relay : *city.mutable_relays()) relay.set_active(false);
    }
  }
  daemon_.set_reply(M::GetRelayLocations, list);
  const auto none = rpc().get_relay_locations();
  ASSERT_TRUE(none.has_value()) << none.error().debug();
  EXPECT_TRUE(none->empty());
}

}  // namespace
}  // namespace orbelin::integration
