// The dispatcher against the fake daemon: where each id goes, the status
// page's tunnel requests, and what confirming each action sends.
#include "orbelin-tui/app/actions/activate.hpp"

#include <gtest/gtest.h>

#include <optional>  // std::optional
#include <string>    // std::string
#include <vector>    // std::vector

#include "management-interface/testing/wire.hpp"
#include "orbelin-tui/app/focus/action_ranges.hpp"
#include "orbelin-tui/app/state/app.hpp"
#include "orbelin-tui/app/state/app_test_support.hpp"
#include "orbelin-tui/integration/call_test_support.hpp"

namespace orbelin::tui {
namespace {

using namespace orbelin::app;
using integration::testing::FakeMethod;
using management::testing::field_bytes;
using management::testing::hex;
using orbelin::testing::Reply;
using Status = OperationStatus;

const std::string kTrue = hex("08 01");  // BoolValue true; false is the empty message
// Every confirmed action reports failure under one label, so its notification always starts with
// this text.
const std::string kFailurePrefix = "Could not confirm action. Check Orbelin daemon/login state and try again. Details: ";

tunnel::TunnelState connected() { return {tunnel::TunnelState::Connected{}}; }

// DaemonTest supplies the fake daemon, rpc() and methods_called(). press keeps passing the same
// app, modal, dialog and routes, so state carries from one press to the next within a test.
class ActivateTest : public integration::testing::DaemonTest {
 protected:
  void press(ActionId id) { activate(id, app_, rpc(), modal_, dialog_, routes_); }

  // The notifications posted so far, oldest first.
  std::vector<std::string> notifications() { return app::testing::take_notifications(app_); }

