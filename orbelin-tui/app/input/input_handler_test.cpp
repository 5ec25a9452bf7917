/*
 * Drives handle_terminal_event through a Harness whose hooks only record what they are asked, and
 * checks key precedence, the mouse and the follow-up rules against the devices frame from the
 * focus test support. Each test builds a fresh Harness, so the App starts on the Devices page,
 * pushed over the Account tab, with item 100 focused. Keys go in as whole events through send,
 * press or type. The tests then read the App's focus, page and quit flag, the dialog, the modal
 * and the vectors the hooks filled.
 */
#include "orbelin-tui/app/input/input_handler.hpp"

#include <gtest/gtest.h>

#include <string>   // std::string
#include <utility>  // std::pair
#include <vector>   // std::vector

#include "orbelin-tui/app/focus/action_ranges.hpp"
#include "orbelin-tui/app/focus/focus_navigation.hpp"
#include "orbelin-tui/app/focus/focus_test_support.hpp"
#include "orbelin-tui/app/input/location_keys.hpp"

namespace orbelin::app {
namespace {

using term::KeyCode;
using testing::devices_frame;

// Enter on this item makes the activate hook open a Voucher modal, so the modal tests get their
// modal through a real activation.
constexpr ActionId kOpensModal = 20;

/// The App and dialog with hooks that record what they are asked.
struct Harness {
  App app;
  Dialog dialog;
  InputState state;
  // Ids passed to activate, in call order; empty means nothing was activated.
  std::vector<ActionId> activated;
  std::vector<LogScroll> scrolled;
  std::vector<term::KeyEvent> modal_keys;
  std::string mtu_text;
  int mtu_submits = 0;
  tui::ModalSlot modal;

  // Switching to the Account tab and focusing 22 before pushing Devices gives Esc a page and a
  // focus to return to: GlobalBindings expects the Account page with 22 focused after one Esc.
  Harness() {
    app.focus_grid = devices_frame();
    app.switch_tab(kAccountTab);
    app.focus = 22;
    app.push_page(Page::Devices);
    app.focus = 100;
  }

  // Rebuilt on every send. A test that needs other hooks, like the tree test, copies this result
  // and calls handle_terminal_event itself.
  InputHooks hooks() {
    return InputHooks{
        .activate =
            [this](ActionId id, App&, tui::ModalSlot& slot, Dialog&) {
              activated.push_back(id);
              // Only kOpensModal opens a modal; every other id is just recorded.
              if (id == kOpensModal) slot = tui::Modal{tui::Modal::Voucher{}};
            },
        .modal_key =
            [this](const term::KeyEvent& key, App&, tui::ModalSlot& slot) {
              modal_keys.push_back(key);
              // Esc is the only key this hook acts on. Emptying the slot closes the modal, so the
              // tests can check that the handler then restores the saved focus.
              if (key.code == KeyCode::Esc) slot.reset();
            },
        .mtu_key =
            [this](const term::KeyEvent& key, App&) {
              // Takes ASCII digits only and appends them to mtu_text. Any other key returns false,
              // so the handler goes on to the later bindings, as the q that quits from the MTU row
              // shows.
              if (key.code != KeyCode::Char || key.character < U'0' || key.character > U'9') return false;
              mtu_text += static_cast<char>(key.character);
              return true;
            },
        .submit_mtu = [this](App&) { ++mtu_submits; },
        .scroll_logs = [this](App&, LogScroll how) { scrolled.push_back(how); },
        .expand_or_collapse = {},
    };
  }

