/*
 * Builds the texts of confirmation dialogs and moves the single dialog slot between None, Confirm
 * and Notification. confirm_title and confirm_body map each ConfirmAction alternative to fixed
 * text; the removal prompt is formatted with the hostname. Opening a confirmation captures the
 * App's focus. Opening a notification replaces any open dialog, so a replaced confirmation's
 * action is lost. Closing resets the slot to None and writes the captured focus back to the App.
 */
#include "orbelin-tui/app/actions/dialog.hpp"

#include <utility>  // std::move

#include <fmt/format.h>

#include "orbelin-tui/app/state/app.hpp"
#include "types/overloaded.hpp"

namespace orbelin::app {

using types::Overloaded;

// Every branch returns a view of a string literal, so the view stays valid after the call returns.
std::string_view confirm_title(const ConfirmAction& action) noexcept {
  return std::visit(
      Overloaded{
          [](ConfirmAction::Disconnect) -> std::string_view { return "Confirm disconnect"; },
          [](ConfirmAction::Logout) -> std::string_view { return "Confirm logout"; },
          [](ConfirmAction::ToggleLockdownMode) -> std::string_view { return "Confirm lockdown mode update"; },
          [](ConfirmAction::RotateWireguardKey) -> std::string_view { return "Rotate WireGuard key"; },
          [](ConfirmAction::ClearAllRelayOverrides) -> std::string_view { return "Clear all server IP overrides"; },
          [](const ConfirmAction::RemoveRelayOverride&) -> std::string_view { return "Remove server IP override"; },
      },
      action.value);
}

std::string confirm_body(const ConfirmAction& action) {
  return std::visit(
      Overloaded{
          [](ConfirmAction::Disconnect) -> std::string { return "Disconnect the current tunnel session?"; },
          [](ConfirmAction::Logout) -> std::string { return "Log out from the current Orbelin account session?"; },
          [](ConfirmAction::ToggleLockdownMode) -> std::string {
            return "Attention: enabling this will always require a Orbelin VPN connection in order to reach the "
                   "internet. The app's built-in kill switch is always on. This setting will additionally block "
                   "the internet if clicking Disconnect or Quit.";
          },
          [](ConfirmAction::RotateWireguardKey) -> std::string {
            return "The daemon will generate a new WireGuard key and register it with Orbelin's API. Connectivity "
                   "drops briefly while the tunnel swaps onto the new key. Continue?";
          },
          [](ConfirmAction::ClearAllRelayOverrides) -> std::string {
            return "Wipe every per-relay IPv4/IPv6 override? The daemon will fall back to the upstream-published "
                   "addresses for every relay.";
          },
          [](const ConfirmAction::RemoveRelayOverride& remove) {
            return relay_override_remove_prompt(remove.hostname);
          },
      },
      action.value);
}

// The hostname is inserted between backticks exactly as given, with no escaping.
std::string relay_override_remove_prompt(std::string_view hostname) {
  return fmt::format(
      "Remove the IPv4/IPv6 in-address override for `{}`? The daemon will fall back to the "
      "upstream-published address.",
      hostname);
}

// Both Confirm and Notification carry a saved focus. None carries no saved focus, so a closed
// dialog yields nullopt.
std::optional<ActionId> Dialog::saved_focus() const noexcept {
  if (const auto* confirm = std::get_if<Confirm>(&value)) return confirm->saved_focus;
  if (const auto* notification = std::get_if<Notification>(&value)) return notification->saved_focus;
  return std::nullopt;
}

void Dialog::open_confirmation(const App& app, std::string title, std::string body, ConfirmAction action) {
  value = Confirm{app.focus, std::move(title), std::move(body), std::move(action)};
}

// Title and body are built before the action is moved into the call, because the order in which
// function arguments are evaluated is unspecified.
void Dialog::open_confirmation(const App& app, ConfirmAction action) {
  std::string title(confirm_title(action));
  std::string body = confirm_body(action);
  open_confirmation(app, std::move(title), std::move(body), std::move(action));
}

void Dialog::open_notification(const App& app, std::string text) {
  // An open dialog's saved focus, even an empty one, wins over the current focus. For example,
  // with a confirmation that saved 36 still open, the notification saves 36 again and not the
  // current focus.
  const std::optional<ActionId> saved = is_open() ? saved_focus() : app.focus;
  value = Notification{saved, std::move(text)};
}

void Dialog::close(App& app) {
  // The saved focus is read first, because assigning None destroys the dialog that holds it.
  const std::optional<ActionId> saved = saved_focus();
  value = None{};
  // An empty saved focus leaves app.focus as it is rather than clearing it.
  if (saved) app.focus = saved;
}

}  // namespace orbelin::app
