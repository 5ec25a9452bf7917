// The Account tab end to end against the demo daemon: the account buttons, the Devices page
// with a removal, the voucher modal with a refused and an accepted code, logging out after
// confirming and logging in through the account modal.
#include <gtest/gtest.h>

#include <string>  // std::string
#include <vector>  // std::vector

#include <google/protobuf/wrappers.pb.h>

#include "testing/tui/tui_session.hpp"

namespace orbelin::e2e {
namespace {

namespace mi = orbelin_daemon::management_interface;

constexpr const char* kDemoAccount = "9876543210987654";

class AccountEndToEnd : public ::testing::Test {
 protected:
  // Starts on the Account tab; false, with the test failed, when the session did not start.
  [[nodiscard]] bool start(testing::DemoStart start) {
    session_ = start_or_fail({.start = start});
    if (session_ == nullptr) return false;
    session_->type("2");
    return true;
  }

  void TearDown() override {
    if (session_) {
      EXPECT_EQ(session_->quit(), 0) << session_->screen();
    }
  }

  // Clicks `text`, failing the test (with the screen) when it never shows.
  void click(std::string_view text) { ASSERT_TRUE(session_->click(text)) << text << "\n" << session_->screen(); }
  bool shows(std::string_view text) { return session_->wait_for(text); }
  bool gone(std::string_view text) { return session_->wait_for_gone(text); }

  // The text of every request of `method`.
  std::vector<std::string> texts_sent(Method method) {
    std::vector<std::string> values;
    const auto requests = session_->daemon().requests_as<google::protobuf::StringValue>(method);
    if (requests) {
      for (const auto& request : *requests) values.push_back(request.value());
    }
    return values;
  }

