// The Account and Devices pages drawn headless: logged in, logged out and revoked; the
// account number hidden and shown; the devices list with its error line and its limit.
#include "orbelin-tui/tui/account_page/account_page.hpp"

#include <gtest/gtest.h>

#include <string>  // std::string
#include <vector>  // std::vector

#include "orbelin-tui/app/focus/action_ranges.hpp"
#include "orbelin-tui/tui/account_page/account_test_support.hpp"
#include "orbelin-tui/tui/dates/pinned_zone.hpp"
#include "orbelin-tui/tui/widgets/focus_item_printing.hpp"
#include "platform/tui/snapshot.hpp"

namespace orbelin::tui::account {
namespace {

using namespace account::testing;
using tui::testing::PinnedZone;
using app::ActionId;
using app::FocusItem;
using app::FocusKind;
using toolkit::Buffer;
using toolkit::Rect;

// The content rows of a 50 x 36 frame, at the origin: a root page gets 48 x 29 and a
// sub-page, under its header, 48 x 28; the page is drawn one column in from each side.
constexpr Rect kRootRow{0, 0, 48, 29};
constexpr Rect kSubPageRow{0, 0, 48, 28};

// Compares the buffer with the text file of that name in the ORBELIN_ACCOUNT_SNAPSHOTS directory.
void expect_snapshot(const Buffer& buffer, const std::string& name) {
  EXPECT_TRUE(toolkit::matches_snapshot_file(buffer, std::string(ORBELIN_ACCOUNT_SNAPSHOTS) + "/" + name + ".txt"));
}

// Concatenates the symbol of every cell in row `y`, across the buffer's full width.
std::string row_text(const Buffer& buffer, std::uint16_t y) {
  std::string out;
  for (std::uint16_t x = 0; x < buffer.area().width; ++x) out += buffer.at(x, y).symbol();
  return out;
}

class AccountPageTest : public ::testing::Test {
 protected:
  // The grid is reset for each draw so ids() reflects only that draw. The page area is the row
  // shrunk by one column on each side.
  Buffer draw_with(void (*drawer)(const PageBody&), Rect row) {
    Buffer buffer(row);
    grid = app::FocusGrid{};
    drawer(PageBody{app, buffer, grid, row.shrink(1, 0), row});
    return buffer;
  }
  Buffer draw_account() { return draw_with(draw, kRootRow); }
  Buffer draw_devices_page(Rect row = kSubPageRow) { return draw_with(account::draw_devices, row); }

  // The ids of the grid, row by row.
  std::vector<std::vector<ActionId>> ids() const {
    std::vector<std::vector<ActionId>> rows;
    for (const auto& row : grid.rows()) {
      if (row.empty()) continue;
      auto& ids = rows.emplace_back();
      for (const FocusItem& item : row) ids.push_back(item.id);
    }
    return rows;
  }

