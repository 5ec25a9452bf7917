// Submitting each modal against the fake daemon: what reaches the daemon, what stays open,
// the notifications and the operation status; and that the account number is never logged.
#include "orbelin-tui/tui/modals/submit.hpp"

#include <gtest/gtest.h>

#include <memory>   // std::make_shared
#include <mutex>    // std::mutex, std::lock_guard
#include <string>   // std::string
#include <vector>   // std::vector

#include <google/protobuf/wrappers.pb.h>

#include "logging/logging.hpp"
#include "orbelin-tui/app/state/app.hpp"
#include "orbelin-tui/app/state/app_test_support.hpp"
#include "orbelin-tui/tui/dates/pinned_zone.hpp"
#include "orbelin-tui/integration/call_test_support.hpp"
#include "orbelin-tui/integration/tolerant_settings.hpp"
#include "orbelin-tui/tui/modals/modal_keys.hpp"
#include "testing/fake-daemon/demo_scenario.hpp"

namespace orbelin::tui::modals {
namespace {

using app::OperationId;
using app::OperationStatus;
using app::PendingKind;
using app::PendingRecord;
using M = integration::testing::FakeMethod;
using Code = grpc::StatusCode;
namespace mi = orbelin_daemon::management_interface;

// Sixteen digits, the exact length the account check requires; the logging test searches every
// event for this string.
constexpr const char* kAccountNumber = "4815162342481516";
// Returned as the new expiry by the voucher replies and the account data; the UTC zone pinned
// below fixes how it prints.
constexpr std::int64_t kNewExpiry = 1767614400;  // 2026-01-05 12:00 UTC
// Text that describe_failure puts between the operation's label and the daemon's details when an
// error has no sentence of its own.
const std::string kGenericPrefix = "Check Orbelin daemon/login state and try again. Details: ";

mi::Device device(const std::string& id, const std::string& name) {
  mi::Device d;
  d.set_id(id);
  d.set_name(name);
  d.set_pubkey(std::string(32, 'k'));
  d.mutable_created()->set_seconds(1'704'164'645);
  return d;
}

// GetDevice reply carrying kAccountNumber and one device, so the voucher refresh finds a logged-in
// device.
mi::DeviceState logged_in() {
  mi::DeviceState state;
  state.set_state(0);
  state.mutable_device()->set_account_number(kAccountNumber);
  *state.mutable_device()->mutable_device() = device("d-1", "tidy otter");
  return state;
}

mi::AccountData account(std::int64_t expiry) {
  mi::AccountData data;
  data.set_id("account-id");
  data.mutable_expiry()->set_seconds(expiry);
  return data;
}

// seconds_added drives the number of days in the text; the expiry is always kNewExpiry.
mi::VoucherSubmission voucher(std::uint64_t seconds_added) {
  mi::VoucherSubmission submission;
  submission.set_seconds_added(seconds_added);
  submission.mutable_new_expiry()->set_seconds(kNewExpiry);
  return submission;
}

// Stream items are scripted as serialized messages, so each PID is serialized as an Int32Value.
std::string pid_item(std::int32_t pid) {
  google::protobuf::Int32Value value;
  value.set_value(pid);
  return value.SerializeAsString();
}

// value() throws if the tolerant conversion fails, which stops the test at its setup.
types::Settings demo_settings() {
  return integration::tolerant::convert_settings(orbelin::testing::build_demo_settings()).value();
}

class SubmitTest : public integration::testing::DaemonTest {
 protected:
  // The modal is taken by value, so every call submits its own copy.
  bool submit(Modal modal) { return submit_modal(modal, app_, rpc()); }

  // Read as the notifications posted since the previous call, so each check sees only the latest
  // submission's texts.
  std::vector<std::string> notifications() { return app::testing::take_notifications(app_); }

  // Any earlier operation: rejected input must leave it as it is.
  void earlier_operation() {
    // An arbitrary earlier status and pending record; expect_untouched_status compares against
    // exactly these.
    app_.status.value = OperationStatus::Succeeded{OperationId::LanToggle};
    app_.pending = PendingRecord{PendingKind::Settings, 0, OperationId::AutoConnectToggle};
  }
  void expect_untouched_status() {
    EXPECT_EQ(app_.status.value, (OperationStatus{OperationStatus::Succeeded{OperationId::LanToggle}}).value);
    EXPECT_EQ(app_.pending, (PendingRecord{PendingKind::Settings, 0, OperationId::AutoConnectToggle}));
  }

  // Declared before app_, so the pinned zone is set up before the App exists and is removed after
  // it.
  testing::PinnedZone zone_{"UTC0"};  // the expiry in the voucher text reads the same everywhere
  app::App app_;
};

struct Rejected {
  Modal modal;
  std::string text;
  bool stays_open;
};

TEST_F(SubmitTest, RejectedInputPostsItsTextSendsNothingAndStaysOrCloses) {
  // Settings are held, so a Port case that passed its check could build its request without asking
  // the daemon.
  app_.settings = demo_settings();
  const Rejected cases[] = {
      {Modal{Modal::Account{"123456789012345"}}, "Account number must be exactly 16 digits", false},
      {Modal{Modal::Account{"    "}}, "Account number cannot be empty", false},
      {Modal{Modal::Port{"65536"}}, "Port must be a number between 1 and 65535", false},
      {Modal{Modal::Port{"0"}}, "Port 0 is reserved; use 1..65535", false},
      {Modal{Modal::Voucher{""}}, "Voucher code cannot be empty", true},
      {Modal{Modal::CustomDns{std::nullopt, "[::1]"}}, "'[::1]' is not a valid IPv4 or IPv6 address", true},
      {Modal{Modal::CustomDns{0, "1.2.3"}}, "'1.2.3' is not a valid IPv4 or IPv6 address", true},
      {Modal{Modal::SplitTunnelPid{""}}, "PID must be a numeric integer", true},
      {Modal{Modal::SplitTunnelPid{"0"}}, "PID must be a positive integer", true},
      {Modal{Modal::SplitTunnelPid{"2147483648"}}, "PID must be a numeric integer", true},
      {Modal{RelayOverrideModal{"relay", "1.2.3", "::1"}}, "`1.2.3` is not a valid IPv4 address", true},
  };
  for (const Rejected& c : cases) {
    SCOPED_TRACE(c.text);
    earlier_operation();
    // True exactly for the voucher, DNS, PID and override cases.
    EXPECT_EQ(submit(c.modal), c.stays_open);
    EXPECT_EQ(notifications(), std::vector<std::string>{c.text});
    expect_untouched_status();
  }
  // Summed over every case: rejected input never sends a request.
  EXPECT_EQ(daemon_.request_count(), 0U);
}

TEST_F(SubmitTest, KeptModalComesBackUnchangedAndAnAcceptedOneCloses) {
  // "0" is rejected, so the modal stays; the comparison includes its Submit focus, showing it
  // returns unchanged.
  ModalSlot slot = Modal{Modal::SplitTunnelPid{"0", DialogFocus::Submit}};
  submit_open_modal(slot, app_, rpc());
  EXPECT_EQ(slot, ModalSlot(Modal{Modal::SplitTunnelPid{"0", DialogFocus::Submit}}));

  // "12" is rejected too, but the account modal closes.
  slot = Modal{Modal::Account{"12", DialogFocus::Submit}};
  submit_open_modal(slot, app_, rpc());
  EXPECT_FALSE(slot.has_value()) << "the account modal closes on rejected input";

  // "77" is accepted, so the modal closes and the daemon receives the PID.
  slot = Modal{Modal::SplitTunnelPid{"77"}};
  submit_open_modal(slot, app_, rpc());
  EXPECT_FALSE(slot.has_value());
  EXPECT_EQ(sent<google::protobuf::Int32Value>(M::AddSplitTunnelProcess).at(0).value(), 77);
}

TEST_F(SubmitTest, LoginSendsTheTrimmedNumberAndAwaitsTheDeviceEvent) {
  // The leading space and trailing tab are trimmed before sending.
  EXPECT_FALSE(submit(Modal{Modal::Account{std::string(" ") + kAccountNumber + "\t"}}));
  const auto requests = sent<google::protobuf::StringValue>(M::LoginAccount);
  ASSERT_EQ(requests.size(), 1U);
  EXPECT_EQ(requests[0].value(), kAccountNumber);
  // The login stays running after the call, with a pending device record waiting for the logged-in
  // state.
  EXPECT_EQ(app_.status.running(), OperationId::Login);
  EXPECT_EQ(app_.pending, (PendingRecord{PendingKind::Device, app::kExpectsLoggedIn, OperationId::Login}));
  EXPECT_TRUE(notifications().empty());

  // UNAUTHENTICATED gets its own sentence instead of the generic prefix, and the failure clears
  // the pending record.
  daemon_.fail_next(M::LoginAccount, Code::UNAUTHENTICATED);
  EXPECT_FALSE(submit(Modal{Modal::Account{kAccountNumber}}));
  EXPECT_EQ(notifications(), std::vector<std::string>{"Account number not recognized by Orbelin."});
  EXPECT_TRUE(std::holds_alternative<OperationStatus::Failed>(app_.status.value));
  EXPECT_FALSE(app_.pending.active());
}

TEST_F(SubmitTest, PortReplacesOnlyTheEditedModesPort) {
  app_.settings = demo_settings();  // udp2tcp 443, shadowsocks any, wireguard 51820, lwo any; auto
  // "0443" parses as 443 and sets only shadowsocks; the other modes keep their held ports.
  EXPECT_FALSE(submit(Modal{Modal::Port{"0443", DialogFocus::Input, types::SelectedObfuscation::Shadowsocks}}));
  // Blank input clears the WireGuard port to any.
  EXPECT_FALSE(submit(Modal{Modal::Port{" ", DialogFocus::Input, types::SelectedObfuscation::WireguardPort}}));
  const auto requests = sent<mi::ObfuscationSettings>(M::SetObfuscationSettings);
  ASSERT_EQ(requests.size(), 2U);
  EXPECT_EQ(requests[0].selected_obfuscation(), 0);
  EXPECT_EQ(requests[0].shadowsocks().port(), 443U);
  EXPECT_EQ(requests[0].udp2tcp().port(), 443U);
  EXPECT_EQ(requests[0].wireguard_port().port(), 51820U);
  EXPECT_FALSE(requests[0].lwo().has_port());
  EXPECT_FALSE(requests[1].wireguard_port().has_port()) << "blank means any port";
  // The second request also starts from the held settings, so udp2tcp keeps 443.
  EXPECT_EQ(requests[1].udp2tcp().port(), 443U);
  EXPECT_EQ(app_.pending, (PendingRecord{PendingKind::Settings, 0, OperationId::AntiCensorshipPort}));

  // PERMISSION_DENIED has no sentence of its own, so the text uses the label and the generic
  // prefix.
  daemon_.fail_next(M::SetObfuscationSettings, Code::PERMISSION_DENIED, "no");
  EXPECT_FALSE(submit(Modal{Modal::Port{"1", DialogFocus::Input, types::SelectedObfuscation::Lwo}}));
  const auto texts = notifications();
  ASSERT_EQ(texts.size(), 1U);
  EXPECT_TRUE(texts[0].starts_with("Could not port update. " + kGenericPrefix)) << texts[0];
}

TEST_F(SubmitTest, VoucherRedeemsRefreshesTheAccountAndTellsTheDaysAdded) {
  // Replies for the refresh that follows the redemption.
  daemon_.set_reply(M::GetDevice, logged_in());
  daemon_.set_reply(M::GetAccountData, account(kNewExpiry));
  const std::pair<std::uint64_t, std::string> cases[] = {
      {3'000'000, "Voucher accepted - added 34 days. New expiry: Jan 5, 2026 12:00 PM"},
      {86'399, "Voucher accepted - added 0 days. New expiry: Jan 5, 2026 12:00 PM"},
  };
  // Requests and account are cleared in each case, so the checks see only this submission.
  for (const auto& [seconds, text] : cases) {
    SCOPED_TRACE(text);
    daemon_.clear_requests();
    app_.account = {};
    daemon_.set_reply(M::SubmitVoucher, voucher(seconds));
    // " 1234 " is trimmed to "1234" before sending.
    EXPECT_FALSE(submit(Modal{Modal::Voucher{" 1234 "}}));
    EXPECT_EQ(notifications(), std::vector<std::string>{text});
    EXPECT_EQ(sent<google::protobuf::StringValue>(M::SubmitVoucher).at(0).value(), "1234");
    // The redemption, then the refresh's calls in the order they are made.
    EXPECT_EQ(methods_called(), (std::vector<M>{M::SubmitVoucher, M::UpdateDevice, M::GetDevice, M::GetAccountData}));
    EXPECT_EQ(app_.status.value, (OperationStatus{OperationStatus::Succeeded{OperationId::RedeemVoucher}}).value);
    ASSERT_TRUE(app_.account.account_data.has_value());
    EXPECT_EQ(app_.account.account_data->expiry.unix_seconds(), kNewExpiry);
    ASSERT_NE(app_.account.device_state.logged_in(), nullptr);
  }
}

TEST_F(SubmitTest, VoucherTheDaemonRefusesClosesWithItsSentence) {
  // NOT_FOUND maps to its own sentence; the refresh never runs and the account stays empty.
  daemon_.fail_next(M::SubmitVoucher, Code::NOT_FOUND);
  EXPECT_FALSE(submit(Modal{Modal::Voucher{"1234"}}));
  EXPECT_EQ(notifications(), std::vector<std::string>{"Voucher code is not valid."});
  EXPECT_EQ(methods_called(), std::vector<M>{M::SubmitVoucher});
  EXPECT_FALSE(app_.account.account_data.has_value());
  const auto* failed = std::get_if<OperationStatus::Failed>(&app_.status.value);
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->id, OperationId::RedeemVoucher);
}

TEST_F(SubmitTest, VoucherWhoseRefreshFailsIsReportedAsFailed) {
  // The redemption succeeds, but the failed device read makes the whole operation count as failed,
  // with the daemon's message appended.
  daemon_.set_reply(M::SubmitVoucher, voucher(86'400));
  daemon_.fail_next(M::GetDevice, Code::PERMISSION_DENIED, "device read refused");
  EXPECT_FALSE(submit(Modal{Modal::Voucher{"1234"}}));
  const auto texts = notifications();
  ASSERT_EQ(texts.size(), 1U);
  EXPECT_TRUE(texts[0].starts_with("Could not redeem voucher. " + kGenericPrefix)) << texts[0];
  EXPECT_NE(texts[0].find("device read refused"), std::string::npos) << texts[0];
  const auto* failed = std::get_if<OperationStatus::Failed>(&app_.status.value);
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->id, OperationId::RedeemVoucher);
  // The account is not replaced when the refresh fails.
  EXPECT_FALSE(app_.account.account_data.has_value());
}

TEST_F(SubmitTest, CustomDnsAddAppendsToTheHeldServersAndKeepsTheRest) {
  app_.settings = demo_settings();  // 9.9.9.9 and 2620:fe::fe, three blockers on
  // The surrounding spaces are trimmed, and the address is appended even though it is already
  // listed.
  EXPECT_FALSE(submit(Modal{Modal::CustomDns{std::nullopt, " 9.9.9.9 "}}));
  const auto requests = sent<mi::DnsOptions>(M::SetDnsOptions);
  ASSERT_EQ(requests.size(), 1U);
  EXPECT_EQ(requests[0].state(), 0);
  // The blockers are copied from the held settings, so only the address list changes.
  EXPECT_TRUE(requests[0].default_options().block_ads());
  EXPECT_TRUE(requests[0].default_options().block_malware());
  EXPECT_FALSE(requests[0].default_options().block_gambling());
  EXPECT_EQ(std::vector<std::string>(requests[0].custom_options().addresses().begin(),
                                     requests[0].custom_options().addresses().end()),
            (std::vector<std::string>{"9.9.9.9", "2620:fe::fe", "9.9.9.9"}))
      << "a server already listed is sent twice";
  // The pending settings record waits for the daemon's settings event.
  EXPECT_EQ(app_.pending, (PendingRecord{PendingKind::Settings, 0, OperationId::AddCustomDnsServer}));
  EXPECT_EQ(methods_called(), std::vector<M>{M::SetDnsOptions});
}

TEST_F(SubmitTest, CustomDnsAddWithoutHeldSettingsBuildsOnTheDaemonsOwn) {
  daemon_.set_reply(M::GetSettings, orbelin::testing::build_demo_settings());
  // Without held settings the daemon's settings are fetched first; the address is sent in
  // lowercase form.
  EXPECT_FALSE(submit(Modal{Modal::CustomDns{std::nullopt, "2001:DB8::53"}}));
  EXPECT_EQ(methods_called(), (std::vector<M>{M::GetSettings, M::SetDnsOptions}));
  const auto requests = sent<mi::DnsOptions>(M::SetDnsOptions);
  ASSERT_EQ(requests.size(), 1U);
  EXPECT_TRUE(requests[0].default_options().block_trackers());
  EXPECT_EQ(requests[0].custom_options().addresses_size(), 3);
  EXPECT_EQ(requests[0].custom_options().addresses(2), "2001:db8::53");
  EXPECT_FALSE(app_.settings.has_value()) << "only the daemon's settings event changes the held settings";

  daemon_.clear_requests();
  // When that fetch fails nothing is sent, and the failure is recorded under the add operation.
  daemon_.fail_next(M::GetSettings, Code::PERMISSION_DENIED, "settings refused");
  EXPECT_FALSE(submit(Modal{Modal::CustomDns{std::nullopt, "1.1.1.1"}}));
  EXPECT_EQ(methods_called(), std::vector<M>{M::GetSettings}) << "never sent from defaults";
  const auto texts = notifications();
  ASSERT_EQ(texts.size(), 1U);
  EXPECT_TRUE(texts[0].starts_with("Could not custom DNS server. " + kGenericPrefix)) << texts[0];
  const auto* failed = std::get_if<OperationStatus::Failed>(&app_.status.value);
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->id, OperationId::AddCustomDnsServer);
}

TEST_F(SubmitTest, CustomDnsEditReplacesOneServerOrFailsOutOfRange) {
  app_.settings = demo_settings();
  // Index 1 is replaced and index 0 keeps its address.
  EXPECT_FALSE(submit(Modal{Modal::CustomDns{1, "1.0.0.1"}}));
  auto requests = sent<mi::DnsOptions>(M::SetDnsOptions);
  ASSERT_EQ(requests.size(), 1U);
  EXPECT_EQ(requests[0].custom_options().addresses(0), "9.9.9.9");
  EXPECT_EQ(requests[0].custom_options().addresses(1), "1.0.0.1");
  EXPECT_EQ(app_.pending, (PendingRecord{PendingKind::Settings, 0, OperationId::ReplaceCustomDnsServer}));

  // The list changed since the modal opened: a failed operation, and the modal closes.
  EXPECT_FALSE(submit(Modal{Modal::CustomDns{3, "1.0.0.1"}}));
  EXPECT_EQ(notifications(), std::vector<std::string>{"Could not custom DNS server. " + kGenericPrefix +
                                                      "custom DNS address index 3 is out of range (have 2)"});
  // The status keeps the CallError text with its "validation error: " prefix, while the
  // notification shows only the message.
  EXPECT_EQ(app_.status.value,
            (OperationStatus{OperationStatus::Failed{
                 "validation error: custom DNS address index 3 is out of range (have 2)",
                 OperationId::ReplaceCustomDnsServer}})
                .value);
  // With no held settings the snapshot is empty, so even index 0 is out of range ("have 0").
  app_.settings.reset();
  EXPECT_FALSE(submit(Modal{Modal::CustomDns{0, "1.0.0.1"}}));
  EXPECT_EQ(notifications(), std::vector<std::string>{"Could not custom DNS server. " + kGenericPrefix +
                                                      "custom DNS address index 0 is out of range (have 0)"});
  // Only the first edit reached the daemon.
  EXPECT_EQ(daemon_.request_count(M::SetDnsOptions), 1U);
}

TEST_F(SubmitTest, ProcessIdIsAddedAndTheListFetchedAgain) {
  // The list stream yields two PIDs and then ends with OK.
  daemon_.set_stream_script(M::GetSplitTunnelProcesses, {{pid_item(9), pid_item(1234)}, grpc::Status::OK});
  // "+1234" passes the check as 1234.
  EXPECT_FALSE(submit(Modal{Modal::SplitTunnelPid{"+1234"}}));
  EXPECT_EQ(methods_called(), (std::vector<M>{M::AddSplitTunnelProcess, M::GetSplitTunnelProcesses}));
  EXPECT_EQ(app_.split_tunnel_pids, (std::vector<std::int32_t>{9, 1234}));
  EXPECT_EQ(app_.status.value,
            (OperationStatus{OperationStatus::Succeeded{OperationId::AddSplitTunnelProcess}}).value);

  // The add is sent, but the failed fetch fails the whole operation and keeps the previous list.
  daemon_.fail_next(M::GetSplitTunnelProcesses, Code::PERMISSION_DENIED);
  EXPECT_FALSE(submit(Modal{Modal::SplitTunnelPid{"5"}}));
  EXPECT_EQ(app_.split_tunnel_pids, (std::vector<std::int32_t>{9, 1234})) << "a failed list keeps the old one";
  const auto texts = notifications();
  ASSERT_EQ(texts.size(), 1U);
  EXPECT_TRUE(texts[0].starts_with("Could not add split-tunnel PID. " + kGenericPrefix)) << texts[0];
}

TEST_F(SubmitTest, OverrideWithOnlyAnIpv6AddressSendsNoIpv4) {
  // The hostname is trimmed, the IPv6 address lowercased, and the empty IPv4 field leaves
  // ipv4_addr_in unset.
  EXPECT_FALSE(submit(Modal{RelayOverrideModal{" se-got-wg-001 ", "", "2001:DB8::7"}}));
  const auto requests = sent<mi::RelayOverride>(M::SetRelayOverride);
  ASSERT_EQ(requests.size(), 1U);
  EXPECT_EQ(requests[0].hostname(), "se-got-wg-001");
  EXPECT_FALSE(requests[0].has_ipv4_addr_in());
  EXPECT_EQ(requests[0].ipv6_addr_in(), "2001:db8::7");
  EXPECT_EQ(app_.pending, (PendingRecord{PendingKind::Settings, 0, OperationId::SetRelayOverride}));

  daemon_.fail_next(M::SetRelayOverride, Code::PERMISSION_DENIED);
  EXPECT_FALSE(submit(Modal{RelayOverrideModal{"h", "10.0.0.1", ""}}));
  const auto texts = notifications();
  ASSERT_EQ(texts.size(), 1U);
  EXPECT_TRUE(texts[0].starts_with("Could not set relay override. " + kGenericPrefix)) << texts[0];
}

TEST(VoucherAcceptedText, DaysAreWholeAndTheExpiryIsLocal) {
  const auto expiry = types::utc_from_timestamp_seconds(kNewExpiry).value();
  // An offset of 3600 shows the expiry one hour later; 2'592'000 seconds is exactly 30 days.
  EXPECT_EQ(voucher_accepted_text({2'592'000, expiry}, 3600),
            "Voucher accepted - added 30 days. New expiry: Jan 5, 2026 1:00 PM");
  // Thirteen hours west moves the time back across midnight into the previous day; 0 seconds gives
  // 0 days.
  EXPECT_EQ(voucher_accepted_text({0, expiry}, -13 * 3600),
            "Voucher accepted - added 0 days. New expiry: Jan 4, 2026 11:00 PM");
}

// Keeps every event, whatever its level or target.
class RecordingSink : public logging::Sink {
 public:
  // Accepts every level and target, so every event reaches write().
  [[nodiscard]] bool enabled(logging::Level, std::string_view) const override { return true; }
  void write(const logging::Event& event) override {
    // write() and events() share the mutex, so reading the events can't race a write.
    std::lock_guard lock(mutex_);
    events_.push_back(event);
  }
  std::vector<logging::Event> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }

 private:
  // Mutable so that the const events() can lock it.
  mutable std::mutex mutex_;
  std::vector<logging::Event> events_;
};

TEST_F(SubmitTest, TheAccountNumberNeverReachesALogEvent) {
  auto sink = std::make_shared<RecordingSink>();
  // set_sink returns the sink it replaced, which is restored once all the logging under test has
  // run.
  const auto previous = logging::set_sink(sink);

  ModalSlot slot = Modal{Modal::Account{}};
  // Typing each digit through the key handler and then pressing Enter covers the key path as well
  // as direct submission.
  for (const char c : std::string(kAccountNumber)) {
    handle_modal_key(slot, app_, rpc(), term::char_key(static_cast<char32_t>(c)));
  }
  handle_modal_key(slot, app_, rpc(), term::key(term::KeyCode::Enter));
  // The daemon's error details repeat the number, so failure reporting is checked too.
  daemon_.fail_next(M::LoginAccount, Code::INTERNAL, kAccountNumber);  // even a daemon echoing it back
  slot = Modal{Modal::Account{kAccountNumber}};
  submit_open_modal(slot, app_, rpc());
  // Seventeen digits: rejected input, whose text must not carry the number either.
  slot = Modal{Modal::Account{std::string(kAccountNumber) + "9"}};
  submit_open_modal(slot, app_, rpc());
  // The canary proves the sink receives events, so the check below can't pass with an empty list.
  logging::trace("orbelin_tui::tui", "canary");
  logging::set_sink(previous);

  const auto events = sink->events();
  ASSERT_FALSE(events.empty()) << "the sink saw the canary";
  // Both the message and every field value are searched.
  for (const logging::Event& event : events) {
    EXPECT_EQ(event.message.find(kAccountNumber), std::string::npos) << event.message;
    for (const logging::Field& field : event.fields) {
      EXPECT_EQ(field.value.find(kAccountNumber), std::string::npos) << field.name << "=" << field.value;
    }
  }
  // Two logins reach the daemon; the seventeen-digit input is rejected before sending.
  EXPECT_EQ(daemon_.request_count(M::LoginAccount), 2U);
}

}  // namespace
}  // namespace orbelin::tui::modals
