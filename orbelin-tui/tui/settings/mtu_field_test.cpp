// The MTU field against the fake daemon: its keys, what a submission sends, and the texts
// of what it refuses.
#include "orbelin-tui/tui/settings/mtu_field.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <google/protobuf/wrappers.pb.h>

#include "orbelin-tui/app/run_loop/daemon_updates.hpp"
#include "orbelin-tui/app/state/app_test_support.hpp"
#include "orbelin-tui/app/focus/action_ranges.hpp"
#include "orbelin-tui/integration/call_test_support.hpp"
#include "orbelin-tui/tui/settings/settings_test_support.hpp"

namespace orbelin::tui {
namespace {

using app::OperationId;
using app::OperationStatus;
using M = integration::testing::FakeMethod;

// What sent() returns when the fake daemon recorded no SetWireguardMtu request, and what a case
// expects then.
constexpr const char* kNothing = "nothing";

using term::key;

// Widens an ASCII character into a key event. It is used for the digits and for the stray
// characters the cases type.
term::KeyEvent digit(char c) { return term::char_key(static_cast<char32_t>(c)); }

// Each test starts on the VPN page of the Settings tab with the MTU field focused, so the keys
// reach handle_mtu_key as they would in the running app.
class MtuFieldTest : public integration::testing::DaemonTest {
 protected:
  MtuFieldTest() {
    app_.switch_tab(app::kSettingsTab);
    app_.push_page(app::Page::Vpn);
    app_.focus = app::settings_ids::mtu_field;
  }

  // The MTU the App's settings hold; none without settings.
  void hold_mtu(bool settings, std::optional<std::uint16_t> mtu) {
    // Resets first, so a case without settings leaves none behind from the previous case in the
    // table.
    app_.settings.reset();
    if (!settings) return;
    app_.settings.emplace();
    app_.settings->tunnel_options.mtu = mtu;
  }

  void type(std::string_view text) {
    // The handled flag is dropped; tests that care about it check the entry's text instead.
    for (const char c : text) (void)settings::handle_mtu_key(digit(c), app_, rpc());
  }

  // The values of the SetWireguardMtu requests, or "nothing".
  std::string sent() const {
    const std::vector<std::string> requests = daemon_.requests(M::SetWireguardMtu);
    // Only the last request is decoded, as each case makes at most one after clear_requests.
    if (requests.empty()) return kNothing;
    google::protobuf::UInt32Value value;
    // The body is parsed as a protobuf UInt32Value. A body carrying no value parses as 0, which is
    // what the "cleared" case expects.
    return value.ParseFromString(requests.back()) ? std::to_string(value.value()) : "undecodable";
  }

  std::vector<std::string> notifications() { return app::testing::take_notifications(app_); }

  // Drawing is what copies the held MTU into an unfocused entry, as the last test relies on.
  void draw_vpn_page() { (void)settings::testing::draw_current_page(app_, {0, 0, 46, 28}); }