  std::unique_ptr<TuiSession> session_;
};

TEST_F(AccountEndToEnd, AccountButtonsAndTheDevicesPage) {
  ASSERT_TRUE(start(testing::DemoStart::Disconnected));
  ASSERT_TRUE(shows("Brave Otter")) << session_->screen();
  EXPECT_TRUE(shows("**** **** **** ****"));
  EXPECT_TRUE(shows("Paid until"));

  click("[Show]");
  EXPECT_TRUE(shows("9876 5432 1098 7654")) << session_->screen();
  click("[Hide]");
  EXPECT_TRUE(shows("**** **** **** ****"));

  click("[Buy more credit...]");
  EXPECT_TRUE(shows("Buy more credit at")) << session_->screen();
  click("[Dismiss]");
  EXPECT_TRUE(gone("Buy more credit at"));

  click("[Manage devices]");
  ASSERT_TRUE(shows("Other devices:")) << session_->screen();
  EXPECT_TRUE(shows("Account > Devices"));
  EXPECT_EQ(texts_sent(Method::ListDevices), std::vector<std::string>{kDemoAccount});
  ASSERT_TRUE(shows("- Quiet Heron"));
  const std::string removed_id = session_->demo()->state().devices.devices(1).id();
  click("[Remove]");  // the first other device: Quiet Heron
  EXPECT_TRUE(gone("Quiet Heron")) << session_->screen();
  const auto removal = session_->last_request<mi::DeviceRemoval>(Method::RemoveDevice);
  ASSERT_TRUE(removal.has_value());
  EXPECT_EQ(removal->account_number(), kDemoAccount);
  EXPECT_EQ(removal->device_id(), removed_id);
  EXPECT_EQ(session_->request_count(Method::ListDevices), 2U) << "listed again after the removal";
  EXPECT_TRUE(shows("- Lucky Lynx"));

  click("[Rotate WireGuard key]");
  EXPECT_TRUE(shows("Connectivity drops briefly")) << session_->screen();
  click("[Confirm]");
  EXPECT_TRUE(session_->wait_for_request(Method::RotateWireguardKey));
  EXPECT_TRUE(gone("[Confirm]"));

  session_->type(keys::kEsc);
  EXPECT_TRUE(shows("Paid until")) << session_->screen();
}

TEST_F(AccountEndToEnd, VoucherRefusedThenRedeemed) {
  ASSERT_TRUE(start(testing::DemoStart::Disconnected));
  click("[Redeem voucher]");
  ASSERT_TRUE(shows("Enter voucher code:")) << session_->screen();
  click("[Cancel]");
  ASSERT_TRUE(gone("Enter voucher code:")) << session_->screen();
  click("[Redeem voucher]");
  ASSERT_TRUE(shows("Enter voucher code:")) << session_->screen();

  // An empty code is refused above the modal, which stays with what was typed.
  session_->type(keys::kEnter);
  ASSERT_TRUE(shows("Voucher code cannot be empty")) << session_->screen();
  session_->type("12");  // goes to the notification, not to the field
  click("[Dismiss]");
  ASSERT_TRUE(gone("Voucher code cannot be empty"));
  EXPECT_TRUE(shows("Enter voucher code:"));
  EXPECT_EQ(session_->request_count(Method::SubmitVoucher), 0U);

  session_->type(keys::kDown);  // onto "Cancel": typing goes nowhere
  session_->type("9");
  click("> ");                // the input line takes the focus back
  session_->type("q3-4 ");  // only digits enter; "q" does not quit
  session_->type("11112222333344");
  ASSERT_TRUE(shows("> 3411112222333344")) << session_->screen();
  click("[Redeem]");
  EXPECT_TRUE(shows("Voucher accepted - added 30 days. New expiry: ")) << session_->screen();
  EXPECT_EQ(texts_sent(Method::SubmitVoucher), std::vector<std::string>{"3411112222333344"});
  EXPECT_TRUE(session_->wait_for_request(Method::UpdateDevice));
  click("[Dismiss]");
  EXPECT_TRUE(gone("Voucher accepted"));
  EXPECT_TRUE(gone("Enter voucher code:")) << "an accepted code closes the modal";
}

TEST_F(AccountEndToEnd, LogOutAfterConfirmingThenLogInThroughTheModal) {
  ASSERT_TRUE(start(testing::DemoStart::Disconnected));
  click("[Log out]");
  ASSERT_TRUE(shows("Log out from the current Orbelin account session?")) << session_->screen();
  EXPECT_EQ(session_->request_count(Method::LogoutAccount), 0U);
  click("[Confirm]");
  ASSERT_TRUE(shows("Not logged in. Press the button below to enter")) << session_->screen();  // cut at the page's width
  EXPECT_EQ(session_->request_count(Method::LogoutAccount), 1U);

  click("[Log in]");
  ASSERT_TRUE(shows("Enter Orbelin account number (16 digits):")) << session_->screen();
  session_->type("q");
  session_->type("1111222233334444");
  ASSERT_TRUE(shows("> 1111222233334444")) << session_->screen();
  session_->type(keys::kEnter);
  ASSERT_TRUE(session_->wait_for_request(Method::LoginAccount));
  EXPECT_EQ(texts_sent(Method::LoginAccount), std::vector<std::string>{"1111222233334444"});
  EXPECT_TRUE(shows("**** **** **** ****")) << session_->screen();
  EXPECT_TRUE(gone("Not logged in"));
}

TEST_F(AccountEndToEnd, LoggedOutDemoLogsIn) {
  ASSERT_TRUE(start(testing::DemoStart::LoggedOut));
  ASSERT_TRUE(shows("Not logged in.")) << session_->screen();
  click("[Log in]");
  ASSERT_TRUE(shows("Account login")) << session_->screen();
  session_->type("123456781234567");  // 15 digits: refused, and this modal closes
  session_->type(keys::kEnter);
  ASSERT_TRUE(shows("Account number must be exactly 16 digits")) << session_->screen();
  EXPECT_TRUE(gone("Account login"));
  click("[Dismiss]");
  click("[Log in]");
  ASSERT_TRUE(shows("Account login")) << session_->screen();
  session_->type("1234567812345678");
  session_->type(keys::kEnter);
  ASSERT_TRUE(session_->wait_for_request(Method::LoginAccount));
  EXPECT_EQ(texts_sent(Method::LoginAccount), std::vector<std::string>{"1234567812345678"});
  EXPECT_TRUE(shows("**** **** **** ****")) << session_->screen();
  EXPECT_TRUE(shows("Brave Otter"));
}

}  // namespace
}  // namespace orbelin::e2e
