// The select-location actions against the fake daemon: what each id changes in
// the App, what reaches the daemon, refusals, failures and revealing.
#include "orbelin-tui/tui/location_actions/location_actions.hpp"

#include <gtest/gtest.h>

#include <optional>  // std::optional
#include <string>    // std::string
#include <tuple>     // std::tuple
#include <vector>    // std::vector

#include "management-interface/types/conversions/relay_constraints.hpp"
#include "orbelin-tui/app/location/settings_fixture.hpp"
#include "orbelin-tui/app/state/app_test_support.hpp"
#include "orbelin-tui/integration/call_test_support.hpp"
#include "orbelin-tui/tui/location_tree/tree_fixture.hpp"
#include "testing/fake-daemon/demo_scenario.hpp"

namespace orbelin::tui::select_location {
namespace {

using namespace orbelin::app;
using app::testing::city;
using app::testing::country;
using app::testing::Location;
using app::testing::relay;
using app::testing::settings_with;
using M = integration::testing::FakeMethod;
namespace mi = orbelin_daemon::management_interface;

// Countries sort de, se, us; cities of se: got, sto; of us: got, lax, nyc.
// "us"/"got" shares its city code with Gothenburg, and the daemon has no such relay.
std::vector<types::RelayRow> rows() {
  std::vector<types::RelayRow> rows = testing::sample_rows();
  rows.push_back({"us-got-wg-501", "USA", "us", "Gotham", "got"});
  return rows;
}

constexpr ActionId kSwitchLocation = 9;  // the item that opened the page
constexpr ActionId kDe = 0x1100, kSe = 0x1101, kUs = 0x1102;
const std::string kDaemonFailure =
    "Could not select country. Check Orbelin daemon/login state and try again. Details: ";

class LocationActionsTest : public integration::testing::DaemonTest {
 protected:
  void SetUp() override {
    DaemonTest::SetUp();
    mi::RelayList list = orbelin::testing::build_demo_relay_list();
    daemon_.set_reply(M::GetRelayLocations, list);
    daemon_.set_reply(M::GetSettings, orbelin::testing::build_demo_settings());
    app_.relay_rows = rows();
    app_.settings = settings_with(Location::only(country("de")));
    app_.focus = kSwitchLocation;
    app_.push_page(Page::SelectLocation);
  }

  void press(ActionId id) { handle_key(id, app_, rpc()); }

  void multihop(Location exit, Location entry = {}) {
    app_.settings = settings_with(exit, entry, true);
  }

  std::vector<std::string> notifications() { return app::testing::take_notifications(app_); }

  // The relay settings of every SetRelaySettings request, converted back.
  std::vector<types::RelaySettings> sent() const {
    std::vector<types::RelaySettings> out;
    std::vector<mi::RelaySettings> requests =
        daemon_.requests_as<mi::RelaySettings>(M::SetRelaySettings)
            .value_or(std::vector<mi::RelaySettings>{});
    for (mi::RelaySettings& wire : requests) {
      auto converted = management::try_from_proto(std::move(wire));
      EXPECT_TRUE(converted.has_value());
      if (converted) out.push_back(std::move(*converted));
    }
    return out;
  }

  // The fields a recent decides, with the providers standing for the rest.
  static auto recent_fields(const types::RelayConstraints& c) {
    return std::tuple{c.location, c.wireguard_constraints.entry_location,
                      c.wireguard_constraints.use_multihop, c.providers};
  }

  types::RelayConstraints last_sent() const {
    const std::vector<types::RelaySettings> all = sent();
    if (all.empty()) {
      ADD_FAILURE() << "nothing sent";
      return {};
    }
    return std::get<types::RelayConstraints>(all.back().value);
  }

