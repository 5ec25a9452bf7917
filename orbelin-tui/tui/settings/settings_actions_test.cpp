// The settings actions against the fake daemon: what each id sends, how its operation
// ends, what it posts, and that the held settings change only with the daemon's event.
#include "orbelin-tui/tui/settings/settings_actions.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>
#include <google/protobuf/wrappers.pb.h>

#include "logging/capture.hpp"
#include "management-interface/types/conversions/relay_constraints.hpp"
#include "management-interface/types/conversions/settings.hpp"
#include "orbelin-tui/app/run_loop/daemon_updates.hpp"
#include "orbelin-tui/app/state/app_test_support.hpp"
#include "orbelin-tui/integration/call_test_support.hpp"
#include "orbelin-tui/tui/settings/settings_test_support.hpp"
#include "orbelin-tui/tui/settings/settings_texts.hpp"
#include "orbelin-tui/tui/status_page/status_test_support.hpp"
#include "platform/tui/snapshot.hpp"
#include "testing/fake-daemon/demo_scenario.hpp"

namespace orbelin::tui::settings {
namespace {

using app::ActionId;
using app::OperationId;
using app::OperationStatus;
using app::Page;
using app::PendingKind;
using app::PendingRecord;
using M = integration::testing::FakeMethod;
namespace mi = orbelin_daemon::management_interface;
namespace states = status::testing;
using testing::held;

// The daemon's settings with everything the toggles read on or off: LAN sharing,
// auto-connect, IPv6, quantum resistance, ZEMRA with "Direct only", multihop and split
// tunnelling.
mi::Settings wire_settings(bool on) {
  // Starts from the demo settings, so every field is a plausible value and only the flags the
  // toggles read vary.
  mi::Settings s = orbelin::testing::build_demo_settings();
  s.set_allow_lan(on);
  s.set_auto_connect(on);
  s.mutable_tunnel_options()->set_enable_ipv6(on);
  // Quantum resistance is 0 for On and 1 for Off on the wire, so `on` writes 0.
  s.mutable_tunnel_options()->mutable_quantum_resistant()->set_state(on ? 0 : 1);
  s.mutable_tunnel_options()->mutable_zemra()->set_enabled(on);
  s.mutable_tunnel_options()->mutable_zemra()->set_direct_only(on);
  s.mutable_relay_settings()->mutable_normal()->mutable_wireguard_constraints()->set_use_multihop(
      on);
  s.mutable_split_tunnel()->set_enable_exclusions(on);
  return s;
}

// wire_settings(true) with a custom tunnel endpoint in place of the relay constraints.
mi::Settings custom_endpoint_settings() {
  // Keeps every flag on, so only the relay settings differ from the "all on" variant.
  mi::Settings s = wire_settings(true);
  *s.mutable_relay_settings() = orbelin::testing::custom_endpoint_relay_settings();
  return s;
}

// How each request reads in the tables below.
std::string flag(const std::string& bytes) {
  // Decodes a BoolValue request body as "true" or "false". Any body that fails to parse reads as
  // "undecodable".
  google::protobuf::BoolValue value;
  return value.ParseFromString(bytes) ? fmt::format("{}", value.value()) : "undecodable";
}
std::string quantum(const std::string& bytes) {
  mi::QuantumResistantState state;
  // Prints the raw enum number, so On reads "state 0".
  return state.ParseFromString(bytes) ? fmt::format("state {}", state.state()) : "undecodable";
}
std::string multihop(const std::string& bytes) {
  mi::RelaySettings settings;
  if (!settings.ParseFromString(bytes)) return "undecodable";
  // Only the multihop flag of the normal WireGuard constraints is read.
  return fmt::format("multihop {}", settings.normal().wireguard_constraints().use_multihop());
}
std::string ip_version(const std::string& bytes) {
  mi::RelaySettings settings;
  if (!settings.ParseFromString(bytes)) return "undecodable";
  // Converts through the management conversions so the IP version reads as the app's type. A
  // failed conversion or non-normal relay settings read "not normal".
  auto converted = management::try_from_proto(std::move(settings));
  if (!converted || !converted->as_normal()) return "not normal";
  const auto* version = converted->as_normal()->wireguard_constraints.ip_version.get();
  // A null constraint pointer reads "any"; otherwise the version's display text, "IPv4" or "IPv6"
  // in the table.
  return version ? std::string(tunnel::display(*version)) : "any";
}

class SettingsActionsTest : public integration::testing::DaemonTest {
 protected:
  // Every action goes through handle_key with the fixture's own modal slot and dialog, which some
  // tests inspect afterwards.
  void press(ActionId id) { handle_key(id, app_, rpc(), modal_, dialog_); }

