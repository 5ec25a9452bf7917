// The Account tab under a pseudo-terminal against the demo daemon: the account buttons,
// the Devices page with a removal, the voucher modal with a refused and an accepted code,
// logging out after confirming and logging in through the account modal.
#include <gtest/gtest.h>

#include <ctime>     // std::time
#include <memory>    // std::unique_ptr
#include <optional>  // std::optional
#include <string>    // std::string
#include <vector>    // std::vector

#include <google/protobuf/wrappers.pb.h>

#include "platform/unicode/utf8.hpp"
#include "testing/fake-daemon/demo_daemon.hpp"
#include "testing/fake-daemon/demo_scenario.hpp"
#include "testing/fake-daemon/fake_daemon.hpp"
#include "testing/fake-daemon/socket_dir.hpp"
#include "testing/pty/pty_harness.hpp"

namespace orbelin {
namespace {

using orbelin::testing::Method;
namespace mi = orbelin_daemon::management_interface;

constexpr const char* kDemoAccount = "9876543210987654";

// The cell where `text` starts on screen, if it shows.
std::optional<std::pair<int, int>> find_on_screen(const pty::PtyProgram& program, std::string_view text) {
  const std::vector<std::string> rows = program.rows();
  for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
    const std::size_t at = rows[static_cast<std::size_t>(y)].find(text);
    if (at == std::string::npos) continue;
    int column = 0;  // every symbol the program draws here is one column wide
    unicode::for_each_code_point(std::string_view(rows[static_cast<std::size_t>(y)]).substr(0, at),
                                 [&](char32_t) { ++column; });
    return std::pair{column, y};
  }
  return std::nullopt;
}

class AccountEndToEnd : public ::testing::Test {
 protected:
  void start(orbelin::testing::DemoStart start) {
    ASSERT_TRUE(dir_.ok());
    demo_.emplace(daemon_, orbelin::testing::build_demo_scenario(std::time(nullptr), start));
    ASSERT_TRUE(daemon_.start(dir_.socket()).has_value());
    auto program = pty::PtyProgram::start(
        {.argv = {ORBELIN_TUI_PROGRAM, "--rpc-socket-path", dir_.socket()}, .columns = 80, .rows = 40});
    ASSERT_TRUE(program.has_value()) << (program ? "" : program.error());
    program_ = std::move(*program);
    ASSERT_TRUE(program_->wait_for_text("orbelin-tui")) << program_->screen();
  }

  void TearDown() override {
    if (program_) {
      program_->type("q");
      EXPECT_EQ(program_->wait_exit(), 0) << program_->screen();
    }
  }

  bool shows(std::string_view text) { return program_->wait_for_text(text); }
  bool gone(std::string_view text) {
    return program_->wait_until([&](const pty::PtyProgram& p) { return !find_on_screen(p, text); });
  }

  // A left click on the first cell of `text` (`skip` cells further right), once it shows.
  void click(std::string_view text, int skip = 0) {
    ASSERT_TRUE(shows(text)) << text << "\n" << program_->screen();
    const auto [first, row] = *find_on_screen(*program_, text);
    const int column = first + skip;
    using pty::MouseAction;
    program_->type(pty::mouse_report(pty::MouseEncoding::Sgr, MouseAction::Press, pty::MouseButton::Left, column, row));
    program_->type(
        pty::mouse_report(pty::MouseEncoding::Sgr, MouseAction::Release, pty::MouseButton::Left, column, row));
  }

  std::vector<std::string> string_requests(Method method) const {
    std::vector<std::string> values;
    for (const auto& request : daemon_.requests_as<google::protobuf::StringValue>(method).value_or(
             std::vector<google::protobuf::StringValue>{})) {
      values.push_back(request.value());
    }
    return values;
  }

