// Drawing the modals: the popups and their texts, the items they register, what is cut.
#include "orbelin-tui/tui/modals/modal_view.hpp"

#include <gtest/gtest.h>

#include <string>  // std::string
#include <vector>  // std::vector

#include "orbelin-tui/tui/widgets/focus_item_printing.hpp"
#include "platform/tui/snapshot.hpp"

namespace orbelin::tui {
namespace {

using app::FocusItem;
using app::FocusKind;
using toolkit::Buffer;
using toolkit::Color;
using toolkit::Rect;

// A page that filled the screen with dots and registered one item.
struct Screen {
  // The page's drawing; draw_modal paints over it in place, so any cell the popup doesn't cover
  // still holds a dot.
  Buffer buffer;
  // Starts with one page item, so each test can tell whether draw_modal emptied the grid (modal
  // open) or kept it (no modal).
  app::FocusGrid grid;

  // Every row is filled with dots before a modal draws, so untouched cells read '.' in row().
  Screen(std::uint16_t width, std::uint16_t height) : buffer(Rect{0, 0, width, height}) {
    for (std::uint16_t y = 0; y < height; ++y) (void)buffer.set_string(0, y, std::string(width, '.'), {});
    // Item 16 at the top-left corner stands for the page's own focusable item.
    grid.push_item(FocusItem{16, Rect{0, 0, 4, 1}, FocusKind::Button});
  }

  void draw(const ModalSlot& slot) { draw_modal(buffer, buffer.area(), slot, grid); }

  // Flattens the grid row by row, so the expected vectors list items top row first, then left to
  // right within a row.
  [[nodiscard]] std::vector<FocusItem> items() const {
    std::vector<FocusItem> all;
    for (const auto& row : grid.rows()) all.insert(all.end(), row.begin(), row.end());
    return all;
  }