  std::vector<std::string> notifications() { return app::testing::take_notifications(app_); }

  // The App holds `wire` (none: no settings) and the daemon answers GetSettings with
  // `daemon`, as it would after its last event.
  void hold(std::optional<mi::Settings> wire, const mi::Settings& daemon) {
    // held converts the wire settings into the App's type.
    app_.settings = wire ? std::optional(held(*wire)) : std::nullopt;
    daemon_.set_reply(M::GetSettings, daemon);
    // Clearing last means each case sees only the requests its own press makes.
    daemon_.clear_requests();
  }

  app::App app_;
  ModalSlot modal_;
  app::Dialog dialog_;
};

// One row per action: what the daemon records and how the operation ends for each of the
// settings the App may hold. A setting changes only with the daemon's event, so the held
// settings stay as they were and a confirmed operation stays Running.
TEST_F(SettingsActionsTest, EachActionSendsTheOtherValueOfTheHeldSetting) {
  // Awaiting stays Running until a settings event. AtOnce is Succeeded on return. Failed is
  // refused by the client for a custom endpoint, with no request.
  enum class Ends { Awaiting, AtOnce, Failed };
  struct Expect {
    const char* sent;  // "nothing" when no request was made
    Ends ends;
  };
  struct Case {
    ActionId id;
    M method;
    std::string (*read)(const std::string&);
    OperationId operation;
    // The expected outcome for each held-settings variant, picked by the member pointer in
    // variants.
    Expect none, on, off, custom_endpoint;
  };
  constexpr Ends awaiting = Ends::Awaiting;
  // clang-format off
  const Case cases[] = {
      {112, M::SetAllowLan, flag, OperationId::LanToggle,
       {"true", awaiting}, {"false", awaiting}, {"true", awaiting}, {"false", awaiting}},
      {123, M::SetAutoConnect, flag, OperationId::AutoConnectToggle,
       {"true", awaiting}, {"false", awaiting}, {"true", awaiting}, {"false", awaiting}},
      {115, M::SetEnableIpv6, flag, OperationId::Ipv6Toggle,
       {"true", awaiting}, {"false", awaiting}, {"true", awaiting}, {"false", awaiting}},
      // On is 0 on the wire, Off 1.
      {119, M::SetQuantumResistantTunnel, quantum, OperationId::QuantumResistantToggle,
       {"state 0", awaiting}, {"state 1", awaiting}, {"state 0", awaiting}, {"state 1", awaiting}},
      {96, M::SetEnableZemra, flag, OperationId::ZemraToggle,
       {"true", awaiting}, {"false", awaiting}, {"true", awaiting}, {"false", awaiting}},
      // The value sent is the "Direct only" the page does not show.
      {97, M::SetZemraDirectOnly, flag, OperationId::ZemraDirectOnlyToggle,
       {"true", awaiting}, {"false", awaiting}, {"true", awaiting}, {"false", awaiting}},
      {80, M::SetRelaySettings, multihop, OperationId::MultihopToggle,
       {"multihop true", awaiting}, {"multihop false", awaiting}, {"multihop true", awaiting},
       {"nothing", Ends::Failed}},
      {132, M::SetRelaySettings, ip_version, OperationId::DeviceIpVersion,
       {"any", awaiting}, {"any", awaiting}, {"any", awaiting}, {"nothing", Ends::Failed}},
      {133, M::SetRelaySettings, ip_version, OperationId::DeviceIpVersion,
       {"IPv4", awaiting}, {"IPv4", awaiting}, {"IPv4", awaiting}, {"nothing", Ends::Failed}},
      {134, M::SetRelaySettings, ip_version, OperationId::DeviceIpVersion,
       {"IPv6", awaiting}, {"IPv6", awaiting}, {"IPv6", awaiting}, {"nothing", Ends::Failed}},
      // Split tunnelling shows the daemon's flag and asks for the other; it ends at once.
      {124, M::SetSplitTunnelState, flag, OperationId::SplitTunnelToggle,
       {"true", Ends::AtOnce}, {"false", Ends::AtOnce}, {"true", Ends::AtOnce}, {"false", Ends::AtOnce}},
  };
  // clang-format on
  // clang-format off
  const struct {
    const char* name;
    std::optional<mi::Settings> held;
    mi::Settings daemon;
    // Member pointer choosing which Expect column of a Case applies to this variant.
    Expect Case::*expect;
  } variants[] = {
      {"no settings", std::nullopt, wire_settings(false), &Case::none},
      {"all on", wire_settings(true), wire_settings(true), &Case::on},
      {"all off", wire_settings(false), wire_settings(false), &Case::off},
      {"custom endpoint", custom_endpoint_settings(), custom_endpoint_settings(), &Case::custom_endpoint},
  };
  // clang-format on
  for (const Case& c : cases) {
    for (const auto& variant : variants) {
      SCOPED_TRACE(fmt::format("id {} with {}", c.id, variant.name));
      // In the "no settings" variant the App holds nothing, while the daemon still answers
      // GetSettings with everything off.
      hold(variant.held, variant.daemon);
      // Copied to check that the press leaves the held settings alone.
      const std::optional<types::Settings> before = app_.settings;
      press(c.id);
      const Expect& expect = c.*variant.expect;
      const std::vector<std::string> requests = daemon_.requests(c.method);
      // Only the last request of the method is read. Multihop and the IP version rows share
      // SetRelaySettings; clear_requests in hold keeps them apart.
      EXPECT_EQ(requests.empty() ? "nothing" : c.read(requests.back()), expect.sent);
      EXPECT_EQ(app_.settings, before);
      switch (expect.ends) {
        case Ends::Awaiting:
          EXPECT_EQ(app_.status, (OperationStatus{OperationStatus::Running{c.operation}}));
          // An awaited operation leaves a pending record of kind Settings for that operation until
          // the daemon's event.
          EXPECT_EQ(app_.pending, (PendingRecord{PendingKind::Settings, 0, c.operation}));
          EXPECT_TRUE(notifications().empty());
          break;
        // Split tunnelling succeeds as soon as its call returns, and nothing stays pending.
        case Ends::AtOnce:
          EXPECT_EQ(app_.status, (OperationStatus{OperationStatus::Succeeded{c.operation}}));
          EXPECT_FALSE(app_.pending.active());
          EXPECT_TRUE(notifications().empty());
          break;
        case Ends::Failed: {
          // With a custom tunnel endpoint the client refuses relay-constraint changes before
          // sending. The status therefore carries a validation error rather than a daemon error.
          const std::string text =
              "cannot change relay constraint while a custom tunnel endpoint is configured";
          EXPECT_EQ(
              app_.status,
              (OperationStatus{OperationStatus::Failed{"validation error: " + text, c.operation}}));
          // The notification wraps the error in the operation's failure label, e.g. "Could not LAN
          // toggle. …" for LanToggle.
          EXPECT_EQ(notifications(),
                    std::vector<std::string>{fmt::format(
                        "Could not {}. Check Orbelin daemon/login state and try again. Details: {}",
                        *app::failure_label(c.operation), text)});
          break;
        }
      }
    }
  }
}

TEST_F(SettingsActionsTest, ADaemonFailureIsFailedWithTheOperationsLabel) {
  hold(wire_settings(false), wire_settings(false));
  // The injected PERMISSION_DENIED should become a "daemon RPC error: …" status and exactly one
  // notification that includes the daemon's message.
  daemon_.fail_next(M::SetAllowLan, grpc::StatusCode::PERMISSION_DENIED, "not allowed");
  press(112);
  const auto* failed = std::get_if<OperationStatus::Failed>(&app_.status.value);
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->id, OperationId::LanToggle);
  EXPECT_TRUE(failed->message.starts_with("daemon RPC error: ")) << failed->message;
  const std::vector<std::string> posted = notifications();
  ASSERT_EQ(posted.size(), 1U);
  EXPECT_TRUE(posted[0].starts_with(
      "Could not LAN toggle. Check Orbelin daemon/login state and try again. Details: "))
      << posted[0];
  EXPECT_NE(posted[0].find("not allowed"), std::string::npos) << posted[0];
  // A failed call leaves nothing pending.
  EXPECT_FALSE(app_.pending.active());
}

// The row shows the daemon's value: ticked only once its settings event arrived.
TEST_F(SettingsActionsTest, TheToggleChangesOnScreenOnlyWithTheSettingsEvent) {
  hold(wire_settings(false), wire_settings(false));
  app_.switch_tab(app::kSettingsTab);
  app_.push_page(Page::Vpn);
  app_.focus = 112;
  const auto lan_row = [this] {
    const testing::DrawnPage page = testing::draw_current_page(app_, {0, 0, 46, 28});
    std::string row;
    // Reads the 46 cells of row 1, the LAN sharing row. Its last three cells are the check box.
    for (std::uint16_t x = 0; x < 46; ++x) row += page.buffer.at(x, 1).symbol();
    return row;
  };
  press(112);
  // Still unticked after the press: the request went out, but the held settings are unchanged.
  EXPECT_TRUE(lan_row().ends_with("[ ]"));

  mi::Settings changed = wire_settings(false);
  changed.set_allow_lan(true);
  // The event with allow_lan on completes the pending LanToggle, which becomes Succeeded, and the
  // box is then ticked.
  app::apply_daemon_update(app_, held(changed), {});
  EXPECT_EQ(app_.status, (OperationStatus{OperationStatus::Succeeded{OperationId::LanToggle}}));
  EXPECT_TRUE(lan_row().ends_with("[x]"));
}

TEST_F(SettingsActionsTest, LockdownModeAsksBeforeAnythingIsSent) {
  hold(wire_settings(false), wire_settings(false));
  app_.focus = 117;
  press(117);
  // The confirmation keeps the pressed id 117 together with its title, warning and the lockdown
  // action to run on confirmation.
  const app::Dialog::Confirm expected{
      117, "Confirm lockdown mode update",
      "Attention: enabling this will always require a Orbelin VPN connection in order to reach "
      "the internet. The app's built-in kill switch is always on. This setting will additionally "
      "block the internet if clicking Disconnect or Quit.",
      app::ConfirmAction{app::ConfirmAction::ToggleLockdownMode{}}};
  EXPECT_EQ(dialog_.value, app::Dialog{expected}.value);
  // Nothing is sent and the status stays default until the user confirms.
  EXPECT_EQ(daemon_.request_count(), 0U);
  EXPECT_EQ(app_.status, OperationStatus{});
}

TEST_F(SettingsActionsTest, InfoButtonsPostTheirHelpAndChangeNothingElse) {
  hold(wire_settings(false), wire_settings(false));
  // Each info id posts exactly its info_text, one notification per press.
  for (const ActionId id : {116U, 129U, 127U, 128U, 130U, 131U, 120U}) {
    SCOPED_TRACE(id);
    press(id);
    EXPECT_EQ(notifications(), std::vector<std::string>{std::string(*info_text(id))});
  }
  // Two of the buttons share one help text.
  EXPECT_EQ(info_text(116), info_text(129));
  EXPECT_TRUE(info_text(127)->starts_with(
      "This feature allows access to other devices on the local network, such as for sharing, "
      "printing, streaming, etc.\n\n"));
  EXPECT_NE(info_text(127)->find("- 10.0.0.0/8\n- 172.16.0.0/12\n- 192.168.0.0/16\n"
                                 "- 169.254.0.0/16\n- fe80::/10\n- fc00::/7\n"),
            std::string::npos);
  // 129 is left out here, as its text is the same as 116's.
  for (const ActionId id : {116U, 127U, 128U, 130U, 131U, 120U}) {
    EXPECT_TRUE(info_text(id)->ends_with("\n")) << id;
    EXPECT_NE(info_text(id)->find("\n\n"), std::string::npos) << id;
  }
  EXPECT_EQ(daemon_.request_count(), 0U);
  EXPECT_EQ(app_.status, OperationStatus{});
  EXPECT_FALSE(dialog_.is_open());
}

TEST_F(SettingsActionsTest, LinksEnterTheirPageWithTheFocusTheyWereEnteredFrom) {
  // The links whose pages fetch on entry, Split tunneling and API access, are tested separately
  // below.
  const struct {
    ActionId id;
    Page page;
  } links[] = {{64, Page::Zemra},
               {65, Page::Multihop},
               {66, Page::Vpn},
               {113, Page::DnsContentBlockers},
               {114, Page::CustomDns},
               {118, Page::AntiCensorship},
               {122, Page::ServerIpOverrides}};
  for (const auto& link : links) {
    SCOPED_TRACE(link.id);
    app_.switch_tab(app::kSettingsTab);
    app_.focus = link.id;
    press(link.id);
    EXPECT_EQ(app_.current_page(), link.page);
    // The pushed page records the id it was entered from as its saved focus.
    EXPECT_EQ(app_.page_stack.back().saved_focus, link.id);
  }
  // None of these pages fetches anything on entry.
  EXPECT_EQ(daemon_.request_count(), 0U);
}

TEST_F(SettingsActionsTest, SplitTunnelingAndApiAccessRefreshWhatTheyShow) {
  google::protobuf::Int32Value pid;
  pid.set_value(4242);
  // The fake streams one PID, 4242, then ends with OK.
  daemon_.set_stream_script(M::GetSplitTunnelProcesses,
                            {{pid.SerializeAsString()}, grpc::Status::OK});
  mi::AccessMethodSetting method =
      orbelin::testing::build_demo_settings().api_access_methods().direct();
  daemon_.set_reply(M::GetCurrentApiAccessMethod, method);

  // 67 is the Split tunneling link, and entering it fetches the PID list at once.
  press(67);
  EXPECT_EQ(app_.current_page(), Page::SplitTunneling);
  EXPECT_EQ(app_.split_tunnel_pids, std::vector<std::int32_t>{4242});
  EXPECT_EQ(app_.status,
            (OperationStatus{OperationStatus::Succeeded{OperationId::FetchSplitTunnelProcesses}}));

  // 68 is the API access link, and entering it fetches the current access method.
  press(68);
  EXPECT_EQ(app_.current_page(), Page::ApiAccess);
  ASSERT_TRUE(app_.current_api_access_method.has_value());
  EXPECT_EQ(
      app_.status,
      (OperationStatus{OperationStatus::Succeeded{OperationId::FetchCurrentApiAccessMethod}}));
  // Successful refreshes post nothing.
  EXPECT_TRUE(notifications().empty());
}

TEST_F(SettingsActionsTest, AFailedPageRefreshIsOnlyLoggedAndKeepsWhatWasShown) {
  // Captures warnings from here on, so the test can check that the refresh failures are logged.
  logging::testing::ScopedCapture capture(logging::Level::Warn);
  // A PID list held beforehand must survive the failed refresh.
  app_.split_tunnel_pids = std::vector<std::int32_t>{17};
  daemon_.fail_next(M::GetSplitTunnelProcesses, grpc::StatusCode::INTERNAL, "broken");
  daemon_.fail_next(M::GetCurrentApiAccessMethod, grpc::StatusCode::INTERNAL, "broken");

  press(67);
  EXPECT_EQ(app_.split_tunnel_pids, std::vector<std::int32_t>{17});
  auto* failed = std::get_if<OperationStatus::Failed>(&app_.status.value);
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->id, OperationId::FetchSplitTunnelProcesses);

