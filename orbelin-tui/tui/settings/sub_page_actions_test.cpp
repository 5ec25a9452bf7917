// The actions of the DNS, Anti-censorship, API access, Split tunneling and Server IP
// overrides pages against the fake daemon: what each sends, how its operation ends, the
// modals and confirmations they open, and that no change is ever built on defaults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>
#include <google/protobuf/util/message_differencer.h>
#include <google/protobuf/wrappers.pb.h>

#include "logging/capture.hpp"
#include "management-interface/types/conversions/access_method.hpp"
#include "management-interface/types/conversions/settings_requests.hpp"
#include "orbelin-tui/app/actions/activate.hpp"
#include "orbelin-tui/app/focus/action_ranges.hpp"
#include "orbelin-tui/app/state/app_test_support.hpp"
#include "orbelin-tui/integration/call_test_support.hpp"
#include "orbelin-tui/tui/settings/settings_actions.hpp"
#include "orbelin-tui/tui/settings/settings_test_support.hpp"
#include "orbelin-tui/tui/settings/sub_page_actions.hpp"
#include "platform/tui/snapshot.hpp"
#include "testing/fake-daemon/demo_scenario.hpp"

namespace orbelin::tui::settings {
namespace {

using app::ActionId;
using app::OperationId;
using app::OperationStatus;
using app::PendingKind;
using app::PendingRecord;
using google::protobuf::util::MessageDifferencer;
using M = integration::testing::FakeMethod;
using testing::held;
using types::SelectedObfuscation;
namespace mi = orbelin_daemon::management_interface;

// The text between the operation's label and the error in each failure notification; failure_text
// and expect_failed_under both match against it.
constexpr std::string_view kDetails = ". Check Orbelin daemon/login state and try again. Details: ";

// The failure text posted for `label` with a validation error's text.
std::string failure_text(std::string_view label, std::string_view validation) {
  // For example, the label "remove custom DNS server" and the error text "e" give "Could not
  // remove custom DNS server", then kDetails, then "e".
  return fmt::format("Could not {}{}{}", label, kDetails, validation);
}

// One element of the process list, in the form the fake daemon streams it.
google::protobuf::Int32Value pid_message(std::int32_t pid) {
  google::protobuf::Int32Value value;
  value.set_value(pid);
  return value;
}

class SubPageActionsTest : public integration::testing::DaemonTest {
 protected:
  // The fetch path answers with the demo settings, so cases without held settings fetch the same
  // baseline they are compared against.
  void SetUp() override {
    DaemonTest::SetUp();
    daemon_.set_reply(M::GetSettings, daemon_settings_);
  }

  // Routes through handle_key with the fixture's modal and dialog, as a key press on item `id`
  // would.
  void press(ActionId id) { handle_key(id, app_, rpc(), modal_, dialog_); }

  std::vector<std::string> notifications() { return app::testing::take_notifications(app_); }
  // The operation ended Failed with a daemon error, one notification carries its label's
  // text, and nothing awaits a settings event.
  void expect_failed_under(OperationId operation, std::string_view label,
                           std::string_view detail) {
    const auto* failed = std::get_if<OperationStatus::Failed>(&app_.status.value);
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->id, operation);
    EXPECT_TRUE(failed->message.starts_with("daemon RPC error: ")) << failed->message;
    const std::vector<std::string> posted = notifications();
    ASSERT_EQ(posted.size(), 1U);
    EXPECT_TRUE(posted[0].starts_with(fmt::format("Could not {}{}", label, kDetails)))
        << posted[0];
    EXPECT_NE(posted[0].find(detail), std::string::npos) << posted[0];
    EXPECT_FALSE(app_.pending.active());
  }

  // The App holds `wire`, or no settings; the daemon keeps answering daemon_settings_.
  void hold(std::optional<mi::Settings> wire) {
    // Converting through held makes a wire message that does not convert fail the test. Clearing
    // the requests leaves only the press's own calls to count.
    app_.settings = wire ? std::optional(held(*wire)) : std::nullopt;
    daemon_.clear_requests();
  }

  // The one request of `method`, decoded; a test failure when there is not exactly one.
  template <class Message>
  Message only_request(M method) {
    const std::vector<Message> all = sent<Message>(method);
    EXPECT_EQ(all.size(), 1U);
    // Returning a default message on a miss lets the comparison fail instead of reading from an
    // empty vector.
    return all.empty() ? Message{} : all.front();
  }

