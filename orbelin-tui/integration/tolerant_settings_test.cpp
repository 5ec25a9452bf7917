/*
 * Tests the tolerant settings reading from sentinel construction through the whole RPC path. A
 * table of damaged copies of the demo settings checks, for each damage, the exact WARN events, the
 * LWO flag and the converted result, with every case run twice under opposite flag presets.
 * Further tests show that patching a second time changes nothing, that bad recents are dropped
 * without any event while order and presence are kept, and that convert_settings carries the
 * lenient recents. A fixture with a fake daemon checks RpcClient::get_settings for an older
 * daemon's reply, for refusals and failure statuses, and for the extra read after Unavailable.
 */
#include "orbelin-tui/integration/tolerant_settings.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "logging/capture.hpp"
#include "logging/logging.hpp"
#include "orbelin-tui/integration/listener_test_support.hpp"
#include "orbelin-tui/integration/rpc.hpp"
#include "testing/fake-daemon/demo_scenario.hpp"

namespace orbelin::integration::tolerant {
namespace {

using logging::Event;
using logging::Level;
using management::ManagementError;
using orbelin::testing::build_demo_settings;

// These texts must match the logged messages exactly, because captured events are compared with
// whole expected events.
constexpr std::string_view kLwoMissing =
    "patching missing daemon field with synthesized default; version skew suspected";
constexpr std::string_view kMethodsMissing =
    "patching missing daemon field with synthesized defaults; version skew suspected";
constexpr std::string_view kSlotMissing =
    "daemon access-method slot is missing (likely older daemon predating this built-in); "
    "substituting sentinel";
constexpr std::string_view kSlotUnusable =
    "daemon access-method has unknown oneof variant; substituting sentinel";
constexpr std::string_view kCustomUnusable =
    "custom access-method has unknown oneof variant; substituting sentinel";

// Builds the event that the code under test would emit, including the shared kLogTarget.
Event warn(std::string_view message, std::vector<logging::Field> fields) {
  return Event{Level::Warn, std::string(kLogTarget), std::string(message), std::move(fields)};
}
Event field_event(std::string_view message, std::string_view field) {
  return warn(message, {{"field", std::string(field)}});
}
// The index comes before the field, in the order patch_custom_methods logs them.
Event custom_event(int index) {
  return warn(kCustomUnusable,
              {{"index", std::to_string(index)}, {"field", "ApiAccessMethodSettings.custom"}});
}

// Sets the flag through the only door it has, outside any capture.
void set_daemon_has_lwo(bool value) {
  // When value is false, this patch also emits the LWO and access-method warnings, because the
  // message has no access methods. Callers invoke it before opening a capture, so those events
  // stay out of the compared list.
  proto::Settings settings;
  if (value)
    settings.mutable_obfuscation_settings()->mutable_lwo();
  else
    settings.mutable_obfuscation_settings();
  patch_settings(settings);
  ASSERT_EQ(daemon_has_lwo(), value);
}

// Checks the domain form of the sentinel after conversion: a nil id, the sentinel name, disabled,
// and built-in direct.
bool is_sentinel(const types::AccessMethodSetting& method) {
  return method.id.uuid.is_nil() && method.name == "<unsupported by daemon>" && !method.enabled &&
         method.access_method == types::AccessMethod{types::BuiltInAccessMethod::Direct};
}

// The demo's methods, converted without any repair: what untouched slots must equal.
types::ApiAccessMethodSettings demo_methods() {
  // This call also runs patch_settings on the demo, which has an LWO entry, so it sets the flag to
  // true as a side effect.
  return convert_settings(build_demo_settings()).value().api_access_methods;
}

TEST(TolerantSettings, SentinelIsANewNilDirectMethod) {
  const proto::AccessMethodSetting sentinel = sentinel_access_method();
  EXPECT_EQ(sentinel.id().value(), "00000000-0000-0000-0000-000000000000");
  EXPECT_EQ(sentinel.name(), "<unsupported by daemon>");
  EXPECT_FALSE(sentinel.enabled());
  ASSERT_TRUE(sentinel.has_access_method());
  EXPECT_EQ(sentinel.access_method().access_method_case(), proto::AccessMethod::kDirect);
}

// One table row: a name for the trace, the damage done to the demo message, the exact expected
// events, the expected flag and an optional result check.
struct PatchCase {
  std::string name;
  std::function<void(proto::Settings&)> damage;
  std::vector<Event> events;
  // The flag after patching; none: it keeps whatever it was.
  std::optional<bool> flag;
  // Checks the converted settings; none: the conversion must fail with InvalidResponse.
  std::optional<std::function<void(const types::Settings&)>> check;
};

void methods_untouched(const types::Settings& settings) {
  EXPECT_EQ(settings.api_access_methods, demo_methods());
}

// Every case starts from the same demo message, so a check can compare untouched parts against
// demo_methods.
std::vector<PatchCase> patch_cases() {
  return {
      {"demo settings need no repair",
       [](proto::Settings&) {},
       {},
       true,
       [](const types::Settings& s) {
         // Demo settings already hold an LWO entry with any port, which is why the flag reads true
         // after the patch.
         methods_untouched(s);
         EXPECT_TRUE(s.obfuscation_settings.lwo.is_any());
       }},
      {"a daemon without LWO gets an LWO entry without port",
       [](proto::Settings& s) { s.mutable_obfuscation_settings()->clear_lwo(); },
       {field_event(kLwoMissing, "ObfuscationSettings.lwo")},
       false,
       [](const types::Settings& s) {
         // The synthesized entry converts to "any", the same as the demo's own entry.
         EXPECT_TRUE(s.obfuscation_settings.lwo.is_any());
         methods_untouched(s);
       }},
      {"absent obfuscation settings are not repaired and the flag stays",
       [](proto::Settings& s) { s.clear_obfuscation_settings(); },
       {},
       std::nullopt,
       std::nullopt},
      {"absent access-method settings: three sentinels, no custom methods, one event",
       [](proto::Settings& s) { s.clear_api_access_methods(); },
       {field_event(kMethodsMissing, "Settings.api_access_methods")},
       true,
       [](const types::Settings& s) {
         // All three slots hold sentinels, and the custom list is empty rather than missing.
         EXPECT_TRUE(is_sentinel(s.api_access_methods.direct));
         EXPECT_TRUE(is_sentinel(s.api_access_methods.orbelin_bridges));
         EXPECT_TRUE(is_sentinel(s.api_access_methods.encrypted_dns_proxy));
         EXPECT_TRUE(s.api_access_methods.custom.empty());
       }},
      {"only the encrypted DNS proxy slot missing",
       [](proto::Settings& s) { s.mutable_api_access_methods()->clear_encrypted_dns_proxy(); },
       {field_event(kSlotMissing, "ApiAccessMethodSettings.encrypted_dns_proxy")},
       true,
       [](const types::Settings& s) {
         const auto demo = demo_methods();
         EXPECT_EQ(s.api_access_methods.direct, demo.direct);
         EXPECT_EQ(s.api_access_methods.orbelin_bridges, demo.orbelin_bridges);
         EXPECT_TRUE(is_sentinel(s.api_access_methods.encrypted_dns_proxy));
         EXPECT_EQ(s.api_access_methods.custom, demo.custom);
       }},
      {"a built-in slot without access method",
       [](proto::Settings& s) {
         // The slot stays present but has no method, so it takes the "unknown oneof variant"
         // branch, not the "missing" one.
         s.mutable_api_access_methods()->mutable_direct()->clear_access_method();
       },
       {field_event(kSlotUnusable, "ApiAccessMethodSettings.direct")},
       true,
       [](const types::Settings& s) {
         EXPECT_TRUE(is_sentinel(s.api_access_methods.direct));
         EXPECT_EQ(s.api_access_methods.orbelin_bridges, demo_methods().orbelin_bridges);
       }},
      {"a built-in slot of a kind this program does not know",
       [](proto::Settings& s) {
         // Clearing the access method leaves its oneof NOT_SET. That is how a variant unknown to
         // this build looks after parsing.
         s.mutable_api_access_methods()
             ->mutable_orbelin_bridges()
             ->mutable_access_method()
             ->Clear();
       },
       {field_event(kSlotUnusable, "ApiAccessMethodSettings.orbelin_bridges")},
       true,
       [](const types::Settings& s) {
         EXPECT_TRUE(is_sentinel(s.api_access_methods.orbelin_bridges));
       }},
      {"the second of three custom methods of an unknown kind",
       [](proto::Settings& s) {
         // Index 1 of the demo's three custom methods. Entries 0 and 2 must come through unchanged
         // and in place.
         s.mutable_api_access_methods()->mutable_custom(1)->mutable_access_method()->Clear();
       },
       {custom_event(1)},
       true,
       [](const types::Settings& s) {
         const auto demo = demo_methods();
         ASSERT_EQ(s.api_access_methods.custom.size(), 3U);
         EXPECT_EQ(s.api_access_methods.custom[0], demo.custom[0]);
         EXPECT_TRUE(is_sentinel(s.api_access_methods.custom[1]));
         EXPECT_EQ(s.api_access_methods.custom[2], demo.custom[2]);
       }},
      {"a custom proxy of an unknown proxy kind is left to the conversion, which refuses it",
       [](proto::Settings& s) {
         // The outer oneof stays kCustom, so has_usable_method accepts it and logs nothing. The
         // strict conversion then refuses the cleared inner proxy, giving InvalidResponse.
         s.mutable_api_access_methods()
             ->mutable_custom(0)
             ->mutable_access_method()
             ->mutable_custom()
             ->Clear();
       },
       {},
       true,
       std::nullopt},
      {"every repair at once, in order",
       [](proto::Settings& s) {
         s.mutable_obfuscation_settings()->clear_lwo();
         proto::ApiAccessMethodSettings& methods = *s.mutable_api_access_methods();
         methods.clear_direct();
         methods.mutable_orbelin_bridges()->clear_access_method();
         methods.clear_encrypted_dns_proxy();
         // custom(2) is damaged before custom(0), yet the events still come out as index 0 then
         // index 2 because the loop runs by increasing index.
         methods.mutable_custom(2)->clear_access_method();
         methods.mutable_custom(0)->mutable_access_method()->Clear();
       },
       {field_event(kLwoMissing, "ObfuscationSettings.lwo"),
        field_event(kSlotMissing, "ApiAccessMethodSettings.direct"),
        field_event(kSlotUnusable, "ApiAccessMethodSettings.orbelin_bridges"),
        field_event(kSlotMissing, "ApiAccessMethodSettings.encrypted_dns_proxy"), custom_event(0),
        custom_event(2)},
       false,
       [](const types::Settings& s) {
         EXPECT_TRUE(is_sentinel(s.api_access_methods.direct));
         EXPECT_TRUE(is_sentinel(s.api_access_methods.orbelin_bridges));
         EXPECT_TRUE(is_sentinel(s.api_access_methods.encrypted_dns_proxy));
         ASSERT_EQ(s.api_access_methods.custom.size(), 3U);
         EXPECT_TRUE(is_sentinel(s.api_access_methods.custom[0]));
         EXPECT_EQ(s.api_access_methods.custom[1], demo_methods().custom[1]);
         EXPECT_TRUE(is_sentinel(s.api_access_methods.custom[2]));
       }},
  };
}

TEST(TolerantSettings, RepairsWithTheirEventsFlagAndResult) {
  for (const PatchCase& c : patch_cases()) {
    // Each case runs once with the flag preset either way, so "keeps its value" shows.
    for (const bool preset : {false, true}) {
      // The trace names both the case and the preset, so a failure shows which of the two runs
      // broke.
      SCOPED_TRACE(c.name + (preset ? " (flag was true)" : " (flag was false)"));
      // The preset is set before the message is built, and its own events fall outside the capture
      // opened below.
      set_daemon_has_lwo(preset);
      proto::Settings settings = build_demo_settings();
      c.damage(settings);

      // The capture opens after the damage and the preset, so only the events from
      // convert_settings are compared.
      logging::testing::ScopedCapture capture;
      auto converted = convert_settings(std::move(settings));
      EXPECT_EQ(capture.events(), c.events);
      // The flag is checked before the result check runs, because demo_methods inside a check sets
      // the flag to true itself.
      EXPECT_EQ(daemon_has_lwo(), c.flag.value_or(preset));
      // If check is absent, the row expects a refusal, which must be InvalidResponse.
      if (c.check) {
        ASSERT_TRUE(converted.has_value()) << converted.error().debug();
        (*c.check)(*converted);
      } else {
        ASSERT_FALSE(converted.has_value());
        EXPECT_EQ(converted.error().kind(), ManagementError::Kind::InvalidResponse);
      }
    }
  }
}

// Patching twice gives the same message: a sentinel is itself a usable method.
TEST(TolerantSettings, PatchedSettingsNeedNoSecondRepair) {
  proto::Settings settings = build_demo_settings();
  // Both repairs are triggered, so the second pass has a sentinel-filled block and an empty LWO
  // entry to leave alone.
  settings.clear_api_access_methods();
  settings.mutable_obfuscation_settings()->clear_lwo();
  {
    // This inner capture only swallows the first pass's events, which are not under test here.
    logging::testing::ScopedCapture capture;
    patch_settings(settings);
  }
  // The byte-for-byte serialization is the proof that the second pass changed nothing.
  const std::string once = settings.SerializeAsString();
  logging::testing::ScopedCapture capture;
  patch_settings(settings);
  EXPECT_EQ(settings.SerializeAsString(), once);
  // Because nothing needed repair, the second pass must log no event at all.
  EXPECT_TRUE(capture.events().empty());
}

// Builds a wire constraint of the geographic kind, with a city only when one is given.
proto::LocationConstraint location(const std::string& country,
                                   std::optional<std::string> city = std::nullopt) {
  proto::LocationConstraint constraint;
  proto::GeographicLocationConstraint& geo = *constraint.mutable_location();
  geo.set_country(country);
  if (city) geo.set_city(*city);
  return constraint;
}

proto::Recent singlehop(proto::LocationConstraint where) {
  proto::Recent recent;
  *recent.mutable_singlehop() = std::move(where);
  return recent;
}

// Either end may be left absent, to build the half-filled pairs that convert_recent drops.
proto::Recent multihop(std::optional<proto::LocationConstraint> entry,
                       std::optional<proto::LocationConstraint> exit) {
  proto::Recent recent;
  proto::MultihopRecent& pair = *recent.mutable_multihop();
  if (entry) *pair.mutable_entry() = std::move(*entry);
  if (exit) *pair.mutable_exit() = std::move(*exit);
  return recent;
}

// The domain value that location() with the same arguments is expected to convert to.
types::LocationConstraint domain_location(const std::string& country,
                                          std::optional<std::string> city = std::nullopt) {
  if (city)
    return types::LocationConstraint::location(
        types::GeographicLocationConstraint::city(country, *city));
  return types::LocationConstraint::location(types::GeographicLocationConstraint::country(country));
}

TEST(TolerantSettings, RecentsDropBadEntriesSilently) {
  const proto::LocationConstraint
      no_type;  // converts to nothing: "Type of location constraint was not provided"
  struct Case {
    std::string name;
    // Absent here means the Recents message itself is absent, not an empty list.
    std::optional<std::vector<proto::Recent>> wire;
    std::optional<std::vector<types::Recent>> expected;
  };
  const std::vector<Case> cases = {
      {"absent recents stay absent", std::nullopt, std::nullopt},
      {"an empty list stays a list", std::vector<proto::Recent>{}, std::vector<types::Recent>{}},
      {"no type, multihop without exit, one good single-hop",
       std::vector<proto::Recent>{proto::Recent{}, multihop(location("se"), std::nullopt),
                                  singlehop(location("de"))},
       std::vector<types::Recent>{{types::Recent::Singlehop{domain_location("de")}}}},
      {"every entry bad gives a present empty list",
       std::vector<proto::Recent>{
           proto::Recent{}, singlehop(no_type), multihop(std::nullopt, location("se")),
           multihop(no_type, location("se")), multihop(location("se"), no_type)},
       std::vector<types::Recent>{}},
      {"good entries keep their order",
       std::vector<proto::Recent>{singlehop(location("ch")), proto::Recent{},
                                  multihop(location("se", "got"), location("us", "nyc")),
                                  singlehop(location("fi"))},
       std::vector<types::Recent>{
           {types::Recent::Singlehop{domain_location("ch")}},
           {types::Recent::Multihop{domain_location("se", "got"), domain_location("us", "nyc")}},
           {types::Recent::Singlehop{domain_location("fi")}},
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<proto::Recents> wire;
    if (c.wire) {
      wire.emplace();
      // Entries are copied into a fresh message so each case builds its own wire input.
      for (const proto::Recent& recent : *c.wire) *wire->add_recents() = recent;
    }
    logging::testing::ScopedCapture capture;
    EXPECT_EQ(convert_recents(std::move(wire)), c.expected);
    // Dropping an entry must stay silent, unlike the settings repairs.
    EXPECT_TRUE(capture.events().empty());
  }
}

// The recents reach the domain settings through the lenient path, also when
// some of them are bad, and stay absent when the daemon sent none.
TEST(TolerantSettings, ConvertedSettingsCarryTheLenientRecents) {
  proto::Settings with_bad = build_demo_settings();
  // The count is taken before the bad entry is added, so the expected size is the demo's own
  // count.
  const int demo_count = with_bad.recents().recents_size();
  *with_bad.mutable_recents()->add_recents() = proto::Recent{};
  auto converted = convert_settings(std::move(with_bad));
  ASSERT_TRUE(converted.has_value());
  ASSERT_TRUE(converted->recents.has_value());
  // This size only holds if every demo entry converts and only the appended one is dropped.
  EXPECT_EQ(converted->recents->size(), static_cast<std::size_t>(demo_count));
  ASSERT_FALSE(converted->recents->empty());
  // The demo's first recent entry is a single-hop to "se"/"got".
  EXPECT_EQ(converted->recents->front(),
            (types::Recent{types::Recent::Singlehop{domain_location("se", "got")}}));

  proto::Settings without = build_demo_settings();
  // With no recents on the wire, the converted settings must have none, not an empty list.
  without.clear_recents();
  auto none = convert_settings(std::move(without));
  ASSERT_TRUE(none.has_value());
  EXPECT_FALSE(none->recents.has_value());
}

// rpc_ is an optional because the client only exists once SetUp has connected it. An ASSERT
// failure in SetUp stops the test before rpc_ is used.
class RpcGetSettingsTest : public integration::testing::DaemonFixture {
 protected:
  void SetUp() override {
    DaemonFixture::SetUp();
    auto rpc = RpcClient::connect();
    ASSERT_TRUE(rpc.has_value());
    rpc_.emplace(std::move(*rpc));
  }
  std::optional<RpcClient> rpc_;
};

// An older daemon's reply through the shared client: repaired, with the
// repair's event, and the flag follows.
TEST_F(RpcGetSettingsTest, ReadsAnOlderDaemonsSettings) {
  // The preset is true so that reading false afterwards shows the flag followed this reply.
  set_daemon_has_lwo(true);
  proto::Settings reply = build_demo_settings();
  reply.mutable_obfuscation_settings()->clear_lwo();
  // The fake daemon replies with this message, which has no LWO entry.
  daemon_.set_reply(orbelin::testing::Method::GetSettings, reply);

  logging::testing::ScopedCapture capture;
  auto settings = rpc_->get_settings();
  ASSERT_TRUE(settings.has_value()) << settings.error().debug();
  EXPECT_TRUE(settings->obfuscation_settings.lwo.is_any());
  ASSERT_TRUE(settings->recents.has_value());
  EXPECT_FALSE(settings->recents->empty());
  EXPECT_FALSE(daemon_has_lwo());
  EXPECT_EQ(capture.events(),
            std::vector<Event>{field_event(kLwoMissing, "ObfuscationSettings.lwo")});
}

TEST_F(RpcGetSettingsTest, FailuresComeBackAsCallErrors) {
  proto::Settings unusable = build_demo_settings();
  unusable.clear_obfuscation_settings();
  daemon_.set_reply(orbelin::testing::Method::GetSettings, unusable);
  auto refused = rpc_->get_settings();
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().rpc_error()->kind(), ManagementError::Kind::InvalidResponse);

  // The next GetSettings call fails with a PermissionDenied status and the message "no".
  daemon_.fail_next(orbelin::testing::Method::GetSettings, grpc::StatusCode::PERMISSION_DENIED,
                    "no");
  auto denied = rpc_->get_settings();
  ASSERT_FALSE(denied.has_value());
  // The status reaches the caller mapped into ManagementError as kind Rpc, carrying the
  // PermissionDenied code.
  ASSERT_EQ(denied.error().rpc_error()->kind(), ManagementError::Kind::Rpc);
  EXPECT_EQ(denied.error().rpc_error()->status()->code, management::StatusCode::PermissionDenied);
  // Two requests for two calls: neither the refusal nor PermissionDenied triggered another read.
  EXPECT_EQ(daemon_.request_count(orbelin::testing::Method::GetSettings), 2U);
}

// Status Unavailable: one reconnect and one more read, whose result counts.
TEST_F(RpcGetSettingsTest, UnavailableIsReadOnceMore) {
  daemon_.set_reply(orbelin::testing::Method::GetSettings, build_demo_settings());
  // Only the first call fails; the read that follows gets the demo reply, so the count is two.
  daemon_.fail_next(orbelin::testing::Method::GetSettings, grpc::StatusCode::UNAVAILABLE);
  auto settings = rpc_->get_settings();
  ASSERT_TRUE(settings.has_value()) << settings.error().debug();
  EXPECT_EQ(daemon_.request_count(orbelin::testing::Method::GetSettings), 2U);
}

}  // namespace
}  // namespace orbelin::integration::tolerant