  press(68);
  EXPECT_FALSE(app_.current_api_access_method.has_value());
  failed = std::get_if<OperationStatus::Failed>(&app_.status.value);
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->id, OperationId::FetchCurrentApiAccessMethod);

  // Failed refreshes set the status but post nothing. Each warning puts the error text between a
  // fixed prefix and suffix.
  EXPECT_TRUE(notifications().empty());
  const std::vector<logging::Event> events = capture.events();
  ASSERT_EQ(events.size(), 2U);
  for (const logging::Event& event : events) {
    EXPECT_EQ(event.level, logging::Level::Warn);
    EXPECT_EQ(event.target, "orbelin_tui::tui::pages::settings");
  }
  EXPECT_TRUE(
      events[0].message.starts_with("Failed to fetch split-tunnel PID list: daemon RPC error: "));
  EXPECT_TRUE(events[0].message.ends_with(". The Linux PID list will be empty."));
  EXPECT_TRUE(events[1].message.starts_with(
      "Failed to fetch current API access method: daemon RPC error: "));
  EXPECT_TRUE(events[1].message.ends_with(". The active-method `*` marker may be wrong."));
}

TEST_F(SettingsActionsTest, ThePagerStaysWithinTheTwoHelpPages) {
  const struct {
    std::uint32_t from;
    ActionId id;
    std::uint32_t to;
  } cases[] = {{0, 98, 0}, {0, 99, 1}, {1, 99, 1}, {1, 98, 0}, {7, 98, 0}, {7, 99, 1}};
  // 98 is Previous and 99 is Next. Both stay within pages 0 and 1, and a stored page of 7 is
  // pulled back into range first.
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("{} on page {}", c.id, c.from));
    app_.zemra_help_page = c.from;
    press(c.id);
    EXPECT_EQ(app_.zemra_help_page, c.to);
  }
  // Paging the help is local and sends nothing.
  EXPECT_EQ(daemon_.request_count(), 0U);
}