  void send(const term::Event& event) { handle_terminal_event(event, app, modal, dialog, state, hooks()); }
  void press(KeyCode code, term::Modifiers modifiers = {}) { send(term::key(code, modifiers)); }
  void type(std::u32string_view text, term::Modifiers modifiers = {}) {
    for (const char32_t c : text) send(term::char_key(c, modifiers));
  }
  void confirm_dialog() { dialog.open_confirmation(app, "Title", "Body", ConfirmAction{ConfirmAction::Logout{}}); }
};

term::MouseEvent mouse(term::MouseKind kind, std::uint16_t column, std::uint16_t row,
                       term::MouseButton button = term::MouseButton::None) {
  return term::MouseEvent{.kind = kind, .button = button, .column = column, .row = row, .modifiers = {}};
}

TEST(InputKeys, NavigationKeysMoveTheFocusOverTheLastFrame) {
  struct Case {
    const char* name;
    ActionId from;
    term::KeyEvent key;
    ActionId to;
  };
  // Each case starts a fresh Harness, focuses from, sends one key and expects to land on to
  // without leaving Devices, quitting or activating; to equal to from means the key did nothing.
  // The Tab targets come from navigate itself, with the Account tab as current, so they follow the
  // frame's layout.
  const std::vector<Case> cases = {
      {"Down", 100, term::key(KeyCode::Down), 101},
      {"Up onto the back item", 100, term::key(KeyCode::Up), back_id},
      {"Right along a row", 20, term::key(KeyCode::Right), 21},
      {"Left along a row", 21, term::key(KeyCode::Left), 20},
      {"Home", 102, term::key(KeyCode::Home), 100},
      {"End", 100, term::key(KeyCode::End), 102},
      {"PageDown stays in the list", 100, term::key(KeyCode::PageDown), 102},
      {"PageUp stays in the list", 102, term::key(KeyCode::PageUp), 100},
      {"Tab", 100, term::key(KeyCode::Tab), navigate(devices_frame(), 100, NavigationKey::TabKey, kAccountTab).value()},
      {"BackTab", 100, term::key(KeyCode::BackTab),
       navigate(devices_frame(), 100, NavigationKey::BackTabKey, kAccountTab).value()},
      {"Shift+Tab is BackTab", 100, term::key(KeyCode::Tab, term::kShift),
       navigate(devices_frame(), 100, NavigationKey::BackTabKey, kAccountTab).value()},
      {"Up onto the tab bar lands on the current tab", back_id, term::key(KeyCode::Up), tab_account_id},
      {"nothing bound", 100, term::key(KeyCode::Delete), 100},
      {"F5", 100, term::function_key(5), 100},
      {"Control+c", 100, term::char_key(U'c', term::kControl), 100},
      {"a release does nothing", 100, term::KeyEvent{.code = KeyCode::Down, .kind = term::KeyKind::Release}, 100},
  };
  // If both directions reached the same item, the Tab cases would still pass with Tab and BackTab
  // swapped.
  ASSERT_NE(navigate(devices_frame(), 100, NavigationKey::TabKey, kAccountTab),
            navigate(devices_frame(), 100, NavigationKey::BackTabKey, kAccountTab));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    h.app.focus = c.from;
    h.send(c.key);
    EXPECT_EQ(h.app.focus, c.to);
    EXPECT_EQ(h.app.current_page(), Page::Devices);
    EXPECT_FALSE(h.app.quit);
    EXPECT_TRUE(h.activated.empty());
  }
}

TEST(InputKeys, GlobalBindings) {
  Harness h;
  h.press(KeyCode::Enter);
  EXPECT_EQ(h.activated, std::vector<ActionId>{100});

  h.press(KeyCode::Esc);  // back to the root page, focus as it was entered from
  EXPECT_EQ(h.app.current_page(), Page::Account);
  EXPECT_EQ(h.app.focus, 22U);
  h.press(KeyCode::Esc);  // nothing left to leave
  EXPECT_EQ(h.app.current_page(), Page::Account);

  // A digit picks the tab of that number and focuses its tab-bar item: 4 is Logs and 3 is
  // Settings. Neither 5 nor x changes the page.
  h.type(U"4");
  EXPECT_EQ(h.app.current_page(), Page::Logs);
  EXPECT_EQ(h.app.focus, tab_logs_id);
  h.type(U"3", term::kControl);  // modifiers are not looked at
  EXPECT_EQ(h.app.current_page(), Page::Settings);
  EXPECT_EQ(h.app.focus, tab_settings_id);
  h.type(U"5x");
  EXPECT_EQ(h.app.current_page(), Page::Settings);

  h.type(U"q", term::kControl);
  EXPECT_TRUE(h.app.quit);
}

TEST(InputKeys, ADialogBlocksTheTabKeysAndEscClosesIt) {
  Harness h;
  h.confirm_dialog();
  h.app.focus = 7;  // the dialog's button, as the repair would have it
  // While the dialog is open, the digit 2 switches no tab.
  h.type(U"2");
  EXPECT_EQ(h.app.current_page(), Page::Devices);
  h.press(KeyCode::Esc);
  EXPECT_FALSE(h.dialog.is_open());
  EXPECT_EQ(h.app.focus, 100U) << "the dialog gives back the focus it saved";
  EXPECT_EQ(h.app.current_page(), Page::Devices) << "that Esc closed only the dialog";
  h.type(U"q");
  EXPECT_TRUE(h.app.quit);
}

TEST(InputKeys, WithoutAFocusOnlyTheBindingsThatNeedNoneAct) {
  Harness h;
  h.app.focus_grid = FocusGrid{};  // a terminal too small for the frame
  h.app.focus.reset();
  // The empty grid leaves nothing to focus, so Enter, the arrows, Tab, Home and End act on
  // nothing. Esc and q need no focus and still work.
  for (const KeyCode code : {KeyCode::Enter, KeyCode::Down, KeyCode::Tab, KeyCode::Home, KeyCode::End}) {
    h.press(code);
  }
  EXPECT_FALSE(h.app.focus.has_value());
  EXPECT_TRUE(h.activated.empty());
  h.press(KeyCode::Esc);
  EXPECT_EQ(h.app.current_page(), Page::Account);
  h.type(U"q");
  EXPECT_TRUE(h.app.quit);
}

TEST(InputKeys, LogsPageScrollsItsViewExceptUnderADialog) {
  Harness h;
  h.app.switch_tab(kLogsTab);
  h.app.focus = 100;
  // On the Logs page the six view keys go to scroll_logs in this order, End mapped to Follow, and
  // the focus stays put.
  for (const KeyCode code : {KeyCode::Up, KeyCode::Down, KeyCode::Home, KeyCode::End, KeyCode::PageUp,
                             KeyCode::PageDown}) {
    h.press(code);
  }
  EXPECT_EQ(h.scrolled, (std::vector<LogScroll>{LogScroll::LineUp, LogScroll::LineDown, LogScroll::Top,
                                                LogScroll::Follow, LogScroll::PageUp, LogScroll::PageDown}));
  EXPECT_EQ(h.app.focus, 100U);

  h.scrolled.clear();
  // Under a dialog only Up and Down still scroll; End falls through to focus movement and lands on
  // the last list item, 102.
  h.confirm_dialog();
  h.press(KeyCode::Down);
  EXPECT_EQ(h.scrolled, std::vector<LogScroll>{LogScroll::LineDown}) << "Up and Down scroll under a dialog too";
  h.press(KeyCode::End);
  EXPECT_EQ(h.scrolled.size(), 1U);
  EXPECT_EQ(h.app.focus, 102U) << "End moves the focus under a dialog";
}

TEST(InputKeys, LocationFilterFieldTakesTypedCharacters) {
  Harness h;
  h.app.push_page(Page::SelectLocation);
  h.app.focus = location_page_ids::filter_field;
  // The filter field takes every plain character, slash and é included, instead of the tab digits
  // and q.
  h.type(U"q1/é");
  EXPECT_EQ(h.app.select_location.filter, "q1/é");
  EXPECT_FALSE(h.app.quit);
  EXPECT_EQ(h.app.current_page(), Page::SelectLocation);
  // Backspace drops the last character, é as a whole.
  h.press(KeyCode::Backspace);
  EXPECT_EQ(h.app.select_location.filter, "q1/");
  // The first Esc clears the filter and stays on the page. Only the second Esc leaves, returning
  // to Devices with item 100 focused.
  h.press(KeyCode::Esc);
  EXPECT_EQ(h.app.select_location.filter, "");
  EXPECT_EQ(h.app.current_page(), Page::SelectLocation);
  h.press(KeyCode::Esc);
  EXPECT_EQ(h.app.current_page(), Page::Devices);
  EXPECT_EQ(h.app.focus, 100U);
}

TEST(InputKeys, LocationFilterFieldLeavesControlKeysToTheBindings) {
  Harness h;
  h.app.push_page(Page::SelectLocation);
  h.app.focus = location_page_ids::filter_field;
  // Characters with Alt or Control are not typed into the filter; Control+q reaches the global
  // binding and quits.
  h.type(U"a", term::kAlt);
  EXPECT_EQ(h.app.select_location.filter, "");
  h.type(U"q", term::kControl);
  EXPECT_TRUE(h.app.quit);
}

TEST(InputKeys, SlashOnTheLocationPageFocusesTheFilter) {
  Harness h;
  h.app.push_page(Page::SelectLocation);
  h.app.focus = 0x1100;
  // Control+/ does not jump to the filter; only a plain slash does, and that slash is consumed.
  h.type(U"/", term::kControl);
  EXPECT_EQ(h.app.focus, 0x1100U);
  h.type(U"/");
  EXPECT_EQ(h.app.focus, location_page_ids::filter_field);
  EXPECT_EQ(h.app.select_location.filter, "") << "the slash itself is not typed";
}

TEST(InputKeys, LeftAndRightOnLocationRowsGoToTheTreeBeforeMovingTheFocus) {
  Harness h;
  h.app.push_page(Page::SelectLocation);
  // One Button row sits above a row that holds a TreeRow at 0x1100 and a Button at 0x1700 to its
  // right.
  h.app.focus_grid = testing::GridBuilder{}
                         .row({testing::item(0x1001, FocusKind::Button, 2, 3, 3)})
                         .row({testing::item(0x1100, FocusKind::TreeRow, 2, 5, 20),
                               testing::item(0x1700, FocusKind::Button, 24, 5, 3)})
                         .build();
  std::vector<std::pair<ActionId, HorizontalKey>> asked;
  bool tree_uses_key = true;
  InputHooks hooks = h.hooks();
  // Records each question and answers with tree_uses_key, so one test covers both a used and an
  // unused key.
  hooks.expand_or_collapse = [&](App&, ActionId id, HorizontalKey key) {
    asked.emplace_back(id, key);
    return tree_uses_key;
  };
  const auto press = [&](KeyCode code) { handle_terminal_event(term::key(code), h.app, h.modal, h.dialog, h.state, hooks); };

  h.app.focus = 0x1100;
  press(KeyCode::Right);
  EXPECT_EQ(h.app.focus, 0x1100U) << "the tree used the key";
  tree_uses_key = false;  // e.g. Right on a relay: the focus moves on
  press(KeyCode::Right);
  EXPECT_EQ(h.app.focus, 0x1700U);
  press(KeyCode::Left);  // an expander is not a row: the tree is not asked
  EXPECT_EQ(h.app.focus, 0x1100U);
  // Left from the lone Button 0x1001 finds no item and, since 0x1001 is no tree row, is not
  // offered to the tree.
  h.app.focus = 0x1001;
  press(KeyCode::Left);
  // Only the two Right presses on 0x1100 reached the tree; neither Left press did.
  const std::vector<std::pair<ActionId, HorizontalKey>> expected = {{0x1100, HorizontalKey::Right},
                                                                    {0x1100, HorizontalKey::Right}};
  EXPECT_EQ(asked, expected);
}

TEST(InputKeys, MtuRowTakesDigitsAndLeavingItSubmits) {
  Harness h;
  h.app.push_page(Page::Vpn);
  // Item 120 sits above the MTU row, so Up leaves the row and Down comes back to it.
  h.app.focus_grid = testing::GridBuilder{}.row({testing::item(120)}).row({testing::item(kMtuRowId)}).build();
  h.app.focus = kMtuRowId;
  // Digits reach the mtu_key hook before the tab bindings see them.
  h.type(U"13");
  EXPECT_EQ(h.mtu_text, "13");
  EXPECT_EQ(h.app.current_page(), Page::Vpn) << "digits are typed, not tab switches";
  EXPECT_EQ(h.mtu_submits, 0);
  h.press(KeyCode::Up);
  EXPECT_EQ(h.app.focus, 120U);
  EXPECT_EQ(h.mtu_submits, 1);
  h.press(KeyCode::Down);
  EXPECT_EQ(h.mtu_submits, 1) << "arriving on the row submits nothing";
  // q is not a digit, so mtu_key declines it and the quit binding acts; the focus stays on the
  // row, so nothing is submitted.
  h.type(U"q");
  EXPECT_TRUE(h.app.quit);
  EXPECT_EQ(h.mtu_submits, 1);
  h.press(KeyCode::Esc);  // leaves the page: the row is left too
  EXPECT_EQ(h.mtu_submits, 2);
}

TEST(InputKeys, AnOpenModalTakesEveryKeyUnlessADialogIsAbove) {
  Harness h;
  h.app.focus = kOpensModal;
  // Enter activates kOpensModal, whose hook opens a modal; the handler saves the focus it had, to
  // give it back on close.
  h.press(KeyCode::Enter);
  ASSERT_TRUE(h.modal);
  EXPECT_EQ(h.state.saved_modal_focus, kOpensModal);
  h.app.focus = 900;  // the modal's field, as the repair would have it
  h.type(U"q2");
  h.send(term::KeyEvent{.code = KeyCode::Down, .kind = term::KeyKind::Release});
  // Both characters and the key release went to modal_key: an open modal sees releases too, and q
  // does not quit.
  EXPECT_EQ(h.modal_keys.size(), 3U);
  EXPECT_FALSE(h.app.quit);

  h.confirm_dialog();
  h.type(U"2");
  // A dialog above the modal takes the keys, so 2 never reaches modal_key.
  EXPECT_EQ(h.modal_keys.size(), 3U);
  h.press(KeyCode::Esc);  // closes the dialog, not the modal
  EXPECT_TRUE(h.modal);
  EXPECT_FALSE(h.dialog.is_open());

  h.press(KeyCode::Esc);  // the modal closes and gives the focus back
  EXPECT_FALSE(h.modal);
  EXPECT_EQ(h.app.focus, kOpensModal);
  EXPECT_FALSE(h.state.saved_modal_focus.has_value());
}

TEST(InputKeys, UnrecognisedMouseReportIsSwallowedAfterItsEsc) {
  Harness h;
  h.confirm_dialog();
  h.press(KeyCode::Esc);
  EXPECT_FALSE(h.dialog.is_open()) << "the Esc acts";
  // After the Esc, the remains of a mouse report arrive as plain characters. The filter swallows
  // them, so the 1 inside switches no tab.
  h.type(U"[<65;10;5M");
  EXPECT_EQ(h.app.current_page(), Page::Devices) << "its 1 switched no tab";
  EXPECT_EQ(h.app.focus, 100U);
  // The filter is idle again after the final M, so a real 1 switches to the Status tab.
  h.type(U"1");
  EXPECT_EQ(h.app.current_page(), Page::Status);
}

TEST(InputMouse, LeftClickFocusesAndActivatesWhatItHits) {
  Harness h;
  // The buttons 20..22 sit on row 8 at columns 2, 16 and 30, ten cells wide.
  h.send(mouse(term::MouseKind::Down, 17, 8, term::MouseButton::Left));
  // Column 17 falls inside button 21, which starts at column 16: a left press focuses it and
  // activates it at once.
  EXPECT_EQ(h.app.focus, 21U);
  EXPECT_EQ(h.activated, std::vector<ActionId>{21});
  h.send(mouse(term::MouseKind::Down, 46, 0, term::MouseButton::Left));
  EXPECT_EQ(h.activated.back(), quit_id);

  h.activated.clear();
  // None of these four activate anything: a gap at column 13, a right button, a release and a
  // drag. The focus stays on quit_id.
  h.send(mouse(term::MouseKind::Down, 13, 8, term::MouseButton::Left));   // between two buttons
  h.send(mouse(term::MouseKind::Down, 17, 8, term::MouseButton::Right));  // another button
  h.send(mouse(term::MouseKind::Up, 17, 8, term::MouseButton::Left));
  h.send(mouse(term::MouseKind::Drag, 3, 8, term::MouseButton::Left));
  EXPECT_TRUE(h.activated.empty());
  EXPECT_EQ(h.app.focus, quit_id);
  // The pointer holds the position of the last event, the drag at {3, 8}.
  EXPECT_EQ(h.app.pointer, (PointerPosition{3, 8}));
}

TEST(InputMouse, ClickRegionsGoBeforeItems) {
  Harness h;
  // This region over columns 0 to 39 of row 8 covers button 21; the click activates the region's
  // id 555 instead.
  h.app.focus_grid.push_region(toolkit::Rect{0, 8, 40, 1}, 555);
  h.send(mouse(term::MouseKind::Down, 17, 8, term::MouseButton::Left));
  EXPECT_EQ(h.activated, std::vector<ActionId>{555});
}

TEST(InputMouse, WheelScrollsTheLogsOrTheLocationListWhenNothingIsOpen) {
  Harness h;
  h.app.switch_tab(kLogsTab);
  h.send(mouse(term::MouseKind::WheelDown, 5, 5));
  h.send(mouse(term::MouseKind::WheelUp, 5, 5));
  // WheelLeft does not scroll the logs; only the up and down wheel reach scroll_logs.
  h.send(mouse(term::MouseKind::WheelLeft, 5, 5));
  EXPECT_EQ(h.scrolled, (std::vector<LogScroll>{LogScroll::WheelDown, LogScroll::WheelUp}));
  h.confirm_dialog();
  // With a dialog open, the wheel scrolls nothing.
  h.send(mouse(term::MouseKind::WheelDown, 5, 5));
  EXPECT_EQ(h.scrolled.size(), 2U);

  Harness location;
  location.app.push_page(Page::SelectLocation);
  location.app.select_location.side = LocationSide::Entry;
  location.app.select_location.entry.total_rows = 30;
  location.app.select_location.entry.viewport_rows = 10;
  location.app.focus = 0x1100;
  // With 30 rows in a 10-row view, one notch down moves the entry side by kLocationWheelRows, 3,
  // and marks it manual. The exit side and the focus stay as they were.
  location.send(mouse(term::MouseKind::WheelDown, 5, 5));
  EXPECT_EQ(location.app.select_location.entry.scroll_offset, 3U);
  EXPECT_TRUE(location.app.select_location.entry.manual_scroll);
  EXPECT_EQ(location.app.select_location.exit.scroll_offset, 0U);
  EXPECT_EQ(location.app.focus, 0x1100U);
  // An open modal blocks the wheel on this page too.
  location.modal = tui::Modal{tui::Modal::Voucher{}};
  location.send(mouse(term::MouseKind::WheelDown, 5, 5));
  EXPECT_EQ(location.app.select_location.entry.scroll_offset, 3U);
}

TEST(InputEvents, ResizeDoesNothingHere) {
  Harness h;
  // A resize changes neither the focus nor the pointer.
  h.send(term::ResizeEvent{40, 20});
  EXPECT_EQ(h.app.focus, 100U);
  EXPECT_FALSE(h.app.pointer.has_value());
}

}  // namespace
}  // namespace orbelin::app
