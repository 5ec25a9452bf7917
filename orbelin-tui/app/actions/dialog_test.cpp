/*
 * Tests which focus Dialog saves when a confirmation or notification opens, and which focus close
 * gives back. They also check that a notification replacing another dialog inherits that dialog's
 * saved focus.
 */
#include "orbelin-tui/app/actions/dialog.hpp"

#include <gtest/gtest.h>

#include "orbelin-tui/app/state/app.hpp"

namespace orbelin::app {
namespace {

TEST(DialogTest, ClosingGivesBackTheSavedFocusOrLeavesTheFocus) {
  App app;
  Dialog dialog;
  app.focus = 19;
  dialog.open_confirmation(app, "Confirm disconnect", "Disconnect the current tunnel session?",
                           ConfirmAction{ConfirmAction::Disconnect{}});
  // The focus moves while the dialog is open; close must ignore this and restore 19.
  app.focus = 241;
  dialog.close(app);
  EXPECT_FALSE(dialog.is_open());
  EXPECT_EQ(app.focus, 19u);

  // With no focus set, the notification saves nothing, so close leaves whatever focus was set
  // later.
  app.focus.reset();
  dialog.open_notification(app, "text");
  app.focus = 242;
  dialog.close(app);
  EXPECT_EQ(app.focus, 242u) << "nothing was saved, so the focus stays";

  // Closing an already closed dialog is harmless and leaves a default Dialog.
  dialog.close(app);
  EXPECT_EQ(dialog, Dialog{});
}

TEST(DialogTest, ANotificationReplacesAConfirmationAndKeepsItsSavedFocus) {
  App app;
  Dialog dialog;
  app.focus = 36;
  dialog.open_confirmation(app, "Confirm logout", "Log out?", ConfirmAction{ConfirmAction::Logout{}});
  app.focus = 240;
  dialog.open_notification(app, "Connection lost");
  const auto* shown = std::get_if<Dialog::Notification>(&dialog.value);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->saved_focus, 36u);
  EXPECT_EQ(shown->text, "Connection lost");

  // The second notification saves 36, which it takes from the first notification and not from the
  // current 242.
  app.focus = 242;
  dialog.open_notification(app, "second");
  EXPECT_EQ(dialog.saved_focus(), 36u) << "a notification over a notification keeps the first saved focus";
}

TEST(DialogTest, AConfirmationSavesTheFocusAsItIs) {
  App app;
  Dialog dialog;
  // No focus was ever set, so the confirmation saves nullopt. The action is stored unchanged.
  dialog.open_confirmation(app, "Remove server IP override", "body",
                           ConfirmAction{ConfirmAction::RemoveRelayOverride{"se-got-wg-001"}});
  const auto* confirm = std::get_if<Dialog::Confirm>(&dialog.value);
  ASSERT_NE(confirm, nullptr);
  EXPECT_FALSE(confirm->saved_focus.has_value());
  EXPECT_EQ(confirm->action, ConfirmAction{ConfirmAction::RemoveRelayOverride{"se-got-wg-001"}});
}

}  // namespace
}  // namespace orbelin::app