  // Joins every cell's symbol across the full width; the border glyphs take more than one byte, so
  // the string can be longer than the width.
  [[nodiscard]] std::string row(std::uint16_t y) const {
    std::string text;
    for (std::uint16_t x = 0; x < buffer.area().width; ++x) text += buffer.at(x, y).symbol();
    return text;
  }
};

// ORBELIN_MODAL_SNAPSHOTS is a directory given at build time; `name` selects name.txt inside it.
void expect_snapshot(const Buffer& buffer, const std::string& name) {
  EXPECT_TRUE(toolkit::matches_snapshot_file(buffer, std::string(ORBELIN_MODAL_SNAPSHOTS) + "/" + name + ".txt"));
}

TEST(ModalView, NoModalDrawsNothingAndKeepsThePagesItems) {
  Screen screen(40, 12);
  const Buffer before = screen.buffer;
  // nullopt is the empty ModalSlot, the case where draw_modal leaves both the buffer and the grid
  // alone.
  screen.draw(std::nullopt);
  EXPECT_EQ(screen.buffer, before);
  EXPECT_EQ(screen.items(), (std::vector<FocusItem>{{16, Rect{0, 0, 4, 1}, FocusKind::Button}}));
}

TEST(ModalView, AccountLoginOverADimmedPage) {
  // 60% of 60 is 36 columns and 30% of 20 is 6 rows; centred, the popup spans x 12 to 47 and y 7
  // to 12, so its 34 inner columns start at x 13 and its last inner row is y 11, where the
  // expected items sit.
  Screen screen(60, 20);
  screen.draw(Modal{Modal::Account{"1234", DialogFocus::Input}});
  expect_snapshot(screen.buffer, "account_login");
  // Only the modal's items: the input line (a text field), then Cancel and the submit button.
  EXPECT_EQ(screen.items(), (std::vector<FocusItem>{{246, Rect{13, 9, 34, 1}, FocusKind::TextField},
                                                     {243, Rect{21, 11, 8, 1}, FocusKind::Button},
                                                     {244, Rect{31, 11, 8, 1}, FocusKind::Button}}));
  // items() hides the row boundaries, so the row split is checked directly: the input row, one row
  // shared by both buttons, then an empty row.
  ASSERT_EQ(screen.grid.rows().size(), 3U);
  EXPECT_EQ(screen.grid.rows()[1].size(), 2U) << "the two buttons share a row";
  EXPECT_TRUE(screen.grid.rows()[2].empty());
}

TEST(ModalView, FocusedButtonIsYellowAndTheInputIsNot) {
  Screen screen(60, 20);
  // Focus on Submit moves the yellow to the submit button; the input line and Cancel keep the
  // default Color{}.
  screen.draw(Modal{Modal::Voucher{"99", DialogFocus::Submit}});
  EXPECT_NE(screen.row(11).find("[Cancel]  [Redeem]"), std::string::npos) << screen.row(11);
  EXPECT_EQ(screen.buffer.at(13, 9).fg, Color{}) << "the input line";
  EXPECT_EQ(screen.buffer.at(21, 11).fg, Color{}) << "Cancel";
  // The Redeem column is found from the text, not fixed, because the centred button row starts
  // wherever the label widths put it.
  const std::uint16_t redeem = static_cast<std::uint16_t>(screen.row(11).find("[Redeem]"));
  EXPECT_EQ(screen.buffer.at(redeem, 11).fg, Color::yellow);
}

TEST(ModalView, TitlesPromptsAndSubmitLabels) {
  struct Case {
    Modal modal;
    std::string title;
    std::string prompt_start;
    std::string buttons;
  };
  const Case cases[] = {
      {Modal{Modal::Account{}}, "Account login", "Enter Orbelin account number", "[Cancel]  [Log in]"},
      {Modal{Modal::Port{"", DialogFocus::Input, types::SelectedObfuscation::Udp2Tcp}}, "Port",
       "Enter port for anti-censorship mode 'udp2tcp' (1-65535,", "[Cancel]  [Submit]"},
      {Modal{Modal::Voucher{}}, "Redeem voucher", "Enter voucher code:", "[Cancel]  [Redeem]"},
      {Modal{Modal::CustomDns{}}, "Custom DNS server", "Enter custom DNS server (IPv4 or", "[Cancel]  [Add]"},
      {Modal{Modal::CustomDns{1, "9.9.9.9"}}, "Custom DNS server", "Enter custom DNS server", "[Cancel]  [Save]"},
      {Modal{Modal::SplitTunnelPid{}}, "Add split-tunnel PID", "Enter process ID (positive", "[Cancel]  [Add]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title + " " + c.buttons);
    // Each case gets a fresh 100x30 screen, wide enough that the first prompt row holds the
    // expected prompt start.
    Screen screen(100, 30);
    screen.draw(c.modal);
    std::string all;
    for (std::uint16_t y = 0; y < 30; ++y) all += screen.row(y) + "\n";
    // "┌" followed by the title means the title begins right after the top-left corner; "│" before
    // the prompt means the prompt begins in the first inner column.
    EXPECT_NE(all.find("┌" + c.title), std::string::npos) << all;
    EXPECT_NE(all.find("│" + c.prompt_start), std::string::npos) << all;
    EXPECT_NE(all.find(c.buttons), std::string::npos) << all;
  }
}

TEST(ModalView, LongInputIsCutAtThePopupsEdge) {
  Screen screen(60, 20);
  screen.draw(Modal{Modal::CustomDns{std::nullopt, std::string(40, '1') + "END"}});
  // The 34 inner columns hold "> " and 32 of the 43 characters, so "END" and the rest are cut; 12
  // dots, a border, 34 inner cells, a border and 12 dots make up the 60 columns.
  EXPECT_EQ(screen.row(9), "............│> " + std::string(32, '1') + "│............");
}

TEST(ModalView, ServerIpOverrideForm) {
  Screen screen(60, 40);
  screen.draw(Modal{RelayOverrideModal{"se-got-wg-001", "10.0.0.1", "", RelayOverrideFocus::Ipv4}});
  expect_snapshot(screen.buffer, "relay_override");
  std::vector<app::ActionId> ids;
  for (const FocusItem& item : screen.items()) ids.push_back(item.id);
  // The three field ids come first in form order, then Cancel (243) and submit (244).
  EXPECT_EQ(ids, (std::vector<app::ActionId>{248, 249, 250, 243, 244}));
}

// On a 30-row terminal the form asks for more rows than the popup's 13 inner ones: the free
// row gives way first, then the blank rows from the bottom up, and the buttons stay.
TEST(ModalView, AFormTooLowForItsRowsGivesUpItsFreeAndBlankRowsFirst) {
  struct Case {
    std::uint16_t width;
    Rect inner;
    std::vector<std::string> rows;
  };
  // At width 46 the intro wraps to three rows instead of two, one row more, so besides the free
  // row the blank row above the buttons also goes; the button row stays last in both cases.
  const Case cases[] = {
      {46,
       {10, 8, 25, 13},
       {"Override the IPv4/IPv6", "in-address for a specific", "relay.", "", "Hostname:", "> se-got", "",
        "IPv4 in-address (leave bl", ">", "", "IPv6 in-address (leave bl", ">", "    [Cancel]  [Save]"}},
      {60,
       {13, 8, 34, 13},
       {"Override the IPv4/IPv6 in-address", "for a specific relay.", "", "Hostname:", "> se-got", "",
        "IPv4 in-address (leave blank to sk", ">", "", "IPv6 in-address (leave blank to sk", ">", "",
        "         [Cancel]  [Save]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    Screen screen(c.width, 30);
    screen.draw(Modal{RelayOverrideModal{"se-got", "", "", RelayOverrideFocus::Save}});
    std::vector<std::string> rows;
    // Reads only the inner rectangle, from inner.y up to bottom(), which is exclusive.
    for (std::uint16_t y = c.inner.y; y < c.inner.bottom(); ++y) {
      std::string row;
      for (std::uint16_t x = c.inner.x; x < c.inner.right(); ++x) row += screen.buffer.at(x, y).symbol();
      rows.push_back(row.substr(0, row.find_last_not_of(' ') + 1));  // trailing blanks dropped
    }
    EXPECT_EQ(rows, c.rows);
    // All five items stay registered even when rows are given up.
    EXPECT_EQ(screen.items().size(), 5U);
  }
}

}  // namespace
}  // namespace orbelin::tui
