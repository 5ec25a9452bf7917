/*
 * Tests the Logs page input. The key and wheel mappers are checked case by case over each key,
 * dialog state and event kind. The handlers are then run on an App switched to the Logs tab, and
 * each check covers both the returned flag and the view the handler leaves behind.
 */
#include "orbelin-tui/app/logs_page/logs_input.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace orbelin::app {
namespace {

using term::KeyCode;

struct KeyCase {
  std::string name;
  term::KeyEvent key;
  bool dialog_open;
  std::optional<LogScroll> move;
};

class LogsKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(LogsKeys, MapToTheirMove) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(logs_key_scroll(c.key, c.dialog_open), c.move);
}

// The final lambda names each instantiated test after its case's `name` field.
INSTANTIATE_TEST_SUITE_P(
    All, LogsKeys,
    ::testing::Values(
        KeyCase{"Up", term::key(KeyCode::Up), false, LogScroll::LineUp},
        KeyCase{"Down", term::key(KeyCode::Down), false, LogScroll::LineDown},
        KeyCase{"Home", term::key(KeyCode::Home), false, LogScroll::Top},
        KeyCase{"End", term::key(KeyCode::End), false, LogScroll::Follow},
        KeyCase{"PageUp", term::key(KeyCode::PageUp), false, LogScroll::PageUp},
        KeyCase{"PageDown", term::key(KeyCode::PageDown), false, LogScroll::PageDown},
        KeyCase{"ModifiersAreNotLookedAt", term::key(KeyCode::Up, term::kControl), false, LogScroll::LineUp},
        // Up and Down scroll under a dialog; the other keys move the dialog's focus.
        KeyCase{"UpUnderADialog", term::key(KeyCode::Up), true, LogScroll::LineUp},
        KeyCase{"DownUnderADialog", term::key(KeyCode::Down), true, LogScroll::LineDown},
        KeyCase{"HomeUnderADialog", term::key(KeyCode::Home), true, std::nullopt},
        KeyCase{"EndUnderADialog", term::key(KeyCode::End), true, std::nullopt},
        KeyCase{"PageUpUnderADialog", term::key(KeyCode::PageUp), true, std::nullopt},
        KeyCase{"PageDownUnderADialog", term::key(KeyCode::PageDown), true, std::nullopt},
        KeyCase{"OtherKeys", term::key(KeyCode::Left), false, std::nullopt},
        KeyCase{"Characters", term::char_key(U'k'), false, std::nullopt},
        KeyCase{"Releases", term::KeyEvent{.code = KeyCode::Up, .kind = term::KeyKind::Release}, false,
                std::nullopt}),
    [](const auto& test) { return test.param.name; });

// A horizontal wheel turn and a button press both map to no move.
TEST(LogsWheel, OnlyTheVerticalWheelScrolls) {
  EXPECT_EQ(logs_wheel_scroll({.kind = term::MouseKind::WheelUp}), LogScroll::WheelUp);
  EXPECT_EQ(logs_wheel_scroll({.kind = term::MouseKind::WheelDown}), LogScroll::WheelDown);
  EXPECT_EQ(logs_wheel_scroll({.kind = term::MouseKind::WheelLeft}), std::nullopt);
  EXPECT_EQ(logs_wheel_scroll({.kind = term::MouseKind::Down, .button = term::MouseButton::Left}),
            std::nullopt);
}

class LogsInput : public ::testing::Test {
 protected:
  LogsInput() {
    app.switch_tab(kLogsTab);
    // 100 rows in a 10-row viewport with manual 0 means following, so effective_offset starts at
    // 100 - 10 = 90.
    app.logs_view = LogsView{.manual = 0, .offset = 0, .total_lines = 100, .viewport_rows = 10};
  }
  App app;
};

TEST_F(LogsInput, KeysScrollTheLogsPageOnly) {
  EXPECT_TRUE(handle_logs_key(app, term::key(KeyCode::Up), false));
  // LineUp from 90 sets manual to 1 and offset to 89.
  EXPECT_EQ(app.logs_view.effective_offset(), 89);

  // On tab 0 the handler refuses the same key and leaves the view exactly equal to its copy.
  app.switch_tab(0);
  const LogsView before = app.logs_view;
  EXPECT_FALSE(handle_logs_key(app, term::key(KeyCode::Up), false));
  EXPECT_EQ(app.logs_view, before);
}

TEST_F(LogsInput, UnusedKeysGoOnToTheOtherBindings) {
  // Home under a dialog and a character key both map to no move, so manual stays 0, which means
  // still following.
  EXPECT_FALSE(handle_logs_key(app, term::key(KeyCode::Home), true));
  EXPECT_FALSE(handle_logs_key(app, term::char_key(U'q'), false));
  EXPECT_EQ(app.logs_view.manual, 0);
}

TEST_F(LogsInput, TheWheelScrollsOnlyWithoutAPopup) {
  const term::MouseEvent wheel_up{.kind = term::MouseKind::WheelUp};
  EXPECT_FALSE(handle_logs_wheel(app, wheel_up, true));
  EXPECT_EQ(app.logs_view.manual, 0);
  EXPECT_TRUE(handle_logs_wheel(app, wheel_up, false));
  // A wheel turn moves three rows: 90 - 3 = 87.
  EXPECT_EQ(app.logs_view.effective_offset(), 87);
  app.switch_tab(1);
  // On tab 1 the wheel is refused, so offset keeps 87.
  EXPECT_FALSE(handle_logs_wheel(app, wheel_up, false));
  EXPECT_EQ(app.logs_view.offset, 87);
}

}  // namespace
}  // namespace orbelin::app