  App app_;
  ModalSlot modal_;
  Dialog dialog_;
  // All routes start empty, so routed ids do nothing unless a test sets a handler.
  ActionRoutes routes_;
};

TEST_F(ActivateTest, IdsReachTheModuleThatOwnsThem) {
  std::vector<std::pair<std::string, ActionId>> routed;
  // Each recorder captures its name by value and the shared list by reference, so a routed id
  // shows up as the label of the handler that got it.
  const auto record = [&](const char* name) {
    return [&routed, name](ActionId id, App&, integration::RpcClient&, ModalSlot&, Dialog&) {
      routed.emplace_back(name, id);
    };
  };
  routes_.account = record("account");
  routes_.settings = record("settings");
  routes_.select_location = [&](ActionId id, App&, integration::RpcClient&) {
    routed.emplace_back("select location", id);
  };

  struct Case {
    ActionId id;
    std::optional<std::string> route;
  };
  // The cases sit on both sides of each range's bounds. The dialog and modal ids 243 to 255 route
  // nowhere even though they lie inside the settings range 144 to 321, while 239 and 256 next to
  // them still reach settings.
  const Case cases[] = {
      {4, std::nullopt},         {15, std::nullopt},          {20, std::nullopt},
      {31, std::nullopt},        {32, "account"},             {38, "account"},
      {39, "account"},           {54, "account"},             {55, std::nullopt},
      {63, std::nullopt},        {64, "settings"},            {69, "settings"},
      {70, std::nullopt},        {80, "settings"},            {81, std::nullopt},
      {96, "settings"},          {99, "settings"},            {100, std::nullopt},
      {112, "settings"},         {134, "settings"},           {135, std::nullopt},
      {143, std::nullopt},       {144, "settings"},           {161, "settings"},
      {162, "settings"},         {239, "settings"},           {243, std::nullopt},
      {244, std::nullopt},       {246, std::nullopt},         {248, std::nullopt},
      {249, std::nullopt},       {251, std::nullopt},         {255, std::nullopt},
      {256, "settings"},         {321, "settings"},           {322, std::nullopt},
      {0x0FFF, std::nullopt},    {0x1000, "select location"}, {0x1003, "select location"},
      {0x1004, std::nullopt},    {0x10FF, std::nullopt},      {0x1100, "select location"},
      {0x16FF, "select location"}, {0x1700, "select location"}, {0x190F, "select location"},
      {0x1910, std::nullopt},    {0x2004, std::nullopt},      {0x200F, std::nullopt},
      {0x2050, std::nullopt},    {0xFFFFFFFF, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    routed.clear();
    press(c.id);
    if (c.route) {
      EXPECT_EQ(routed, (std::vector<std::pair<std::string, ActionId>>{{*c.route, c.id}}));
    } else {
      EXPECT_TRUE(routed.empty());
    }
  }
  // An unchanged filter shows that no case, including the gaps 0x2004 to 0x200F and 0x2050, fell
  // into the Filter page's ranges.
  EXPECT_EQ(app_.location_filter, LocationFilter{}) << "ids beside the Filter page's leave it alone";
  // The routed handlers only record and no status button is pressed, so no request reaches the
  // daemon.
  EXPECT_EQ(daemon_.request_count(), 0u);
  EXPECT_FALSE(dialog_.is_open());
}

TEST_F(ActivateTest, IdsOfAbsentHandlersDoNothing) {
  // Ids 32, 64 and 0x1000 reach empty handlers. Ids 243, 244 and 248 act on a modal slot that
  // holds nothing.
  for (const ActionId id : {32u, 64u, 243u, 244u, 248u, 0x1000u}) {
    SCOPED_TRACE(id);
    press(id);
  }
  EXPECT_EQ(app_.current_page(), Page::Status);
  EXPECT_EQ(daemon_.request_count(), 0u);
}

TEST_F(ActivateTest, ModalItemsCancelSubmitAndFocusTheOpenModal) {
  for (const ActionId id : {243u, 244u, 246u, 248u, 250u}) press(id);  // no modal: nothing
  EXPECT_FALSE(modal_.has_value());

  // A voucher modal has one field, so modal_input_id, which focuses field 0, moves the focus to
  // Input.
  modal_ = Modal{Modal::Voucher{"12", DialogFocus::Submit}};
  press(modal_input_id);
  EXPECT_EQ(modal_, ModalSlot(Modal{Modal::Voucher{"12", DialogFocus::Input}}));
  press(modal_first_field_id + 1);  // a one-field modal has no second field
  EXPECT_EQ(modal_, ModalSlot(Modal{Modal::Voucher{"12", DialogFocus::Input}}));
  press(modal_cancel_id);
  EXPECT_FALSE(modal_.has_value());

  // In the relay override form, field 0 is the hostname and field 1 the IPv4 address.
  modal_ = Modal{RelayOverrideModal{"h", "", "", RelayOverrideFocus::Save}};
  press(modal_first_field_id + 1);
  EXPECT_EQ(std::get<RelayOverrideModal>(modal_->value).focus, RelayOverrideFocus::Ipv4);
  press(modal_input_id);
  EXPECT_EQ(std::get<RelayOverrideModal>(modal_->value).focus, RelayOverrideFocus::Hostname);
  // The submission is refused with one notification, and the form is put back with the focus
  // modal_input_id gave it.
  press(modal_submit_id);  // refused: no address; the form comes back as it was
  EXPECT_EQ(modal_, ModalSlot(Modal{RelayOverrideModal{"h", "", "", RelayOverrideFocus::Hostname}}));
  EXPECT_EQ(notifications().size(), 1u);

  // A valid account number submits: the modal closes and one LoginAccount request is sent.
  modal_ = Modal{Modal::Account{"1234567890123456", DialogFocus::Submit}};
  press(modal_submit_id);
  EXPECT_FALSE(modal_.has_value());
  EXPECT_EQ(methods_called(), std::vector<FakeMethod>{FakeMethod::LoginAccount});
}

TEST_F(ActivateTest, TabsShowTheirRootPageAndKeepTheFocus) {
  // Tab ids 0 to 3 each show their root page. They are pressed after a push so the test can see
  // the page stack emptied while the focus is kept.
  const std::pair<ActionId, Page> tabs[] = {
      {2, Page::Settings}, {1, Page::Account}, {3, Page::Logs}, {0, Page::Status}};
  for (const auto& [id, page] : tabs) {
    SCOPED_TRACE(id);
    app_.push_page(Page::Vpn);
    app_.focus = 99;
    press(id);
    EXPECT_EQ(app_.root_page, page);
    EXPECT_TRUE(app_.page_stack.empty());
    EXPECT_EQ(app_.focus, 99u);
  }
}

TEST_F(ActivateTest, BackPopsOnlyWhatWasEntered) {
  app_.focus = 7;
  // With nothing entered, back changes neither the page nor the focus.
  press(back_id);  // nothing entered
  EXPECT_EQ(app_.focus, 7u);
  EXPECT_EQ(app_.current_page(), Page::Status);

  app_.switch_tab(kSettingsTab);
  app_.focus = 66;
  app_.push_page(Page::Vpn);
  app_.focus.reset();
  app_.push_page(Page::CustomDns);
  app_.focus = 120;
  // Each stack entry keeps the focus saved when it was pushed. Popping CustomDns finds no saved
  // focus and keeps 120, and popping Vpn restores 66.
  press(back_id);  // the entry without a saved focus
  EXPECT_EQ(app_.current_page(), Page::Vpn);
  EXPECT_EQ(app_.focus, 120u);
  press(back_id);
  EXPECT_EQ(app_.current_page(), Page::Settings);
  EXPECT_EQ(app_.focus, 66u);
}

TEST_F(ActivateTest, QuitDetailsFilterAndSwitchLocationChangeOnlyTheApp) {
  press(quit_id);
  EXPECT_TRUE(app_.quit);

  press(status_details_id);
  EXPECT_TRUE(app_.details_shown);
  press(status_details_id);
  EXPECT_FALSE(app_.details_shown);

  press(filter_action::ownership_rented);
  EXPECT_EQ(app_.location_filter.ownership_filter, 2);
  // Pressing provider 1's box leaves it unticked, and nothing reaches the daemon.
  press(filter_action::first_provider + 1);
  EXPECT_FALSE(app_.location_filter.is_provider_ticked(1));

  std::optional<LocationSide> revealed;
  // The hook checks that the page is already open when it runs, which proves the push comes before
  // the reveal.
  routes_.reveal_selection = [&](App& app, LocationSide side) {
    EXPECT_EQ(app.current_page(), Page::SelectLocation) << "the page is open before the reveal";
    revealed = side;
    return true;
  };
  app_.select_location.side = LocationSide::Entry;
  app_.focus = status_switch_location_id;
  press(status_switch_location_id);
  EXPECT_EQ(app_.select_location.side, LocationSide::Exit);
  // The entry saves the switch button as the focus that back will return to.
  EXPECT_EQ(app_.page_stack, (std::vector<PageStackEntry>{{status_switch_location_id, Page::SelectLocation}}));
  EXPECT_EQ(revealed, LocationSide::Exit);
  EXPECT_EQ(daemon_.request_count(), 0u);
}

TEST_F(ActivateTest, TheMainButtonConnectsOrAsksBeforeDisconnecting) {
  struct Case {
    const char* label;
    std::optional<tunnel::TunnelState> state;
    bool asks;
  };
  // Only Connecting, Connected and Error ask before disconnecting. No state, Disconnected and
  // Disconnecting connect at once.
  const Case cases[] = {
      {"no state known", std::nullopt, false},
      {"disconnected", tunnel::TunnelState{tunnel::TunnelState::Disconnected{}}, false},
      {"disconnecting", tunnel::TunnelState{tunnel::TunnelState::Disconnecting{}}, false},
      {"connecting", tunnel::TunnelState{tunnel::TunnelState::Connecting{}}, true},
      {"connected", connected(), true},
      {"error", tunnel::TunnelState{tunnel::TunnelState::Error{}}, true},
  };
  // A true reply means the daemon acts, so a connect stays Running and posts nothing.
  daemon_.set_reply(FakeMethod::ConnectTunnel, kTrue);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    daemon_.clear_requests();
    // A fresh dialog per case keeps one case's confirmation from leaking into the next.
    dialog_ = Dialog{};
    app_.tunnel_state = c.state;
    app_.focus = status_main_button_id;
    press(status_main_button_id);
    if (c.asks) {
      // The confirmation saves the pressed button as the focus to give back, with the disconnect
      // title, question and action.
      EXPECT_EQ(dialog_.value, (Dialog{Dialog::Confirm{status_main_button_id, "Confirm disconnect",
                                                       "Disconnect the current tunnel session?",
                                                       ConfirmAction{ConfirmAction::Disconnect{}}}}
                                    .value));
      EXPECT_EQ(daemon_.request_count(), 0u);
    } else {
      EXPECT_FALSE(dialog_.is_open());
      EXPECT_EQ(methods_called(), std::vector<FakeMethod>{FakeMethod::ConnectTunnel});
      EXPECT_EQ(app_.status, (Status{Status::Running{OperationId::Connect}}));
    }
    EXPECT_EQ(app_.focus, status_main_button_id) << "opening a confirmation moves no focus";
  }
  EXPECT_TRUE(notifications().empty());
}

// Connect and reconnect: the daemon acts, has nothing to do, or fails.
TEST_F(ActivateTest, TunnelRequestsEndRunningSucceededOrFailedWithTheirNotification) {
  struct Case {
    const char* label;
    ActionId id;
    FakeMethod method;
    Reply reply;
    Status status;
    PendingRecord pending;
    std::vector<std::string> notifications;
  };
  // No pending record: the operation has ended, succeeded or failed.
  const PendingRecord none{};
  // The expected detail is built with management::display so the test follows its formatting of a
  // status.
  const std::string refused =
      "gRPC call returned error: " +
      management::display(management::RpcStatus{management::StatusCode::PermissionDenied, "no"});
  const std::string check = ". Check Orbelin daemon/login state and try again. Details: ";
  // A true reply keeps the operation Running with a Tunnel record that expects Connected. An empty
  // reply ends it Succeeded with that case's notice. A refusal ends it Failed, noted under the
  // Connect or Reconnect label plus the common advice and the detail.
  const Case cases[] = {
      {"connect, daemon acts", status_main_button_id, FakeMethod::ConnectTunnel, Reply::message(kTrue),
       {Status::Running{OperationId::Connect}},
       {PendingKind::Tunnel, kExpectsConnected, OperationId::Connect},
       {}},
      {"connect, nothing to do", status_main_button_id, FakeMethod::ConnectTunnel, Reply::message(""),
       {Status::Succeeded{OperationId::Connect}},
       none,
       {"Already connected - no action taken"}},
      {"reconnect, daemon acts", status_reconnect_id, FakeMethod::ReconnectTunnel, Reply::message(kTrue),
       {Status::Running{OperationId::Reconnect}},
       {PendingKind::Tunnel, kExpectsConnected, OperationId::Reconnect},
       {}},
      {"reconnect, nothing to do", status_reconnect_id, FakeMethod::ReconnectTunnel, Reply::message(""),
       {Status::Succeeded{OperationId::Reconnect}},
       none,
       {"Reconnect not initiated - already disconnected"}},
      {"connect, refused", status_main_button_id, FakeMethod::ConnectTunnel,
       Reply::failure(grpc::StatusCode::PERMISSION_DENIED, "no"),
       {Status::Failed{"daemon RPC error: gRPC call returned error", OperationId::Connect}},
       none,
       {"Could not connect" + check + refused}},
      {"reconnect, refused", status_reconnect_id, FakeMethod::ReconnectTunnel,
       Reply::failure(grpc::StatusCode::PERMISSION_DENIED, "no"),
       {Status::Failed{"daemon RPC error: gRPC call returned error", OperationId::Reconnect}},
       none,
       {"Could not reconnect" + check + refused}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    daemon_.set_reply(c.method, c.reply);
    // The record from another operation is either replaced by the new tunnel record or cleared
    // when the request ends at once.
    app_.pending = PendingRecord{PendingKind::Settings, 0, OperationId::LanToggle};  // replaced by the new one
    press(c.id);
    EXPECT_EQ(app_.status, c.status);
    EXPECT_EQ(app_.pending, c.pending);
    EXPECT_EQ(notifications(), c.notifications);
    EXPECT_FALSE(dialog_.is_open());
  }
}

// The daemon went away and does not come back: the retry's reconnect fails too.
TEST_F(ActivateTest, ALostDaemonIsReportedWithTheTransportChain) {
  // With the daemon stopped, the connect fails with a transport error, reported once under the
  // connect label.
  daemon_.stop();
  press(status_main_button_id);
  const auto* failed = std::get_if<Status::Failed>(&app_.status.value);
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->id, OperationId::Connect);
  const std::vector<std::string> texts = notifications();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_TRUE(texts[0].starts_with("Could not connect. Check Orbelin daemon/login state and try again. Details: "
                                   "Management RPC server or client error: "))
      << texts[0];
}

TEST_F(ActivateTest, ConfirmWithoutAConfirmationOnlyCloses) {
  // With nothing open, confirming only closes, which is a no-op.
  press(dialog_confirm_id);  // nothing open
  EXPECT_FALSE(dialog_.is_open());

  // A notification replaced the confirmation: confirming dismisses it and disconnects nothing.
  app_.tunnel_state = connected();
  app_.focus = status_main_button_id;
  press(status_main_button_id);
  app_.focus = dialog_cancel_id;
  // The notification replaces the confirmation opened just above while keeping the focus the
  // confirmation saved, so closing it gives back the main button instead of the cancel button.
  dialog_.open_notification(app_, "Connection lost");
  app_.focus = dialog_dismiss_id;
  press(dialog_confirm_id);
  EXPECT_FALSE(dialog_.is_open());
  EXPECT_EQ(app_.focus, status_main_button_id);
  EXPECT_EQ(daemon_.request_count(), 0u);
  // The default status shows that no operation started.
  EXPECT_EQ(app_.status, Status{});
}

TEST_F(ActivateTest, CancelAndDismissCloseAndGiveTheFocusBack) {
  for (const ActionId button : {dialog_cancel_id, dialog_dismiss_id}) {
    SCOPED_TRACE(button);
    // Focus 36 is saved when the confirmation opens and restored by both cancel and dismiss. The
    // logout is never sent.
    app_.focus = 36;
    dialog_.open_confirmation(app_, ConfirmAction{ConfirmAction::Logout{}});
    app_.focus = button;
    press(button);
    EXPECT_FALSE(dialog_.is_open());
    EXPECT_EQ(app_.focus, 36u);
  }
  EXPECT_EQ(daemon_.request_count(), 0u);
}

TEST_F(ActivateTest, ConfirmingADisconnectGivesTheFocusBackBeforeTheCall) {
  std::optional<std::optional<ActionId>> focus_during_call;
  daemon_.set_hook(FakeMethod::DisconnectTunnel, [&](std::string_view) {
    // The dispatcher blocks in the call, so the hook sees the focus as it is once the dialog has
    // closed.
    focus_during_call = app_.focus;  // the dispatcher is blocked in the call meanwhile
    // An empty reply is false, yet a disconnect with nothing to do ends Succeeded with no notice,
    // unlike connect and reconnect.
    return Reply::message("");
  });
  app_.tunnel_state = connected();
  app_.focus = status_main_button_id;
  press(status_main_button_id);
  app_.focus = dialog_confirm_id;
  press(dialog_confirm_id);
  ASSERT_TRUE(focus_during_call.has_value());
  EXPECT_EQ(*focus_during_call, status_main_button_id);
  EXPECT_EQ(app_.status, (Status{Status::Succeeded{OperationId::Disconnect}})) << "nothing to do is no failure";
  EXPECT_FALSE(app_.pending.active());
  EXPECT_TRUE(notifications().empty());

  // Without a saved focus the focus stays on the button pressed.
  app_.focus.reset();
  // The confirmation opens while nothing is focused, so it saves no focus and the close leaves the
  // focus on the confirm button.
  press(status_main_button_id);
  app_.focus = dialog_confirm_id;
  press(dialog_confirm_id);
  EXPECT_EQ(app_.focus, dialog_confirm_id);
}

// Each confirmed action: the request it sends, how its operation goes on, and
// its failure under the one label of confirmed actions.
TEST_F(ActivateTest, EachConfirmedActionSendsItsRequestAndReportsItsFailure) {
  types::Settings lockdown_on;
  // With lockdown already on, the toggle asks for it off and sends the empty message.
  lockdown_on.lockdown_mode = true;
  struct Case {
    const char* label;
    ConfirmAction action;
    std::optional<types::Settings> settings;
    FakeMethod method;
    std::string reply;
    std::string request;
    OperationId id;
    Status status;
    PendingRecord pending;
  };
  using enum OperationId;
  // Disconnect and logout each send the same one-field request. Lockdown sends true when no
  // settings are known. Rotating the key ends Succeeded at once with no pending record, while the
  // other actions stay Running with the record their state change expects.
  const Case cases[] = {
      {"disconnect", {ConfirmAction::Disconnect{}}, std::nullopt, FakeMethod::DisconnectTunnel, kTrue,
       field_bytes(1, "orbelin-tui"), Disconnect, {Status::Running{Disconnect}},
       {PendingKind::Tunnel, kExpectsDisconnected, OperationId::Disconnect}},
      {"logout", {ConfirmAction::Logout{}}, std::nullopt, FakeMethod::LogoutAccount, "",
       field_bytes(1, "orbelin-tui"), Logout, {Status::Running{Logout}},
       {PendingKind::Device, kExpectsNotLoggedIn, OperationId::Logout}},
      {"lockdown without settings turns it on", {ConfirmAction::ToggleLockdownMode{}}, std::nullopt,
       FakeMethod::SetLockdownMode, "", kTrue, LockdownMode, {Status::Running{LockdownMode}},
       {PendingKind::Settings, 0, OperationId::LockdownMode}},
      {"lockdown on turns it off", {ConfirmAction::ToggleLockdownMode{}}, lockdown_on, FakeMethod::SetLockdownMode,
       "", "", LockdownMode, {Status::Running{LockdownMode}}, {PendingKind::Settings, 0, OperationId::LockdownMode}},
      {"rotate key", {ConfirmAction::RotateWireguardKey{}}, std::nullopt, FakeMethod::RotateWireguardKey, "", "",
       RotateWireguardKey, {Status::Succeeded{RotateWireguardKey}}, PendingRecord{}},
      {"clear all overrides", {ConfirmAction::ClearAllRelayOverrides{}}, std::nullopt,
       FakeMethod::ClearAllRelayOverrides, "", "", ClearAllRelayOverrides, {Status::Running{ClearAllRelayOverrides}},
       {PendingKind::Settings, 0, OperationId::ClearAllRelayOverrides}},
      {"remove one override", {ConfirmAction::RemoveRelayOverride{"se-got-wg-001"}}, std::nullopt,
       FakeMethod::SetRelayOverride, "", field_bytes(1, "se-got-wg-001"),
       SetRelayOverride, {Status::Running{SetRelayOverride}}, {PendingKind::Settings, 0, OperationId::SetRelayOverride}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Settings are set per case because the lockdown toggle reads them to choose the new value.
    app_.settings = c.settings;
    daemon_.clear_requests();
    daemon_.set_reply(c.method, c.reply);
    dialog_.open_confirmation(app_, c.action);
    press(dialog_confirm_id);
    EXPECT_EQ(methods_called(), std::vector<FakeMethod>{c.method});
    EXPECT_EQ(daemon_.requests(c.method), std::vector<std::string>{c.request});
    EXPECT_EQ(app_.status, c.status);
    EXPECT_EQ(app_.pending, c.pending);
    EXPECT_TRUE(notifications().empty());

    // Only the next call fails. The second round checks that every action ends Failed under its
    // own id with its pending record cleared, exactly one notification with the common prefix, and
    // the dialog closed.
    daemon_.fail_next(c.method, grpc::StatusCode::INTERNAL, "boom");
    dialog_.open_confirmation(app_, c.action);
    press(dialog_confirm_id);
    const auto* failed = std::get_if<Status::Failed>(&app_.status.value);
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->id, c.id);
    EXPECT_FALSE(app_.pending.active());
    const std::vector<std::string> texts = notifications();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(texts[0].starts_with(kFailurePrefix)) << texts[0];
    EXPECT_FALSE(dialog_.is_open());
  }
}

TEST(ConfirmationTextTest, EachActionHasItsTitleAndQuestion) {
  App app;
  Dialog dialog;
  // Only removing one override carries a hostname, and its body names it. The other actions are
  // checked by title through confirm_title.
  dialog.open_confirmation(app, ConfirmAction{ConfirmAction::RemoveRelayOverride{"se-got-wg-001"}});
  const auto* confirm = std::get_if<Dialog::Confirm>(&dialog.value);
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->title, "Remove server IP override");
  EXPECT_EQ(confirm->body,
            "Remove the IPv4/IPv6 in-address override for `se-got-wg-001`? The daemon will fall back to the "
            "upstream-published address.");

  const std::pair<ConfirmAction, std::string_view> titles[] = {
      {{ConfirmAction::Disconnect{}}, "Confirm disconnect"},
      {{ConfirmAction::Logout{}}, "Confirm logout"},
      {{ConfirmAction::ToggleLockdownMode{}}, "Confirm lockdown mode update"},
      {{ConfirmAction::RotateWireguardKey{}}, "Rotate WireGuard key"},
      {{ConfirmAction::ClearAllRelayOverrides{}}, "Clear all server IP overrides"},
  };
  for (const auto& [action, title] : titles) {
    SCOPED_TRACE(std::string(title));
    EXPECT_EQ(confirm_title(action), title);
  }
}

}  // namespace
}  // namespace orbelin::tui