  App app_;
};

TEST_F(LocationActionsTest, ExitChoicesSendTheirLocationAndLeaveThePage) {
  struct Case {
    const char* label;
    ActionId id;
    OperationId operation;
    types::LocationConstraint expected;
  };
  // se and se/got are open: rows de, se, got(0), relays 002 and 001, sto(1), us.
  const Case cases[] = {
      {"country", kUs, OperationId::SelectExitCountry, country("us")},
      {"city", 0x1201, OperationId::SelectExitCity, city("se", "sto")},
      {"relay", 0x1301, OperationId::SelectExitRelay, relay("se", "got", "se-got-wg-001")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    daemon_.clear_requests();
    app_.page_stack.clear();
    app_.focus = kSwitchLocation;
    app_.push_page(Page::SelectLocation);
    app_.focus = c.id;
    // Without multihop a choice made while the entry tab was shown goes to the exit.
    app_.select_location.side = LocationSide::Exit;
    app_.select_location.expand_country("se");
    app_.select_location.expand_city("se", "got");
    app_.select_location.side = LocationSide::Entry;

    press(c.id);
    EXPECT_EQ(last_sent().location, Location::only(c.expected));
    EXPECT_EQ(app_.select_location.side, LocationSide::Exit);
    EXPECT_EQ(app_.status, (OperationStatus{OperationStatus::Running{c.operation}}));
    EXPECT_EQ(app_.pending, (PendingRecord{PendingKind::Settings, 0, c.operation}));
    EXPECT_EQ(app_.current_page(), Page::Status);
    EXPECT_EQ(app_.focus, kSwitchLocation);
  }
  EXPECT_TRUE(notifications().empty());
}

TEST_F(LocationActionsTest, EntryChoiceMovesOnToTheExitSelection) {
  struct Case {
    const char* label;
    Location exit;
    ActionId choice;
    OperationId operation;
    types::LocationConstraint expected;
    ActionId focus;
  };
  // On the entry side se is open: de, se, got(0), sto(1), us; relays hidden.
  const Case cases[] = {
      {"exit city is opened and focused", Location::only(city("se", "got")), kDe,
       OperationId::SelectEntryCountry, country("de"), 0x1200},
      {"exit relay opens its country and city", Location::only(relay("us", "nyc", "us-nyc-wg-301")),
       0x1201, OperationId::SelectEntryCity, city("se", "sto"), 0x1300},
      {"an exit of any location leaves the focus on the exit tab", Location::any(), kUs,
       OperationId::SelectEntryCountry, country("us"), location_page_ids::exit_tab},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    daemon_.clear_requests();
    app_.select_location = {};
    multihop(c.exit, Location::only(country("de")));
    app_.select_location.side = LocationSide::Entry;
    app_.select_location.expand_country("se");

    press(c.choice);
    EXPECT_EQ(last_sent().wireguard_constraints.entry_location, Location::only(c.expected));
    EXPECT_EQ(app_.status, (OperationStatus{OperationStatus::Running{c.operation}}));
    EXPECT_EQ(app_.select_location.side, LocationSide::Exit);
    EXPECT_EQ(app_.current_page(), Page::SelectLocation);
    EXPECT_EQ(app_.focus, c.focus);
    EXPECT_EQ(app_.select_location.exit.scroll_to_focus, c.focus != location_page_ids::exit_tab);
  }
}

TEST_F(LocationActionsTest, MultihopRefusesTheOppositeSidesLocation) {
  struct Case {
    const char* label;
    LocationSide side;
    Location exit;
    Location entry;
    ActionId choice;
  };
  // se and se/got open on both sides: de, se, got(0), 002, 001, sto(1), us; us closed.
  const Case cases[] = {
      {"country of the exit", LocationSide::Entry, Location::only(country("se")), {}, kSe},
      {"a city with the exit's city code in another country",
       LocationSide::Entry,
       Location::only(city("us", "got")),
       {},
       0x1200},
      {"relay of the entry", LocationSide::Exit, Location::only(country("de")),
       Location::only(relay("se", "got", "se-got-wg-002")), 0x1300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    multihop(c.exit, c.entry);
    for (const LocationSide side : {LocationSide::Entry, LocationSide::Exit}) {
      app_.select_location.side = side;
      app_.select_location.expand_country("se");
      app_.select_location.expand_city("se", "got");
    }
    app_.select_location.side = c.side;
    app_.focus = c.choice;

    press(c.choice);
    EXPECT_EQ(notifications(), std::vector<std::string>{std::string(kSameLocationText)});
    EXPECT_EQ(daemon_.request_count(), 0u);
    EXPECT_EQ(app_.status, OperationStatus{});
    EXPECT_EQ(app_.select_location.side, c.side);
    EXPECT_EQ(app_.focus, c.choice);
  }
  // Without multihop the same country is simply chosen.
  app_.settings = settings_with(Location::only(country("se")), Location::only(country("se")));
  press(kSe);
  EXPECT_TRUE(notifications().empty());
  EXPECT_EQ(last_sent().location, Location::only(country("se")));
}

TEST_F(LocationActionsTest, FailedChoicesReportAndStay) {
  // The daemon refuses the write.
  daemon_.fail_next(M::SetRelaySettings, grpc::StatusCode::INTERNAL, "disk full", 2);
  app_.focus = kSe;
  press(kSe);
  std::vector<std::string> posted = notifications();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_TRUE(posted[0].starts_with(kDaemonFailure)) << posted[0];
  const auto* failed = std::get_if<OperationStatus::Failed>(&app_.status.value);
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->id, OperationId::SelectExitCountry);
  EXPECT_EQ(app_.current_page(), Page::SelectLocation);
  EXPECT_EQ(app_.focus, kSe);
  EXPECT_FALSE(app_.pending.active());

  // A relay the daemon does not have: the layer's own text, nothing written.
  daemon_.clear_requests();
  app_.select_location = {};
  app_.select_location.expand_country("us");
  app_.select_location.expand_city("us", "got");
  press(0x1300);
  failed = std::get_if<OperationStatus::Failed>(&app_.status.value);
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->id, OperationId::SelectExitRelay);
  posted = notifications();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_TRUE(posted[0].starts_with("Could not select relay. ")) << posted[0];
  EXPECT_NE(posted[0].find("us-got-wg-501"), std::string::npos) << posted[0];
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(app_.current_page(), Page::SelectLocation);
}

TEST_F(LocationActionsTest, RecentsReplaceTheLocationsAndLeaveThePage) {
  const types::Recent single = app::testing::single(country("se"));
  const types::Recent pair = app::testing::multi(city("se", "got"), country("us"));

  // A custom endpoint gives way to default constraints with the recent's location.
  app_.settings = app::testing::custom_tunnel_settings();
  app_.settings->recents = std::vector<types::Recent>{single, pair};
  press(location_page_ids::first_recent);
  types::RelayConstraints expected;
  expected.location = Location::only(country("se"));
  EXPECT_EQ(recent_fields(last_sent()), recent_fields(expected));
  EXPECT_EQ(app_.status, (OperationStatus{OperationStatus::Running{OperationId::ApplyRecent}}));
  EXPECT_EQ(app_.current_page(), Page::Status);
  EXPECT_EQ(app_.focus, kSwitchLocation);

  // A single-hop recent switches multihop off and keeps the stored entry.
  app_.push_page(Page::SelectLocation);
  multihop(Location::only(country("de")), Location::only(country("us")));
  app_.settings->recents = std::vector<types::Recent>{single, pair};
  app_.select_location.side = LocationSide::Entry;
  press(location_page_ids::first_recent);
  expected = *app_.settings->relay_settings.as_normal();
  expected.location = Location::only(country("se"));
  expected.wireguard_constraints.use_multihop = false;
  EXPECT_EQ(recent_fields(last_sent()), recent_fields(expected));
  EXPECT_EQ(app_.select_location.side, LocationSide::Entry) << "a recent keeps the side";

  // A multihop recent sets both locations and multihop.
  app_.push_page(Page::SelectLocation);
  app_.settings = settings_with(Location::only(country("de")));
  app_.settings->recents = std::vector<types::Recent>{single, pair};
  press(location_page_ids::first_recent + 1);
  expected = *app_.settings->relay_settings.as_normal();
  expected.location = Location::only(country("us"));
  expected.wireguard_constraints.entry_location = Location::only(city("se", "got"));
  expected.wireguard_constraints.use_multihop = true;
  EXPECT_EQ(recent_fields(last_sent()), recent_fields(expected));

  // A position without a label does nothing.
  daemon_.clear_requests();
  app_.push_page(Page::SelectLocation);
  for (const ActionId id :
       {location_page_ids::first_recent + 2, location_page_ids::first_recent + 15})
    press(id);
  EXPECT_EQ(daemon_.request_count(), 0u);
  EXPECT_EQ(app_.current_page(), Page::SelectLocation);
}

TEST_F(LocationActionsTest, FailedRecentReportsWithItsLabel) {
  app_.settings->recents = std::vector<types::Recent>{app::testing::single(country("se"))};
  daemon_.fail_next(M::SetRelaySettings, grpc::StatusCode::INTERNAL, "disk full", 2);
  press(location_page_ids::first_recent);
  const std::vector<std::string> posted = notifications();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_TRUE(posted[0].starts_with("Could not apply recent. ")) << posted[0];
  EXPECT_EQ(app_.current_page(), Page::SelectLocation);
}

TEST_F(LocationActionsTest, ExpandersOpenAndCloseAndTakeTheFocus) {
  press(0x1701);  // se
  EXPECT_TRUE(app_.select_location.is_country_expanded("se"));
  EXPECT_EQ(app_.focus, kSe);
  press(0x1800);  // se/got
  EXPECT_TRUE(app_.select_location.is_city_expanded("se", "got"));
  EXPECT_EQ(app_.focus, 0x1200u);
  press(0x1800);
  EXPECT_FALSE(app_.select_location.is_city_expanded("se", "got"));
  press(0x1701);
  EXPECT_FALSE(app_.select_location.is_country_expanded("se"));

  // While filtering, expanders only move the focus; a forced-open city too.
  app_.select_location.filter = "wg-001";  // keeps de/ber and se/got, forced open
  press(0x1701);
  EXPECT_FALSE(app_.select_location.is_country_expanded("se"));
  EXPECT_EQ(app_.focus, kSe);
  press(0x1801);
  EXPECT_FALSE(app_.select_location.is_city_expanded("se", "got"));
  EXPECT_EQ(app_.focus, 0x1201u);

  // Stale ids change nothing.
  const SelectLocationState before = app_.select_location;
  for (const ActionId id : {0x1702u, 0x17FFu, 0x1802u, 0x1202u, 0x1303u, 0x16FFu, 0x1102u, 0x1004u})
    press(id);
  EXPECT_EQ(app_.select_location, before);
  EXPECT_EQ(app_.focus, 0x1201u);
  EXPECT_EQ(daemon_.request_count(), 0u);
}

TEST_F(LocationActionsTest, TabsAndTheFilterButton) {
  press(location_page_ids::filter_field);
  EXPECT_EQ(app_.current_page(), Page::SelectLocation);

  app_.focus = location_page_ids::filter_button;
  press(location_page_ids::filter_button);
  EXPECT_EQ(app_.current_page(), Page::Filter);
  EXPECT_EQ(app_.page_stack.back().saved_focus, location_page_ids::filter_button);
  app_.pop_page();

  // The entry tab reveals the entry selection on the entry side's sets.
  multihop(Location::only(country("de")), Location::only(city("se", "sto")));
  press(location_page_ids::entry_tab);
  EXPECT_EQ(app_.select_location.side, LocationSide::Entry);
  EXPECT_TRUE(app_.select_location.entry.expanded_countries.contains("se"));
  EXPECT_TRUE(app_.select_location.exit.expanded_countries.empty());
  EXPECT_EQ(app_.focus, 0x1201u);

  press(location_page_ids::exit_tab);
  EXPECT_EQ(app_.select_location.side, LocationSide::Exit);
  EXPECT_EQ(app_.focus, kDe);

  // ZEMRA picks the entry: the tab keeps the focus and nothing opens.
  app_.select_location = {};
  app_.settings->tunnel_options.zemra = {true, true};
  press(location_page_ids::entry_tab);
  EXPECT_EQ(app_.select_location.side, LocationSide::Entry);
  EXPECT_EQ(app_.focus, location_page_ids::entry_tab);
  EXPECT_TRUE(app_.select_location.entry.expanded_countries.empty());
  // Direct only: the tree is shown again.
  app_.settings->tunnel_options.zemra = {true, false};
  press(location_page_ids::entry_tab);
  EXPECT_EQ(app_.focus, 0x1201u);
}

TEST_F(LocationActionsTest, RevealOpensThePathUnlessTheRowCannotShow) {
  // An unknown relay opens nothing and shows only under an open city.
  app_.settings = settings_with(Location::only(relay("se", "got", "se-got-wg-999")));
  EXPECT_FALSE(reveal_selection(app_, LocationSide::Exit));
  EXPECT_TRUE(app_.select_location.exit.expanded_countries.empty());
  EXPECT_EQ(app_.focus, kSwitchLocation);

  // A known relay opens its country and city.
  app_.settings = settings_with(Location::only(relay("se", "got", "se-got-wg-001")));
  EXPECT_TRUE(reveal_selection(app_, LocationSide::Exit));
  EXPECT_TRUE(app_.select_location.is_city_expanded("se", "got"));
  EXPECT_EQ(app_.focus, 0x1301u);  // after se-got-wg-002
  EXPECT_TRUE(app_.select_location.exit.scroll_to_focus);

  // Hidden by the filter: false, focus kept, the opened country stays open.
  app_.select_location = {};
  app_.focus = kSwitchLocation;
  app_.select_location.filter = "usa";
  app_.settings = settings_with(Location::only(city("se", "sto")));
  EXPECT_FALSE(reveal_selection(app_, LocationSide::Exit));
  EXPECT_EQ(app_.focus, kSwitchLocation);
  EXPECT_TRUE(app_.select_location.is_country_expanded("se"));
  EXPECT_FALSE(app_.select_location.exit.scroll_to_focus);

  // A city is matched on both codes, so us/got does not stand for se/got.
  app_.select_location = {};
  app_.settings = settings_with(Location::only(city("us", "got")));
  app_.select_location.expand_country("se");
  EXPECT_TRUE(reveal_selection(app_, LocationSide::Exit));
  EXPECT_EQ(app_.focus, 0x1202u);  // got(0), sto(1) of se, then us: got(2)

  // Keys without a row: nothing changes.
  for (const auto& settings :
       {std::optional<types::Settings>{}, std::optional{app::testing::custom_tunnel_settings()},
        std::optional{settings_with(Location::any())}}) {
    app_.select_location = {};
    app_.focus = kSwitchLocation;
    app_.settings = settings;
    EXPECT_FALSE(reveal_selection(app_, LocationSide::Exit));
    EXPECT_EQ(app_.select_location, SelectLocationState{});
    EXPECT_EQ(app_.focus, kSwitchLocation);
  }
}

}  // namespace
}  // namespace orbelin::tui::select_location
