/*
 * Snapshot tests of draw_dialog on a fake page, which shows what the dialog covers, dims and
 * keeps. Screen fills every cell with '.' and registers one grid item with id 16. After each draw,
 * ids reads back the grid's items row by row, and popup_width measures the popup between its top
 * border corners.
 */
#include "orbelin-tui/app/actions/dialog_view.hpp"

#include <gtest/gtest.h>

#include <string>  // std::string
#include <vector>  // std::vector

#include "orbelin-tui/app/focus/action_ranges.hpp"
#include "orbelin-tui/app/state/app.hpp"
#include "platform/tui/snapshot.hpp"

namespace orbelin::tui {
namespace {

using namespace orbelin::app;
using toolkit::Buffer;
using toolkit::Color;
using toolkit::Rect;

// A page that filled the screen with dots and registered one item.
struct Screen {
  Buffer buffer;
  FocusGrid grid;

  Screen(std::uint16_t width, std::uint16_t height) : buffer(Rect{0, 0, width, height}) {
    for (std::uint16_t y = 0; y < height; ++y) (void)buffer.set_string(0, y, std::string(width, '.'), {});
    // This page item shows whether draw_dialog dropped the page's items or kept them.
    grid.push_item(FocusItem{16, Rect{0, 0, 4, 1}, FocusKind::Button});
  }

  void draw(const Dialog& dialog, const App& app) { draw_dialog(dialog, app, buffer, buffer.area(), grid); }

  // Ids of the grid's items, row by row.
  [[nodiscard]] std::vector<std::vector<ActionId>> ids() const {
    std::vector<std::vector<ActionId>> rows;
    for (const FocusGrid::Row& row : grid.rows()) {
      // Empty rows are skipped so that a row with no items does not appear in the comparisons.
      if (row.empty()) continue;
      auto& ids = rows.emplace_back();
      for (const FocusItem& item : row) ids.push_back(item.id);
    }
    return rows;
  }