  orbelin::testing::SocketDir dir_;
  orbelin::testing::FakeDaemon daemon_;
  std::optional<orbelin::testing::DemoDaemon> demo_;
  std::unique_ptr<pty::PtyProgram> program_;
};

TEST_F(AccountEndToEnd, AccountButtonsAndTheDevicesPage) {
  start(orbelin::testing::DemoStart::Disconnected);
  program_->type("2");
  ASSERT_TRUE(shows("Brave Otter")) << program_->screen();
  EXPECT_TRUE(shows("**** **** **** ****"));
  EXPECT_TRUE(shows("Paid until"));

  click("[Show]");
  EXPECT_TRUE(shows("9876 5432 1098 7654")) << program_->screen();
  click("[Hide]");
  EXPECT_TRUE(shows("**** **** **** ****"));

  click("[Buy more credit...]");
  EXPECT_TRUE(shows("Buy more credit at")) << program_->screen();
  click("[Dismiss]");
  EXPECT_TRUE(gone("Buy more credit at"));

  click("[Manage devices]");
  ASSERT_TRUE(shows("Other devices:")) << program_->screen();
  EXPECT_TRUE(shows("Account > Devices"));
  EXPECT_EQ(string_requests(Method::ListDevices), std::vector<std::string>{kDemoAccount});
  ASSERT_TRUE(shows("- Quiet Heron"));
  const std::string removed_id = demo_->state().devices.devices(1).id();
  click("[Remove]");  // the first other device: Quiet Heron
  EXPECT_TRUE(gone("Quiet Heron")) << program_->screen();
  const auto removals = daemon_.requests_as<mi::DeviceRemoval>(Method::RemoveDevice).value();
  ASSERT_EQ(removals.size(), 1U);
  EXPECT_EQ(removals[0].account_number(), kDemoAccount);
  EXPECT_EQ(removals[0].device_id(), removed_id);
  EXPECT_EQ(daemon_.request_count(Method::ListDevices), 2U) << "listed again after the removal";
  EXPECT_TRUE(shows("- Lucky Lynx"));

  click("[Rotate WireGuard key]");
  EXPECT_TRUE(shows("Connectivity drops briefly")) << program_->screen();
  click("[Confirm]");
  EXPECT_TRUE(daemon_.wait_for_requests(Method::RotateWireguardKey, 1));
  EXPECT_TRUE(gone("[Confirm]"));

  program_->type(pty::keys::kEsc);
  EXPECT_TRUE(shows("Paid until")) << program_->screen();
}

TEST_F(AccountEndToEnd, VoucherRefusedThenRedeemed) {
  start(orbelin::testing::DemoStart::Disconnected);
  program_->type("2");
  click("[Redeem voucher]");
  ASSERT_TRUE(shows("Enter voucher code:")) << program_->screen();
  click("[Cancel]");
  ASSERT_TRUE(gone("Enter voucher code:")) << program_->screen();
  click("[Redeem voucher]");
  ASSERT_TRUE(shows("Enter voucher code:")) << program_->screen();

  // An empty code is refused above the modal, which stays with what was typed.
  program_->type(pty::keys::kEnter);
  ASSERT_TRUE(shows("Voucher code cannot be empty")) << program_->screen();
  program_->type("12");  // goes to the notification, not to the field
  click("[Dismiss]");
  ASSERT_TRUE(gone("Voucher code cannot be empty"));
  EXPECT_TRUE(shows("Enter voucher code:"));
  EXPECT_EQ(daemon_.request_count(Method::SubmitVoucher), 0U);

  program_->type(pty::keys::kDown);  // onto "Cancel": typing goes nowhere
  program_->type("9");
  click("│> ", 1);  // the input line, right of the popup's border, takes the focus back
  program_->type("q3-4 ");  // only digits enter; "q" does not quit
  program_->type("11112222333344");
  ASSERT_TRUE(shows("│> 3411112222333344")) << program_->screen();
  click("[Redeem]");
  EXPECT_TRUE(shows("Voucher accepted - added 30 days. New expiry: ")) << program_->screen();
  EXPECT_EQ(string_requests(Method::SubmitVoucher), std::vector<std::string>{"3411112222333344"});
  EXPECT_TRUE(daemon_.wait_for_requests(Method::UpdateDevice, 1));
  click("[Dismiss]");
  EXPECT_TRUE(gone("Voucher accepted"));
  EXPECT_TRUE(gone("Enter voucher code:")) << "an accepted code closes the modal";
}

TEST_F(AccountEndToEnd, LogOutAfterConfirmingThenLogInThroughTheModal) {
  start(orbelin::testing::DemoStart::Disconnected);
  program_->type("2");
  click("[Log out]");
  ASSERT_TRUE(shows("Log out from the current Orbelin account session?")) << program_->screen();
  EXPECT_EQ(daemon_.request_count(Method::LogoutAccount), 0U);
  click("[Confirm]");
  ASSERT_TRUE(shows("Not logged in. Press the button below to enter")) << program_->screen();  // cut at the page's width
  EXPECT_EQ(daemon_.request_count(Method::LogoutAccount), 1U);

  click("[Log in]");
  ASSERT_TRUE(shows("Enter Orbelin account number (16 digits):")) << program_->screen();
  program_->type("q");
  program_->type("1111222233334444");
  ASSERT_TRUE(shows("> 1111222233334444")) << program_->screen();
  program_->type(pty::keys::kEnter);
  ASSERT_TRUE(daemon_.wait_for_requests(Method::LoginAccount, 1));
  EXPECT_EQ(string_requests(Method::LoginAccount), std::vector<std::string>{"1111222233334444"});
  EXPECT_TRUE(shows("**** **** **** ****")) << program_->screen();
  EXPECT_TRUE(gone("Not logged in"));
}

TEST_F(AccountEndToEnd, LoggedOutDemoLogsIn) {
  start(orbelin::testing::DemoStart::LoggedOut);
  program_->type("2");
  ASSERT_TRUE(shows("Not logged in.")) << program_->screen();
  click("[Log in]");
  ASSERT_TRUE(shows("Account login")) << program_->screen();
  program_->type("123456781234567");  // 15 digits: refused, and this modal closes
  program_->type(pty::keys::kEnter);
  ASSERT_TRUE(shows("Account number must be exactly 16 digits")) << program_->screen();
  EXPECT_TRUE(gone("Account login"));
  click("[Dismiss]");
  click("[Log in]");
  ASSERT_TRUE(shows("> ")) << program_->screen();
  program_->type("1234567812345678");
  program_->type(pty::keys::kEnter);
  ASSERT_TRUE(daemon_.wait_for_requests(Method::LoginAccount, 1));
  EXPECT_EQ(string_requests(Method::LoginAccount), std::vector<std::string>{"1234567812345678"});
  EXPECT_TRUE(shows("**** **** **** ****")) << program_->screen();
  EXPECT_TRUE(shows("Brave Otter"));
}

}  // namespace
}  // namespace orbelin