TEST_F(SettingsActionsTest, QuitDisconnectsATunnelThatIsUpFirst) {
  struct Case {
    const char* name;
    std::optional<tunnel::TunnelState> state;
    bool disconnect_fails;
    std::size_t disconnects;
    std::size_t warnings;
  };
  // clang-format off
  const Case cases[] = {
      {"no state yet", std::nullopt, false, 0, 0},
      {"disconnected", states::disconnected(), false, 0, 0},
      {"connected", states::connected(), false, 1, 0},
      {"connecting", states::connecting(), false, 1, 0},
      {"error", states::error_state(false), false, 1, 0},
      {"connected, the disconnect fails", states::connected(), true, 1, 1},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh capture per case, so each counts only its own warnings.
    logging::testing::ScopedCapture capture(logging::Level::Warn);
    daemon_.clear_requests();
    app_.quit = false;
    // With no state or Disconnected nothing is sent. Connected, Connecting and Error each send one
    // DisconnectTunnel.
    app_.tunnel_state = c.state;
    // The disconnect failure is injected only for the last case.
    if (c.disconnect_fails)
      daemon_.fail_next(M::DisconnectTunnel, grpc::StatusCode::INTERNAL, "stuck");
    press(69);
    // Quit is set in every case, the failed disconnect included.
    EXPECT_TRUE(app_.quit);
    EXPECT_EQ(daemon_.request_count(M::DisconnectTunnel), c.disconnects);
    // The disconnect is the only request made.
    EXPECT_EQ(daemon_.request_count(), c.disconnects);
    const std::vector<logging::Event> events = capture.events();
    ASSERT_EQ(events.size(), c.warnings);
    if (c.warnings > 0) {
      EXPECT_EQ(events[0].target, "orbelin_tui::tui::pages::settings");
      EXPECT_TRUE(events[0].message.starts_with("Disconnect on quit failed: daemon RPC error: "))
          << events[0].message;
    }
    // Even a failed disconnect posts nothing; it is only logged.
    EXPECT_TRUE(notifications().empty());
  }
}

TEST_F(SettingsActionsTest, IdsWithoutAnActionHereDoNothing) {
  hold(wire_settings(true), wire_settings(true));
  // Ids with no action in handle_key leave the focus, the page stack, the status and the dialog as
  // they were.
  for (const ActionId id : {121U, 125U, 226U, 257U}) {
    SCOPED_TRACE(id);
    app_.focus = id;
    press(id);
    EXPECT_EQ(app_.focus, id);
    // No page is pushed by any of them.
    EXPECT_TRUE(app_.page_stack.empty());
  }
  EXPECT_EQ(daemon_.request_count(), 0U);
  EXPECT_EQ(app_.status, OperationStatus{});
  EXPECT_FALSE(dialog_.is_open());
  EXPECT_TRUE(notifications().empty());
}

}  // namespace
}  // namespace orbelin::tui::settings