  // Columns from the popup's top left corner to its top right corner.
  [[nodiscard]] std::uint16_t popup_width() const {
    std::uint16_t left = 0;
    std::uint16_t right = 0;
    for (std::uint16_t y = 0; y < buffer.area().height; ++y) {
      for (std::uint16_t x = 0; x < buffer.area().width; ++x) {
        // Every cell is scanned. If a corner symbol appears more than once, the last one found
        // wins, so this assumes one popup on screen.
        if (buffer.at(x, y).symbol() == "┌") left = x;
        if (buffer.at(x, y).symbol() == "┐") right = x;
      }
    }
    // Both corners are counted. For example, corners at x 3 and x 42 give 40 columns.
    return static_cast<std::uint16_t>(right - left + 1);
  }
};

Dialog disconnect_confirmation(const App& app) {
  Dialog dialog;
  dialog.open_confirmation(app, ConfirmAction{ConfirmAction::Disconnect{}});
  return dialog;
}

TEST(DialogViewTest, AConfirmationFitsItsQuestionAndOffersCancelAndConfirm) {
  App app;
  Screen screen(46, 9);
  screen.draw(disconnect_confirmation(app), app);
  // The 38-character question plus two borders gives a 40-wide popup. It is centred in 46 columns
  // at x 3 ((46 - 40) / 2), and its 5 rows start at y 2 in a 9-row screen.
  EXPECT_EQ(toolkit::rows_text(screen.buffer), toolkit::rows_text(toolkit::buffer_from_rows({
                                                   "..............................................",
                                                   "..............................................",
                                                   "...┌Confirm disconnect────────────────────┐...",
                                                   "...│Disconnect the current tunnel session?│...",
                                                   "...│                                      │...",
                                                   "...│     [Cancel]           [Confirm]     │...",
                                                   "...└──────────────────────────────────────┘...",
                                                   "..............................................",
                                                   "..............................................",
                                               })));
  EXPECT_EQ(screen.ids(), (std::vector<std::vector<ActionId>>{{dialog_cancel_id, dialog_confirm_id}}))
      << "the page's items are gone";
  // Cells outside the popup keep their dots but are dimmed to dark grey. The border corner is
  // light green.
  EXPECT_EQ(screen.buffer.at(0, 0).fg, Color::dark_grey) << "the page is dimmed";
  EXPECT_EQ(screen.buffer.at(3, 2).fg, Color::light_green);
}

TEST(DialogViewTest, CancelIsHighlightedUnlessConfirmHasTheFocus) {
  struct Case {
    std::optional<ActionId> focus;
    bool confirm_highlighted;
  };
  // Neither no focus nor a page item's id such as 19 belongs to the dialog, so in both cases
  // Cancel is highlighted.
  const Case cases[] = {{std::nullopt, false}, {19, false}, {dialog_cancel_id, false}, {dialog_confirm_id, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.focus.value_or(9999));
    App app;
    const Dialog dialog = disconnect_confirmation(app);
    app.focus = c.focus;
    Screen screen(46, 9);
    screen.draw(dialog, app);
    // The 38-wide inner area starting at x 4 splits into two 19-wide halves. "[Cancel]" (8 wide)
    // is centred at 4 + (19 - 8) / 2 = 9. "[Confirm]" (9 wide) is centred at 23 + (19 - 9) / 2 =
    // 28.
    const Color cancel = screen.buffer.at(9, 5).fg;   // "[" of "[Cancel]"
    const Color confirm = screen.buffer.at(28, 5).fg;  // "[" of "[Confirm]"
    EXPECT_EQ(cancel == Color::yellow, !c.confirm_highlighted);
    EXPECT_EQ(confirm == Color::yellow, c.confirm_highlighted);
  }
}

TEST(DialogViewTest, ANotificationHasOneFocusedDismissButton) {
  App app;
  Dialog dialog;
  // No focus is set, so the notification saves none.
  dialog.open_notification(app, "Already connected - no action taken");
  Screen screen(46, 8);
  screen.draw(dialog, app);
  EXPECT_EQ(toolkit::rows_text(screen.buffer), toolkit::rows_text(toolkit::buffer_from_rows({
                                                   "..............................................",
                                                   "....┌Notification───────────────────────┐.....",
                                                   "....│Already connected - no action taken│.....",
                                                   "....│                                   │.....",
                                                   "....│             [Dismiss]             │.....",
                                                   "....└───────────────────────────────────┘.....",
                                                   "..............................................",
                                                   "..............................................",
                                               })));
  EXPECT_EQ(screen.ids(), (std::vector<std::vector<ActionId>>{{dialog_dismiss_id}}));
  // The 35-character text gives a 37-wide popup at x 4 with its inner area at x 5. Dismiss is
  // therefore centred at x 18.
  EXPECT_EQ(screen.buffer.at(18, 4).fg, Color::yellow);
}

TEST(DialogViewTest, ThePopupWidthFollowsTheTextWithinTheArea) {
  struct Case {
    const char* label;
    std::uint16_t area_width;
    std::string text;
    std::uint16_t width;
  };
  std::string long_text;
  while (long_text.size() < 200) long_text += "word ";
  long_text.resize(200);
  // Each case shows one rule. Long text is capped at 60 columns. A single word is widened to the
  // 30-column minimum. Long text in a 50-column area is limited to the area.
  const Case cases[] = {
      {"200 characters in 80 columns", 80, long_text, 60},
      {"one word in 80 columns", 80, "Done", 30},
      {"200 characters in 50 columns", 50, long_text, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    App app;
    Dialog dialog;
    dialog.open_notification(app, c.text);
    Screen screen(c.area_width, 24);
    screen.draw(dialog, app);
    EXPECT_EQ(screen.popup_width(), c.width) << toolkit::rows_text(screen.buffer);
  }
}

TEST(DialogViewTest, NoDialogDrawsNothingAndKeepsThePageItems) {
  App app;
  Screen screen(46, 9);
  // The buffer is copied before the draw so the result can be compared cell for cell.
  const Buffer before = screen.buffer;
  screen.draw(Dialog{}, app);
  EXPECT_EQ(screen.buffer, before);
  // The page item survives because the grid is cleared only when a dialog is open.
  EXPECT_EQ(screen.ids(), (std::vector<std::vector<ActionId>>{{16}}));
}

}  // namespace
}  // namespace orbelin::tui