  app::App app_;
};

// Each case resets the daemon's log, the held settings, the status and the pending record. It then
// types its text straight into mtu_input, so submit_mtu is tested without key handling.
TEST_F(MtuFieldTest, ASubmissionSendsOnlyAChangedValueWithinTheRange) {
  const std::string range_failure = "MTU 1500 is outside the valid range 1280..=1420";
  // A status unrelated to MTU. The cases that neither send nor fail expect it left untouched.
  const OperationStatus earlier{OperationStatus::Succeeded{OperationId::LanToggle}};
  // A value that was sent leaves MtuUpdate Running until the daemon's settings event. The pending
  // record is active exactly in these cases, as the last expectation checks.
  const OperationStatus awaiting{OperationStatus::Running{OperationId::MtuUpdate}};
  struct Case {
    const char* name;
    bool settings;
    std::optional<std::uint16_t> mtu;
    std::string text;
    const char* sent;
    OperationStatus status;
    std::vector<std::string> posted;
  };
  // clang-format off
  const Case cases[] = {
      {"in range", true, 1400, "1380", "1380", awaiting, {}},
      {"the range's ends", true, 1400, "1420", "1420", awaiting, {}},
      {"cleared", true, 1380, "", "0", awaiting, {}},
      {"unchanged", true, 1380, "1380", kNothing, earlier, {}},
      {"nothing set, nothing typed", true, std::nullopt, "", kNothing, earlier, {}},
      {"no settings, nothing typed", false, std::nullopt, "", kNothing, earlier, {}},
      {"no settings, a number", false, std::nullopt, "1300", "1300", awaiting, {}},
      {"above the range", true, 1380, "1500", kNothing,
       OperationStatus{OperationStatus::Failed{"validation error: " + range_failure, OperationId::MtuUpdate}},
       {"Could not MTU update. Check Orbelin daemon/login state and try again. Details: " + range_failure}},
      {"zero", true, 1380, "0", kNothing,
       OperationStatus{OperationStatus::Failed{"validation error: MTU 0 is outside the valid range 1280..=1420",
                                               OperationId::MtuUpdate}},
       {"Could not MTU update. Check Orbelin daemon/login state and try again. Details: MTU 0 is outside the "
        "valid range 1280..=1420"}},
      {"not a number", true, 1380, "+", kNothing, earlier, {"MTU must be a number between 0 and 65535"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    daemon_.clear_requests();
    hold_mtu(c.settings, c.mtu);
    app_.status = earlier;
    app_.pending = {};
    // Empties the entry before typing. The "cleared" and "nothing typed" cases submit this empty
    // text.
    app_.mtu_input.set_mtu_text(std::nullopt);
    for (const char ch : c.text) app_.mtu_input.mtu_push_char(static_cast<char32_t>(ch));

    submit_mtu(app_, rpc());
    EXPECT_EQ(sent(), c.sent);
    EXPECT_EQ(app_.status, c.status);
    EXPECT_EQ(notifications(), c.posted);
    // Pending is compared with awaiting, so a failed or unsent case must leave no pending record.
    EXPECT_EQ(app_.pending.active(), c.status == awaiting);
  }
}

// The fake daemon refuses the next SetWireguardMtu. The request is still recorded, MtuUpdate ends
// Failed, and one notification carries the operation's label.
TEST_F(MtuFieldTest, ADaemonFailureIsReportedUnderTheMtuUpdateLabel) {
  hold_mtu(true, 1380);
  daemon_.fail_next(M::SetWireguardMtu, grpc::StatusCode::INVALID_ARGUMENT, "no");
  type("1300");
  (void)settings::handle_mtu_key(key(term::KeyCode::Enter), app_, rpc());
  EXPECT_EQ(sent(), "1300");
  const auto* failed = std::get_if<OperationStatus::Failed>(&app_.status.value);
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->id, OperationId::MtuUpdate);
  const std::vector<std::string> posted = notifications();
  ASSERT_EQ(posted.size(), 1U);
  EXPECT_TRUE(posted[0].starts_with(
      "Could not MTU update. Check Orbelin daemon/login state and try again. Details: "));
}

// Walks one entry through every key. Four Backspaces empty "1380" and "14005" stops at four
// digits. q and Down are not used, Esc restores "1380" and then falls through, and Enter submits
// "1385".
TEST_F(MtuFieldTest, TheKeysTypeDeleteSubmitAndAbort) {
  hold_mtu(true, 1380);
  app_.mtu_input.set_mtu_text(1380);
  // Backspace deletes; digits type, a fifth is ignored; other characters are not the field's.
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(settings::handle_mtu_key(key(term::KeyCode::Backspace), app_, rpc()));
  type("14005");
  EXPECT_EQ(app_.mtu_input.mtu_text(), "1400");
  EXPECT_FALSE(settings::handle_mtu_key(term::char_key(U'q'), app_, rpc()));
  EXPECT_FALSE(settings::handle_mtu_key(key(term::KeyCode::Down), app_, rpc()));
  // The entry "1400" differs from the held 1380, which is what lets the first Esc below be the
  // field's.
  EXPECT_TRUE(app_.mtu_input_changed());

  // Esc gives the held value back and keeps the field; a second Esc is not the field's.
  EXPECT_TRUE(settings::handle_mtu_key(key(term::KeyCode::Esc), app_, rpc()));
  EXPECT_EQ(app_.mtu_input.mtu_text(), "1380");
  // The entry now equals the held 1380, so this Esc is not the field's and returns false.
  EXPECT_FALSE(settings::handle_mtu_key(key(term::KeyCode::Esc), app_, rpc()));
  // Neither editing nor Esc reaches the daemon.
  EXPECT_EQ(daemon_.request_count(), 0U);

  (void)settings::handle_mtu_key(key(term::KeyCode::Backspace), app_, rpc());
  // Backspace leaves "138" and "5" makes "1385", a changed value inside 1280..=1420, so Enter
  // sends it.
  type("5");
  EXPECT_TRUE(settings::handle_mtu_key(key(term::KeyCode::Enter), app_, rpc()));
  EXPECT_EQ(sent(), "1385");
  EXPECT_EQ(app_.status, (OperationStatus{OperationStatus::Running{OperationId::MtuUpdate}}));
}

// The user's typing survives a settings event while the field is focused, and gives way
// to the daemon's value once it is not.
TEST_F(MtuFieldTest, TypingSurvivesASettingsEventWhileFocused) {
  // Moves focus elsewhere first, so that drawing copies the held 1380 into the entry.
  hold_mtu(true, 1380);
  app_.focus = app::settings_ids::server_ip_override_link;
  draw_vpn_page();
  EXPECT_EQ(app_.mtu_input.mtu_text(), "1380");
  app_.focus = app::settings_ids::mtu_field;
  (void)settings::handle_mtu_key(key(term::KeyCode::Backspace), app_, rpc());
  (void)settings::handle_mtu_key(key(term::KeyCode::Backspace), app_, rpc());
  // Two Backspaces from "1380" leave "13".
  EXPECT_EQ(app_.mtu_input.mtu_text(), "13");

  types::Settings changed = *app_.settings;
  changed.tunnel_options.mtu = 1300;
  // A settings event with MTU 1300 arrives while the field is focused; the redraw keeps the user's
  // "13".
  app::apply_daemon_update(app_, changed, {});
  draw_vpn_page();
  EXPECT_EQ(app_.mtu_input.mtu_text(), "13");

  // Once focus moves away, the next draw replaces the entry with the daemon's 1300.
  app_.focus = app::settings_ids::server_ip_override_link;
  draw_vpn_page();
  EXPECT_EQ(app_.mtu_input.mtu_text(), "1300");
}

}  // namespace
}  // namespace orbelin::tui
