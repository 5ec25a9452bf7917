// The Account and Devices pages' actions against the fake daemon: listing and removing
// devices, the stale-row and not-logged-in refusals, the modals and confirmations they open.
#include "orbelin-tui/tui/account_page/account_actions.hpp"

#include <gtest/gtest.h>

#include <string>  // std::string
#include <vector>  // std::vector

#include "orbelin-tui/app/focus/action_ranges.hpp"
#include "orbelin-tui/app/actions/activate.hpp"
#include "orbelin-tui/app/state/app_test_support.hpp"
#include "orbelin-tui/integration/call_test_support.hpp"
#include "orbelin-tui/tui/account_page/account_test_support.hpp"

namespace orbelin::tui::account {
namespace {

using namespace account::testing;
using app::OperationId;
using app::OperationStatus;
using app::PendingKind;
using app::PendingRecord;
using M = integration::testing::FakeMethod;
using Code = grpc::StatusCode;
namespace mi = orbelin_daemon::management_interface;

// The generic prefix that failure notifications carry after their "Could not ..." label.
const std::string kGenericPrefix = "Check Orbelin daemon/login state and try again. Details: ";

// Builds a daemon listing reply with one device per id, named "device <id>". Every device gets the
// same 32-byte key and the same creation time.
mi::DeviceList device_list(std::initializer_list<const char*> ids) {
  mi::DeviceList list;
  for (const char* id : ids) {
    mi::Device& device = *list.add_devices();
    device.set_id(id);
    device.set_name(std::string("device ") + id);
    device.set_pubkey(std::string(32, 'k'));
    device.mutable_created()->set_seconds(kCreated);
  }
  return list;
}

// Returns an empty vector both for an absent list and for an empty one, so the tests compare ids
// without checking presence separately.
std::vector<std::string> ids_of(const std::optional<std::vector<types::Device>>& devices) {
  std::vector<std::string> ids;
  if (devices) {
    for (const types::Device& device : *devices) ids.push_back(device.id);
  }
  return ids;
}

class AccountActionsTest : public integration::testing::DaemonTest {
 protected:
  // Dispatches through activate with only the account route set, so the tests use the same routing
  // as a real key press.
  void press(app::ActionId id) {
    ActionRoutes routes;
    routes.account = handle_key;
    activate(id, app_, rpc(), modal_, dialog_, routes);
  }

  // The current device, d-2, is listed second, which leaves d-1 and d-3 as the other devices. The
  // second Remove button therefore targets d-3.
  void log_in() {
    app_.account.device_state = logged_in(device("d-2", "tidy otter"));
    app_.devices = {device("d-1", "brave koala"), device("d-2", "tidy otter"), device("d-3", "quick fox")};
  }

  std::vector<std::string> notifications() { return app::testing::take_notifications(app_); }

  // If the status is not Failed, this flags the test and returns a static empty value so the
  // following checks can still run.
  const OperationStatus::Failed& failed() const {
    const auto* failed = std::get_if<OperationStatus::Failed>(&app_.status.value);
    EXPECT_NE(failed, nullptr);
    static const OperationStatus::Failed none{};
    return failed ? *failed : none;
  }