  PinnedZone zone{"UTC0"};
  app::App app;
  app::FocusGrid grid;
};

TEST(AccountNumberAsShown, HiddenOrInGroupsOfFour) {
  EXPECT_EQ(account_number_as_shown("1234567812345678", false), "**** **** **** ****");
  EXPECT_EQ(account_number_as_shown("123", false), "**** **** **** ****");
  EXPECT_EQ(account_number_as_shown("1234567812345678", true), "1234 5678 1234 5678");
  EXPECT_EQ(account_number_as_shown("123456789a", true), "1234 5678 9a");
  EXPECT_EQ(account_number_as_shown("1234", true), "1234");
  EXPECT_EQ(account_number_as_shown("", true), "");
  // The non-ASCII letters take several bytes each but still count as single characters.
  EXPECT_EQ(account_number_as_shown("ÄÖÜß12", true), "ÄÖÜß 12") << "counted in characters";
}

TEST_F(AccountPageTest, LoggedOut) {
  app.focus = app::account_log_in_id;
  expect_snapshot(draw_account(), "logged_out");
  EXPECT_EQ(ids(), (std::vector<std::vector<ActionId>>{{app::account_log_in_id}}));
}

TEST_F(AccountPageTest, RevokedLineIsCutAtTheAreasWidth) {
  app.account.device_state = types::DeviceState{types::DeviceState::Revoked{}};
  const Buffer buffer = draw_account();
  expect_snapshot(buffer, "revoked");
  // The leading space comes from the one-column inset, and the text is cut at the inset area's
  // right edge.
  EXPECT_EQ(row_text(buffer, 0), " Device was revoked from this account. Log in t ");
}

TEST_F(AccountPageTest, LoggedInWithTheNumberHidden) {
  app.account.device_state = logged_in();
  app.account.account_data = account_data();
  app.focus = app::account_show_number_id;
  expect_snapshot(draw_account(), "logged_in");
  EXPECT_EQ(ids(), (std::vector<std::vector<ActionId>>{{app::account_manage_devices_id},
                                                        {app::account_show_number_id},
                                                        {app::account_buy_credit_id},
                                                        {app::account_redeem_voucher_id},
                                                        {app::account_log_out_id}}));
}

TEST_F(AccountPageTest, LoggedInWithTheNumberShownAndTheAccountStillLoading) {
  app.account.device_state = logged_in();
  app.account_number_shown = true;
  app.focus = app::account_log_out_id;
  const Buffer buffer = draw_account();
  expect_snapshot(buffer, "logged_in_shown_loading");
  // The shown number is grouped in fours, with the toggle button at the right end of the row.
  EXPECT_EQ(row_text(buffer, 6), " 1234 5678 1234 5678                     [Hide] ");
  EXPECT_EQ(row_text(buffer, 10), " (loading…)                                     ");
  // The min(1) spacer pushes the button down to the last of the 29 lines.
  EXPECT_EQ(row_text(buffer, 28).find("[Log out]"), 19U) << "on the bottom line";
}

TEST_F(AccountPageTest, DevicesListsTheOtherDevicesWithTheirButtons) {
  app.account.device_state = logged_in(device("d-2", "tidy otter"));
  app.devices = {device("d-1", "brave   koala", 1'700'000'000), device("d-2", "tidy otter"),
                 device("d-3", "quick fox")};
  app.focus = app::device_remove_buttons.at(1);
  expect_snapshot(draw_devices_page(), "devices");
  // Only d-1 and d-3 get Remove buttons, and the current device is not listed among them.
  EXPECT_EQ(ids(), (std::vector<std::vector<ActionId>>{{app::devices_rotate_key_id},
                                                        {app::device_remove_buttons.first},
                                                        {app::device_remove_buttons.at(1)}}));
}

TEST_F(AccountPageTest, DevicesWithAListingErrorAndNoDevice) {
  app.devices_error = "daemon RPC error: Management RPC server or client error";
  expect_snapshot(draw_devices_page(), "devices_error_logged_out");
  // Without a login there is neither a rotate button nor any other device, so no ids are
  // registered.
  EXPECT_TRUE(ids().empty());
}

TEST_F(AccountPageTest, CreationDateIsTheLocalDay) {
  app.account.device_state = logged_in(device("d-2", "tidy otter"));  // created 23:30 UTC
  const Buffer utc = draw_devices_page();
  // Row 7 is the current device's creation line: four header lines, "Current device:", a blank and
  // the name come before it.
  EXPECT_EQ(row_text(utc, 7), "     Created: 2026-01-05                        ");
  PinnedZone::pin("UTC-1");  // one hour east of UTC
  const Buffer east = draw_devices_page();
  EXPECT_EQ(row_text(east, 7), "     Created: 2026-01-06                        ");
}

// 20 other devices are more than the 16 ids in the Remove range. A 60-line area gives every
// laid-out row room.
TEST_F(AccountPageTest, OnlySixteenOtherDevicesGetButtons) {
  app.account.device_state = logged_in();
  app.devices.emplace();
  for (int i = 0; i < 20; ++i) app.devices->push_back(device("o-" + std::to_string(i), "device " + std::to_string(i)));
  const Buffer buffer = draw_devices_page(Rect{0, 0, 48, 60});
  std::vector<std::vector<ActionId>> expected = {{app::devices_rotate_key_id}};
  for (ActionId i = 0; i < 16; ++i) expected.push_back({app::device_remove_buttons.at(i)});
  EXPECT_EQ(ids(), expected);
  EXPECT_EQ(row_text(buffer, 12 + 2 * 15).substr(0, 14), "   - Device 15");
  EXPECT_EQ(row_text(buffer, 12 + 2 * 16), std::string(48, ' ')) << "the 17th is laid out, not drawn";
}

}  // namespace
}  // namespace orbelin::tui::account