  // A Running status plus a pending Settings record is how an operation that has sent its change
  // waits for the daemon's settings event.
  void expect_awaiting(OperationId id) {
    EXPECT_EQ(app_.status, (OperationStatus{OperationStatus::Running{id}}));
    EXPECT_EQ(app_.pending, (PendingRecord{PendingKind::Settings, 0, id}));
    EXPECT_TRUE(notifications().empty());
  }

  // Nothing was sent, the status is the default one, and nothing was posted.
  void expect_untouched() {
    EXPECT_EQ(daemon_.request_count(), 0U);
    EXPECT_EQ(app_.status, OperationStatus{});
    EXPECT_TRUE(notifications().empty());
  }

  // The baseline: both the daemon's reply and, once converted, the source of every expected
  // request.
  mi::Settings daemon_settings_ = orbelin::testing::build_demo_settings();
  app::App app_;
  ModalSlot modal_;
  app::Dialog dialog_;
};

// Each blocker and the custom DNS switch send the whole DNS options with only their own
// part changed, whether the settings were held or had to be fetched first.
TEST_F(SubPageActionsTest, DnsTogglesSendTheWholeOptionsWithOnlyTheirPartChanged) {
  // Each case names the one edit its id should make. The first three demo blockers are on and the
  // last three are off, which is why the expected values differ.
  struct Case {
    ActionId id;
    OperationId operation;
    void (*change)(types::DnsOptions&);
  };
  // clang-format off
  const Case cases[] = {
      {144, OperationId::DnsContentBlockerToggle, [](types::DnsOptions& o) { o.default_options.block_ads = false; }},
      {145, OperationId::DnsContentBlockerToggle, [](types::DnsOptions& o) { o.default_options.block_trackers = false; }},
      {146, OperationId::DnsContentBlockerToggle, [](types::DnsOptions& o) { o.default_options.block_malware = false; }},
      {147, OperationId::DnsContentBlockerToggle, [](types::DnsOptions& o) { o.default_options.block_adult_content = true; }},
      {148, OperationId::DnsContentBlockerToggle, [](types::DnsOptions& o) { o.default_options.block_gambling = true; }},
      {149, OperationId::DnsContentBlockerToggle, [](types::DnsOptions& o) { o.default_options.block_social_media = true; }},
      {150, OperationId::CustomDnsToggle, [](types::DnsOptions& o) { o.state = types::DnsState::Custom; }},
  };
  // clang-format on
  for (const bool settings_held : {true, false}) {
    // Each case runs once with the settings held and once with none; the second run adds exactly
    // one GetSettings.
    for (const Case& c : cases) {
      SCOPED_TRACE(fmt::format("id {}, settings held: {}", c.id, settings_held));
      hold(settings_held ? std::optional(daemon_settings_) : std::nullopt);
      press(c.id);
      // Built from the daemon's settings rather than app_.settings, so the fetched path is held to
      // the same expectation.
      types::DnsOptions expected = held(daemon_settings_).tunnel_options.dns_options;
      c.change(expected);
      EXPECT_TRUE(MessageDifferencer::Equals(only_request<mi::DnsOptions>(M::SetDnsOptions),
                                             management::to_proto(expected)));
      EXPECT_EQ(daemon_.request_count(M::GetSettings), settings_held ? 0U : 1U);
      expect_awaiting(c.operation);
    }
  }
}

TEST_F(SubPageActionsTest, TheCustomDnsSwitchKeepsAnEmptyServerList) {
  mi::Settings custom = daemon_settings_;
  // Wire state 1 is the custom state here: toggling it must send 0 while keeping the emptied
  // server list.
  custom.mutable_tunnel_options()->mutable_dns_options()->set_state(1);
  custom.mutable_tunnel_options()
      ->mutable_dns_options()
      ->mutable_custom_options()
      ->clear_addresses();
  hold(custom);
  press(150);
  const mi::DnsOptions sent_options = only_request<mi::DnsOptions>(M::SetDnsOptions);
  EXPECT_EQ(sent_options.state(), 0);
  // The custom options are still present in the request, only without addresses.
  EXPECT_TRUE(sent_options.has_custom_options());
  EXPECT_EQ(sent_options.custom_options().addresses_size(), 0);
}

TEST_F(SubPageActionsTest, RemovingACustomDnsServer) {
  struct Case {
    const char* name;
    std::vector<std::string> servers;  // none held: the daemon's are fetched
    bool settings_held;
    ActionId id;
    std::optional<std::vector<std::string>> sent;  // none: the out-of-range failure
    std::string out_of_range;
  };
  // clang-format off
  const Case cases[] = {
      {"162 on an empty list", {}, true, 162, std::nullopt, "custom DNS address index 0 is out of range (have 0)"},
      {"163 with two servers", {"9.9.9.9", "2620:fe::fe"}, true, 163, std::vector<std::string>{"9.9.9.9"}, ""},
      {"162 with two servers", {"9.9.9.9", "2620:fe::fe"}, true, 162, std::vector<std::string>{"2620:fe::fe"}, ""},
      {"177 with two servers", {"9.9.9.9", "2620:fe::fe"}, true, 177, std::nullopt, "custom DNS address index 15 is out of range (have 2)"},
      {"163 fetched", {"9.9.9.9", "2620:fe::fe"}, false, 163, std::vector<std::string>{"9.9.9.9"}, ""},
      {"164 fetched", {"9.9.9.9", "2620:fe::fe"}, false, 164, std::nullopt, "custom DNS address index 2 is out of range (have 2)"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mi::Settings settings = daemon_settings_;
    auto* addresses = settings.mutable_tunnel_options()
                          ->mutable_dns_options()
                          ->mutable_custom_options()
                          ->mutable_addresses();
    addresses->Clear();
    for (const std::string& server : c.servers) *addresses->Add() = server;
    // The daemon answers with the same list, so the fetched cases remove from the list a held case
    // would use.
    daemon_.set_reply(M::GetSettings, settings);
    hold(c.settings_held ? std::optional(settings) : std::nullopt);
    // Removal ids count up from 162 for index 0, so 177 asks for index 15 and 164 for index 2,
    // which is past a two-server list.
    press(c.id);
    EXPECT_EQ(daemon_.request_count(M::GetSettings), c.settings_held ? 0U : 1U);
    if (c.sent) {
      const mi::DnsOptions sent_options = only_request<mi::DnsOptions>(M::SetDnsOptions);
      EXPECT_EQ(std::vector<std::string>(sent_options.custom_options().addresses().begin(),
                                         sent_options.custom_options().addresses().end()),
                *c.sent);
      // A demo blocker that is still set shows that the rest of the DNS options travel unchanged.
      EXPECT_TRUE(sent_options.default_options().block_ads());
      expect_awaiting(OperationId::RemoveCustomDnsServer);
    } else {
      EXPECT_EQ(daemon_.request_count(M::SetDnsOptions), 0U);
      // An out-of-range index fails the operation with the validation text and sends no
      // SetDnsOptions.
      EXPECT_EQ(app_.status,
                (OperationStatus{OperationStatus::Failed{"validation error: " + c.out_of_range,
                                                         OperationId::RemoveCustomDnsServer}}));
      EXPECT_EQ(notifications(),
                std::vector<std::string>{failure_text("remove custom DNS server", c.out_of_range)});
    }
  }
  // Restores the demo reply that SetUp installed.
  daemon_.set_reply(M::GetSettings, daemon_settings_);
}

// Without settings held, a failed fetch fails the action with its error: nothing is built
// from defaults and nothing is sent.
TEST_F(SubPageActionsTest, AFailedFetchFailsTheActionAndSendsNothing) {
  struct Case {
    ActionId id;
    OperationId operation;
    std::string_view label;
  };
  const Case cases[] = {{144, OperationId::DnsContentBlockerToggle, "DNS content blocker toggle"},
                        {150, OperationId::CustomDnsToggle, "custom DNS toggle"},
                        {162, OperationId::RemoveCustomDnsServer, "remove custom DNS server"},
                        {154, OperationId::AntiCensorshipMode, "anti-censorship mode"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    hold(std::nullopt);
    // Only the next GetSettings fails, and that fetch is the single request counted.
    daemon_.fail_next(M::GetSettings, grpc::StatusCode::PERMISSION_DENIED, "denied");
    press(c.id);
    EXPECT_EQ(daemon_.request_count(), 1U);
    expect_failed_under(c.operation, c.label, "denied");
    // A failed fetch stores no settings.
    EXPECT_FALSE(app_.settings.has_value());
  }
}

// With settings held, a refused call fails the action's operation and posts its label's
// text; a two-call action stops at the refused call, and nothing awaits a settings event.
TEST_F(SubPageActionsTest, ARefusedCallFailsTheOperationUnderItsLabel) {
  struct Case {
    const char* name;
    ActionId id;
    // `refused` is the call that fails, and `called` lists every call made, in order. For the
    // process removal this includes the successful removal before the refused re-read.
    M refused;
    std::vector<M> called;
    OperationId operation;
    std::string_view label;
  };
  using O = OperationId;
  // clang-format off
  const Case cases[] = {
      {"blocker", 144, M::SetDnsOptions, {M::SetDnsOptions},
       O::DnsContentBlockerToggle, "DNS content blocker toggle"},
      {"custom DNS switch", 150, M::SetDnsOptions, {M::SetDnsOptions},
       O::CustomDnsToggle, "custom DNS toggle"},
      {"server removal", 163, M::SetDnsOptions, {M::SetDnsOptions},
       O::RemoveCustomDnsServer, "remove custom DNS server"},
      {"mode", 152, M::SetObfuscationSettings, {M::SetObfuscationSettings},
       O::AntiCensorshipMode, "anti-censorship mode"},
      {"method toggle", 194, M::UpdateApiAccessMethod, {M::UpdateApiAccessMethod},
       O::ToggleApiAccessMethod, "toggle API access method"},
      {"use, set refused", 210, M::SetApiAccessMethod, {M::SetApiAccessMethod},
       O::SetActiveApiAccessMethod, "set active API access method"},
      {"split tunnelling", 124, M::SetSplitTunnelState, {M::SetSplitTunnelState},
       O::SplitTunnelToggle, "split-tunnel toggle"},
      {"process removal, re-list refused", 258, M::GetSplitTunnelProcesses,
       {M::RemoveSplitTunnelProcess, M::GetSplitTunnelProcesses},
       O::RemoveSplitTunnelProcess, "remove split-tunnel PID"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hold(daemon_settings_);
    // These are the values the pages show, set so the test can check that they survive the
    // refusal.
    app_.current_api_access_method = app_.settings->api_access_methods.orbelin_bridges.id;
    app_.split_tunnel_pids = std::vector<std::int32_t>{4242, 17};
    daemon_.fail_next(c.refused, grpc::StatusCode::PERMISSION_DENIED, "refused");
    press(c.id);
    EXPECT_EQ(methods_called(), c.called);
    expect_failed_under(c.operation, c.label, "refused");
    // What the pages show stays as it was.
    EXPECT_EQ(app_.current_api_access_method,
              app_.settings->api_access_methods.orbelin_bridges.id);
    EXPECT_EQ(app_.split_tunnel_pids, (std::vector<std::int32_t>{4242, 17}));
  }
}

TEST_F(SubPageActionsTest, AddAndEditOpenTheCustomDnsModal) {
  struct Case {
    const char* name;
    bool settings_held;
    ActionId id;
    Modal::CustomDns opened;
  };
  // clang-format off
  const Case cases[] = {
      {"add", true, 151, {}},
      {"add without settings", false, 151, {}},
      {"edit the first", true, 178, {.edit_index = 0, .input = "9.9.9.9", .focus = DialogFocus::Input}},
      {"edit the second, IPv6", true, 179, {.edit_index = 1, .input = "2620:fe::fe", .focus = DialogFocus::Input}},
      {"edit past the list", true, 180, {.edit_index = 2, .input = "", .focus = DialogFocus::Input}},
      {"edit without settings", false, 178, {.edit_index = 0, .input = "", .focus = DialogFocus::Input}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hold(c.settings_held ? std::optional(daemon_settings_) : std::nullopt);
    // An open modal is replaced by the one the press opens.
    modal_ = Modal{Modal::Voucher{.input = "123", .focus = DialogFocus::Cancel}};
    press(c.id);
    EXPECT_EQ(modal_, (ModalSlot{Modal{c.opened}}));
    expect_untouched();
  }
}

// The mode sent is the select id's, not the id's offset, with every port as held.
TEST_F(SubPageActionsTest, SelectingAModeSendsItWithThePortsAsHeld) {
  struct Case {
    ActionId id;
    int mode;  // on the wire
  };
  // The wire modes do not follow the id order, so a mapping by offset from the first id would fail
  // here.
  const Case cases[] = {{152, 1}, {153, 0}, {154, 3}, {155, 4}, {156, 2}, {157, 5}, {158, 6}};
  for (const bool settings_held : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(fmt::format("id {}, settings held: {}", c.id, settings_held));
      // The demo daemon's mode is auto: 153 selects the active mode again, like any other.
      hold(settings_held ? std::optional(daemon_settings_) : std::nullopt);
      app_.daemon_has_lwo = false;
      press(c.id);
      mi::ObfuscationSettings expected =
          management::to_proto(held(daemon_settings_).obfuscation_settings);
      expected.set_selected_obfuscation(c.mode);
      EXPECT_TRUE(MessageDifferencer::Equals(
          only_request<mi::ObfuscationSettings>(M::SetObfuscationSettings), expected));
      expect_awaiting(OperationId::AntiCensorshipMode);
    }
  }
}

TEST_F(SubPageActionsTest, ThePortEditOpensOnlyForAModeWithAPort) {
  struct Case {
    std::optional<SelectedObfuscation> active;  // none: no settings
    bool opens;
  };
  const Case cases[] = {{std::nullopt, false},
                        {SelectedObfuscation::Auto, false},
                        {SelectedObfuscation::Off, false},
                        {SelectedObfuscation::Quic, false},
                        {SelectedObfuscation::Udp2Tcp, true},
                        {SelectedObfuscation::Shadowsocks, true},
                        {SelectedObfuscation::WireguardPort, true},
                        {SelectedObfuscation::Lwo, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.active ? types::display(*c.active) : "no settings");
    hold(c.active ? std::optional(daemon_settings_) : std::nullopt);
    if (c.active) app_.settings->obfuscation_settings.selected_obfuscation = *c.active;
    // Cleared first, so a modal left over from an earlier case cannot pass as opened.
    modal_.reset();
    // 159 is the port edit, pressed with each active mode; only the four modes with a port open
    // the modal.
    press(159);
    if (c.opens) {
      EXPECT_EQ(modal_, (ModalSlot{Modal{Modal::Port{
                            .input = "", .focus = DialogFocus::Input, .mode = *c.active}}}));
    } else {
      EXPECT_FALSE(modal_.has_value());
    }
    expect_untouched();
  }
}

TEST_F(SubPageActionsTest, UsingAnAccessMethodSetsItThenFetchesTheActiveOne) {
  const types::Settings settings = held(daemon_settings_);
  const types::ApiAccessMethodSettings& methods = settings.api_access_methods;
  struct Case {
    const char* name;
    ActionId id;
    types::AccessMethodId chosen;
  };
  const Case cases[] = {{"210 the direct method", 210, methods.direct.id},
                        {"211 the bridges", 211, methods.orbelin_bridges.id},
                        {"213 the first custom method", 213, methods.custom[0].id}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hold(daemon_settings_);
    // The reply names custom[1], which no case chooses, to show that the stored method comes from
    // the read-back.
    const mi::AccessMethodSetting reply = management::to_proto(methods.custom[1]);
    daemon_.set_reply(M::GetCurrentApiAccessMethod, reply);
    press(c.id);
    EXPECT_EQ(methods_called(),
              (std::vector<M>{M::SetApiAccessMethod, M::GetCurrentApiAccessMethod}));
    // The set request carries the chosen method's id in its display form.
    EXPECT_EQ(only_request<mi::Uuid>(M::SetApiAccessMethod).value(), types::display(c.chosen));
    // What the daemon reports active is stored, whatever was asked for.
    EXPECT_EQ(app_.current_api_access_method, methods.custom[1].id);
    EXPECT_EQ(app_.status,
              (OperationStatus{OperationStatus::Succeeded{OperationId::SetActiveApiAccessMethod}}));
    EXPECT_TRUE(notifications().empty());
  }
}

TEST_F(SubPageActionsTest, AccessMethodsPastTheListOrWithoutSettingsDoNothing) {
  mi::Settings no_custom = daemon_settings_;
  no_custom.mutable_api_access_methods()->clear_custom();
  // With the custom methods cleared, each id points past the list. Pressing id - 3 with no
  // settings held also finds no method at any position.
  for (const ActionId id : {213U, 197U, 225U, 209U}) {
    SCOPED_TRACE(id);
    hold(no_custom);
    press(id);
    expect_untouched();
    hold(std::nullopt);
    press(id - 3);
    expect_untouched();
  }
}

TEST_F(SubPageActionsTest, AFailedUseIsNotifiedAndKeepsTheActiveMethod) {
  hold(daemon_settings_);
  app_.current_api_access_method = app_.settings->api_access_methods.direct.id;
  // The set succeeds, but the read-back fails.
  daemon_.fail_next(M::GetCurrentApiAccessMethod, grpc::StatusCode::INTERNAL, "lost");
  press(211);
  // The active method stays as it was, because the failed read-back stored nothing.
  EXPECT_EQ(app_.current_api_access_method, app_.settings->api_access_methods.direct.id);
  const auto* failed = std::get_if<OperationStatus::Failed>(&app_.status.value);
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->id, OperationId::SetActiveApiAccessMethod);
  const std::vector<std::string> posted = notifications();
  ASSERT_EQ(posted.size(), 1U);
  EXPECT_TRUE(
      posted[0].starts_with(fmt::format("Could not set active API access method{}", kDetails)));
}

TEST_F(SubPageActionsTest, TogglingAnAccessMethodSendsItWithOnlyItsFlagSwitched) {
  hold(daemon_settings_);
  // 194 is the first position, the direct method, which is enabled in the demo, so the request
  // carries it disabled.
  press(194);
  types::AccessMethodSetting direct = app_.settings->api_access_methods.direct;
  ASSERT_TRUE(direct.enabled);
  direct.enabled = false;
  EXPECT_TRUE(
      MessageDifferencer::Equals(only_request<mi::AccessMethodSetting>(M::UpdateApiAccessMethod),
                                 management::to_proto(direct)));
  expect_awaiting(OperationId::ToggleApiAccessMethod);

  // The fourth method is the first custom one, disabled.
  hold(daemon_settings_);
  // 197 is the fourth position, the first custom method; it is disabled, so the request enables
  // it.
  press(197);
  types::AccessMethodSetting office = app_.settings->api_access_methods.custom[0];
  office.enabled = true;
  EXPECT_TRUE(
      MessageDifferencer::Equals(only_request<mi::AccessMethodSetting>(M::UpdateApiAccessMethod),
                                 management::to_proto(office)));
}

TEST_F(SubPageActionsTest, AnAccessMethodTheSettingsDoNotHoldIsNotFound) {
  hold(daemon_settings_);
  // An id that no held method has; the notification shows it in its display form.
  types::AccessMethodId unknown;
  unknown.uuid.bytes[0] = 0xab;
  // Called directly, because no list position can name a method the settings do not hold.
  detail::toggle_access_method(unknown, app_, rpc());
  // A method that is not found sends nothing and leaves the status untouched; only the
  // notification reports it.
  EXPECT_EQ(daemon_.request_count(), 0U);
  EXPECT_EQ(app_.status, OperationStatus{});
  EXPECT_EQ(notifications(),
            std::vector<std::string>{
                failure_text("toggle API access method",
                             "api access method not found: ab000000-0000-0000-0000-000000000000")});
}

// The API access page opened while the daemon is gone keeps its "*" marker and only logs.
TEST_F(SubPageActionsTest, PageRefreshesWithTheDaemonDownOnlyLog) {
  hold(daemon_settings_);
  app_.current_api_access_method = app_.settings->api_access_methods.orbelin_bridges.id;
  app_.split_tunnel_pids = std::vector<std::int32_t>{17};
  // With the daemon stopped, every call fails. Warnings are captured to check what is logged.
  daemon_.stop();
  logging::testing::ScopedCapture capture(logging::Level::Warn);

  // The refresh triggered by 68 reads the active method; its failure keeps the held marker.
  press(68);
  EXPECT_EQ(app_.current_api_access_method, app_.settings->api_access_methods.orbelin_bridges.id);
  const auto* failed = std::get_if<OperationStatus::Failed>(&app_.status.value);
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->id, OperationId::FetchCurrentApiAccessMethod);
  // Drawn headless at 46 by 28 to check that the "*" marker still sits on the held active method.
  const testing::DrawnPage page = testing::draw_current_page(app_, {0, 0, 46, 28});
  EXPECT_NE(toolkit::rows_text(page.buffer).find("* Orbelin Bridges"), std::string::npos);

  // The refresh triggered by 67 reads the process list; its failure keeps the held list.
  press(67);
  EXPECT_EQ(app_.split_tunnel_pids, std::vector<std::int32_t>{17});
  failed = std::get_if<OperationStatus::Failed>(&app_.status.value);
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->id, OperationId::FetchSplitTunnelProcesses);

  // Page refreshes only log: no notification, no dialog, and one warning per refresh.
  EXPECT_TRUE(notifications().empty());
  EXPECT_FALSE(dialog_.is_open());
  const std::vector<logging::Event> events = capture.events();
  ASSERT_EQ(events.size(), 2U);
  EXPECT_TRUE(events[0].message.starts_with(
      "Failed to fetch current API access method: daemon RPC error: "));
  EXPECT_TRUE(
      events[1].message.starts_with("Failed to fetch split-tunnel PID list: daemon RPC error: "));
}

TEST_F(SubPageActionsTest, RemovingAProcessSendsItsIdThenReadsTheListAgain) {
  app_.switch_tab(app::kSettingsTab);
  app_.push_page(app::Page::SplitTunneling);
  app_.split_tunnel_pids = std::vector<std::int32_t>{4242, 17};
  // The re-read returns a single process, 17, and then ends with OK.
  daemon_.set_stream_script(M::GetSplitTunnelProcesses,
                            {{pid_message(17).SerializeAsString()}, grpc::Status::OK});
  press(258);
  EXPECT_EQ(methods_called(),
            (std::vector<M>{M::RemoveSplitTunnelProcess, M::GetSplitTunnelProcesses}));
  // The removal names the PID at row 0, 4242, taken before the list is replaced.
  EXPECT_EQ(only_request<google::protobuf::Int32Value>(M::RemoveSplitTunnelProcess).value(), 4242);
  EXPECT_EQ(app_.split_tunnel_pids, std::vector<std::int32_t>{17});
  EXPECT_EQ(app_.status,
            (OperationStatus{OperationStatus::Succeeded{OperationId::RemoveSplitTunnelProcess}}));
  EXPECT_TRUE(notifications().empty());
  const testing::DrawnPage page = testing::draw_current_page(app_, {0, 0, 46, 28});
  const std::string rows = toolkit::rows_text(page.buffer);
  EXPECT_EQ(rows.find("4242"), std::string::npos);
  // The redrawn page lists the process from the re-read and not the removed one.
  EXPECT_NE(rows.find("    17 "), std::string::npos);

  // A row that is gone, or a list never fetched, does nothing.
  daemon_.clear_requests();
  // 259 is row 1, which is gone now that one process remains. After that the list is dropped
  // entirely, and row 0 does nothing either.
  press(259);
  app_.split_tunnel_pids.reset();
  press(258);
  EXPECT_EQ(daemon_.request_count(), 0U);
}

TEST_F(SubPageActionsTest, AFailedProcessRemovalIsNotifiedAndNothingIsReadAgain) {
  app_.split_tunnel_pids = std::vector<std::int32_t>{4242};
  daemon_.fail_next(M::RemoveSplitTunnelProcess, grpc::StatusCode::NOT_FOUND, "gone");
  press(258);
  // A failed removal ends the operation without the re-read and keeps the held list.
  EXPECT_EQ(methods_called(), std::vector<M>{M::RemoveSplitTunnelProcess});
  EXPECT_EQ(app_.split_tunnel_pids, std::vector<std::int32_t>{4242});
  const std::vector<std::string> posted = notifications();
  ASSERT_EQ(posted.size(), 1U);
  EXPECT_TRUE(posted[0].starts_with(fmt::format("Could not remove split-tunnel PID{}", kDetails)))
      << posted[0];
}

TEST_F(SubPageActionsTest, AddButtonsOpenTheirModals) {
  hold(daemon_settings_);
  // 126 and 160 open the Add PID modal and the relay override modal; the relay override modal
  // starts with focus on the hostname field.
  press(126);
  EXPECT_EQ(modal_, (ModalSlot{Modal{Modal::SplitTunnelPid{}}}));
  press(160);
  EXPECT_EQ(modal_, (ModalSlot{Modal{RelayOverrideModal{}}}));
  EXPECT_EQ(std::get<RelayOverrideModal>(modal_->value).focus, RelayOverrideFocus::Hostname);
  expect_untouched();
}

// Both confirmations hold only their data until confirmed; Cancel sends nothing, Confirm
// sends what the confirmation names.
TEST_F(SubPageActionsTest, OverrideConfirmationsSendOnlyOnceConfirmed) {
  mi::Settings settings = daemon_settings_;
  // A second override, so that 291 removes it by its row and the request can be checked against
  // its hostname.
  mi::RelayOverride& second = *settings.add_relay_overrides();
  second.set_hostname("Se-Got-WG-001");
  second.set_ipv6_addr_in("2001:db8::1");
  struct Case {
    const char* name;
    ActionId id;
    std::string title;
    std::string body;
    M sends;
  };
  const Case cases[] = {
      {"clear all", 161, "Clear all server IP overrides",
       "Wipe every per-relay IPv4/IPv6 override? The daemon will fall back to the "
       "upstream-published addresses "
       "for every relay.",
       M::ClearAllRelayOverrides},
      {"remove the second", 291, "Remove server IP override",
       "Remove the IPv4/IPv6 in-address override for `Se-Got-WG-001`? The daemon will fall back to "
       "the "
       "upstream-published address.",
       M::SetRelayOverride},
  };
  // No extra routes are given; activate handles the dialog answers itself.
  const ActionRoutes no_routes{};
  for (const Case& c : cases) {
    for (const ActionId answer : {app::dialog_cancel_id, app::dialog_confirm_id}) {
      SCOPED_TRACE(fmt::format("{}, answered {}", c.name, answer));
      hold(settings);
      // Focus sits on the pressed item so the dialog saves it and gives it back on either answer.
      app_.focus = c.id;
      press(c.id);
      const auto* confirm = std::get_if<app::Dialog::Confirm>(&dialog_.value);
      ASSERT_NE(confirm, nullptr);
      EXPECT_EQ(confirm->saved_focus, c.id);
      EXPECT_EQ(confirm->title, c.title);
      EXPECT_EQ(confirm->body, c.body);
      // Opening the confirmation sends nothing.
      EXPECT_EQ(daemon_.request_count(), 0U);

      app_.focus = answer;
      activate(answer, app_, rpc(), modal_, dialog_, no_routes);
      EXPECT_FALSE(dialog_.is_open());
      EXPECT_EQ(app_.focus, c.id);
      if (answer == app::dialog_cancel_id) {
        EXPECT_EQ(daemon_.request_count(), 0U);
        continue;
      }
      EXPECT_EQ(methods_called(), std::vector<M>{c.sends});
      if (c.sends == M::SetRelayOverride) {
        // A removal is a SetRelayOverride with the hostname and neither address.
        const mi::RelayOverride removal = only_request<mi::RelayOverride>(M::SetRelayOverride);
        EXPECT_EQ(removal.hostname(), "Se-Got-WG-001");
        EXPECT_FALSE(removal.has_ipv4_addr_in());
        EXPECT_FALSE(removal.has_ipv6_addr_in());
        expect_awaiting(OperationId::SetRelayOverride);
      } else {
        expect_awaiting(OperationId::ClearAllRelayOverrides);
      }
    }
  }
}

TEST_F(SubPageActionsTest, ClearAllAsksEvenWithNoOverridesButARemovalNeedsItsRow) {
  mi::Settings none = daemon_settings_;
  none.clear_relay_overrides();
  hold(none);
  // Clear all opens its confirmation even when no overrides are held.
  press(161);
  EXPECT_TRUE(std::holds_alternative<app::Dialog::Confirm>(dialog_.value));
  dialog_.value = app::Dialog::None{};
  // 290, the first row's removal, finds no row and opens nothing, and the same holds with no
  // settings held.
  press(290);
  EXPECT_FALSE(dialog_.is_open());
  hold(std::nullopt);
  press(290);
  EXPECT_FALSE(dialog_.is_open());
  expect_untouched();
}

}  // namespace
}  // namespace orbelin::tui::settings