  app::App app_;
  ModalSlot modal_;
  app::Dialog dialog_;
};

TEST_F(AccountActionsTest, ManageDevicesEntersTheDevicesPageAndListsThem) {
  log_in();
  app_.devices_error = "an old failure";
  app_.focus = app::account_manage_devices_id;
  daemon_.set_reply(M::ListDevices, device_list({"d-2", "d-9"}));
  press(app::account_manage_devices_id);
  EXPECT_EQ(app_.current_page(), app::Page::Devices);
  // Pushing the page saves the focus that was current when the button was pressed.
  EXPECT_EQ(app_.page_stack.back().saved_focus, app::account_manage_devices_id);
  EXPECT_EQ(sent<google::protobuf::StringValue>(M::ListDevices).at(0).value(), kAccountNumber);
  EXPECT_EQ(ids_of(app_.devices), (std::vector<std::string>{"d-2", "d-9"}));
  EXPECT_FALSE(app_.devices_error.has_value());
  EXPECT_EQ(app_.status.value, (OperationStatus{OperationStatus::Succeeded{OperationId::ListDevices}}).value);
  EXPECT_TRUE(notifications().empty());
}

TEST_F(AccountActionsTest, AFailedListingKeepsTheListAndShowsWhy) {
  log_in();
  daemon_.fail_next(M::ListDevices, Code::PERMISSION_DENIED, "listing refused");
  press(app::account_manage_devices_id);
  // The failed listing leaves the three devices set by log_in in place.
  EXPECT_EQ(ids_of(app_.devices), (std::vector<std::string>{"d-1", "d-2", "d-3"}));
  ASSERT_TRUE(app_.devices_error.has_value());
  EXPECT_TRUE(app_.devices_error->starts_with("daemon RPC error: ")) << *app_.devices_error;
  EXPECT_EQ(failed().message, *app_.devices_error);
  EXPECT_EQ(failed().id, OperationId::ListDevices);
  const auto texts = notifications();
  ASSERT_EQ(texts.size(), 1U);
  EXPECT_TRUE(texts[0].starts_with("Could not list devices. " + kGenericPrefix)) << texts[0];

  daemon_.set_reply(M::ListDevices, device_list({"d-2"}));
  // The page is popped first so the next press pushes the Devices page again, as a fresh visit
  // would.
  app_.pop_page();
  press(app::account_manage_devices_id);
  EXPECT_FALSE(app_.devices_error.has_value()) << "the next listing removes the error line";
}

TEST_F(AccountActionsTest, ListingAndRemovingNeedALogin) {
  app_.devices = {device("d-1", "brave koala")};
  // With no login, other_devices still yields d-1, so the row check passes and the login refusal
  // is reached.
  press(app::account_manage_devices_id);
  EXPECT_EQ(app_.current_page(), app::Page::Devices);
  EXPECT_EQ(failed().message, "validation error: cannot list devices: not logged in");
  EXPECT_EQ(notifications(), std::vector<std::string>{"Could not list devices. " + kGenericPrefix +
                                                      "cannot list devices: not logged in"});
  EXPECT_EQ(ids_of(app_.devices), std::vector<std::string>{"d-1"});

  press(app::device_remove_buttons.first);  // without a login every listed device is another one
  EXPECT_EQ(failed().message, "validation error: cannot remove device: not logged in");
  EXPECT_EQ(failed().id, OperationId::RemoveDevice);
  EXPECT_EQ(notifications(), std::vector<std::string>{"Could not remove device. " + kGenericPrefix +
                                                      "cannot remove device: not logged in"});
  // Both refusals happen before any request reaches the daemon.
  EXPECT_EQ(daemon_.request_count(), 0U);
}

TEST_F(AccountActionsTest, RemoveButtonsSkipTheCurrentDeviceAndListAgain) {
  log_in();  // the current device is the second listed
  daemon_.set_reply(M::ListDevices, device_list({"d-1", "d-2"}));
  // The second Remove button targets d-3. The relisting then returns only d-1 and d-2.
  press(app::device_remove_buttons.at(1));
  const auto removals = sent<mi::DeviceRemoval>(M::RemoveDevice);
  ASSERT_EQ(removals.size(), 1U);
  EXPECT_EQ(removals[0].account_number(), kAccountNumber);
  EXPECT_EQ(removals[0].device_id(), "d-3");
  EXPECT_EQ(methods_called(), (std::vector<M>{M::RemoveDevice, M::ListDevices}));
  EXPECT_EQ(ids_of(app_.devices), (std::vector<std::string>{"d-1", "d-2"}));
  EXPECT_EQ(app_.status.value, (OperationStatus{OperationStatus::Succeeded{OperationId::RemoveDevice}}).value);
  EXPECT_TRUE(notifications().empty());

  // One other device is left: the second row is stale.
  daemon_.clear_requests();
  // After the relisting, d-1 is the only other device, so index 1 is out of range.
  press(app::device_remove_buttons.at(1));
  EXPECT_EQ(notifications(), std::vector<std::string>{"Device row no longer in cache; refresh and retry"});
  // With no list at all there are no other devices, so even the first button is stale.
  app_.devices.reset();
  press(app::device_remove_buttons.first);
  EXPECT_EQ(notifications(), std::vector<std::string>{"Device row no longer in cache; refresh and retry"});
  EXPECT_EQ(daemon_.request_count(), 0U);
}

TEST_F(AccountActionsTest, FailedRemovalOrRelistIsReportedAndKeepsTheList) {
  log_in();
  daemon_.fail_next(M::RemoveDevice, Code::NOT_FOUND);
  press(app::device_remove_buttons.first);
  // NOT_FOUND on removal maps to its own message instead of the generic prefix. No relisting
  // follows.
  EXPECT_EQ(notifications(), std::vector<std::string>{"This device has been removed from the account. Log in again."});
  EXPECT_EQ(failed().id, OperationId::RemoveDevice);
  EXPECT_EQ(methods_called(), std::vector<M>{M::RemoveDevice});

  // Removed, but listing again fails: reported as failed, the list and its error line stay.
  daemon_.clear_requests();
  app_.devices_error = "from before";
  daemon_.fail_next(M::ListDevices, Code::PERMISSION_DENIED);
  press(app::device_remove_buttons.first);
  EXPECT_EQ(methods_called(), (std::vector<M>{M::RemoveDevice, M::ListDevices}));
  EXPECT_EQ(ids_of(app_.devices), (std::vector<std::string>{"d-1", "d-2", "d-3"}));
  // A relisting that fails inside the removal leaves devices_error untouched instead of
  // overwriting it.
  EXPECT_EQ(app_.devices_error, "from before");
  EXPECT_EQ(failed().id, OperationId::RemoveDevice);
  const auto texts = notifications();
  ASSERT_EQ(texts.size(), 1U);
  EXPECT_TRUE(texts[0].starts_with("Could not remove device. " + kGenericPrefix)) << texts[0];
}

TEST_F(AccountActionsTest, ButtonsThatOpenModalsDialogsOrNotifications) {
  log_in();
  press(app::account_show_number_id);
  EXPECT_TRUE(app_.account_number_shown);
  press(app::account_show_number_id);
  EXPECT_FALSE(app_.account_number_shown);

  press(app::account_buy_credit_id);
  EXPECT_EQ(notifications(), std::vector<std::string>{std::string(kBuyMoreCreditText)});
  EXPECT_TRUE(kBuyMoreCreditText.starts_with("Buy more credit at "));
  EXPECT_TRUE(kBuyMoreCreditText.ends_with(" - sign in with your account number"));

  // Any open modal is replaced, including one unrelated to the account page.
  modal_ = Modal{Modal::SplitTunnelPid{"12"}};
  press(app::account_redeem_voucher_id);
  EXPECT_EQ(modal_, ModalSlot(Modal{Modal::Voucher{}})) << "replaces the open modal";
  press(app::account_log_in_id);
  EXPECT_EQ(modal_, ModalSlot(Modal{Modal::Account{}}));

  app_.focus = app::devices_rotate_key_id;
  press(app::devices_rotate_key_id);
  const auto* rotate = std::get_if<app::Dialog::Confirm>(&dialog_.value);
  ASSERT_NE(rotate, nullptr);
  EXPECT_EQ(rotate->title, "Rotate WireGuard key");
  // The confirmation keeps the focus that was current when it opened, for restoring after it
  // closes.
  EXPECT_EQ(rotate->saved_focus, app::devices_rotate_key_id);
  EXPECT_EQ(daemon_.request_count(), 0U);
}

TEST_F(AccountActionsTest, LogOutAfterConfirmingAwaitsTheDeviceEvent) {
  log_in();
  app_.focus = app::account_log_out_id;
  press(app::account_log_out_id);
  const auto* confirm = std::get_if<app::Dialog::Confirm>(&dialog_.value);
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->title, "Confirm logout");
  EXPECT_EQ(confirm->body, "Log out from the current Orbelin account session?");
  EXPECT_EQ(daemon_.request_count(), 0U) << "nothing before the confirmation";

  // Confirming sends the logout and leaves the operation running. A pending record waits for the
  // device event that reports the not-logged-in state.
  press(app::dialog_confirm_id);
  EXPECT_FALSE(dialog_.is_open());
  EXPECT_EQ(sent<google::protobuf::StringValue>(M::LogoutAccount).at(0).value(), "orbelin-tui");
  EXPECT_EQ(app_.status.running(), OperationId::Logout);
  EXPECT_EQ(app_.pending, (PendingRecord{PendingKind::Device, app::kExpectsNotLoggedIn, OperationId::Logout}));
}

}  // namespace
}  // namespace orbelin::tui::account
