// The confirmation and notification dialogs that sit above every page. The run
// loop holds the one dialog slot beside the application state.
#pragma once

#include <optional>     // std::optional
#include <string>       // std::string
#include <string_view>  // std::string_view
#include <variant>      // std::variant

#include "orbelin-tui/app/focus/action_ids.hpp"

namespace orbelin::app {

class App;

/// What a confirmation runs once confirmed.
struct ConfirmAction {
  struct Disconnect {
    friend bool operator==(Disconnect, Disconnect) = default;
  };
  struct Logout {
    friend bool operator==(Logout, Logout) = default;
  };
  struct ToggleLockdownMode {
    friend bool operator==(ToggleLockdownMode, ToggleLockdownMode) = default;
  };
  struct RotateWireguardKey {
    friend bool operator==(RotateWireguardKey, RotateWireguardKey) = default;
  };
  struct ClearAllRelayOverrides {
    friend bool operator==(ClearAllRelayOverrides, ClearAllRelayOverrides) = default;
  };
  struct RemoveRelayOverride {
    std::string hostname;
    friend bool operator==(const RemoveRelayOverride&, const RemoveRelayOverride&) = default;
  };

  std::variant<Disconnect, Logout, ToggleLockdownMode, RotateWireguardKey, ClearAllRelayOverrides,
               RemoveRelayOverride>
      value;

  friend bool operator==(const ConfirmAction&, const ConfirmAction&) = default;
};

/// The title of the confirmation that asks for `action`, such as "Confirm logout".
[[nodiscard]] std::string_view confirm_title(const ConfirmAction& action) noexcept;
/// The question the confirmation asks; a removed override names its relay.
[[nodiscard]] std::string confirm_body(const ConfirmAction& action);
/// The question before removing the override of relay `hostname`, which it names as given.
[[nodiscard]] std::string relay_override_remove_prompt(std::string_view hostname);

/// The dialog slot: nothing, a confirmation or a notification.
struct Dialog {
  struct None {
    friend bool operator==(None, None) = default;
  };
  struct Confirm {
    std::optional<ActionId> saved_focus;  ///< restored on close
    std::string title;
    std::string body;
    ConfirmAction action;
    friend bool operator==(const Confirm&, const Confirm&) = default;
  };
  struct Notification {
    std::optional<ActionId> saved_focus;
    std::string text;
    friend bool operator==(const Notification&, const Notification&) = default;
  };

  std::variant<None, Confirm, Notification> value;

  [[nodiscard]] bool is_open() const noexcept { return !std::holds_alternative<None>(value); }
  /// The saved focus of the open dialog; none when closed or none was saved.
  [[nodiscard]] std::optional<ActionId> saved_focus() const noexcept;

  /// Replaces the open dialog with a confirmation that remembers the current focus.
  void open_confirmation(const App& app, std::string title, std::string body, ConfirmAction action);
  /// The same with the action's own title and question.
  void open_confirmation(const App& app, ConfirmAction action);
  /// Replaces the open dialog with a notification. It keeps the saved focus of
  /// the dialog it replaces, else the current focus; a replaced confirmation
  /// never runs.
  void open_notification(const App& app, std::string text);
  /// Closes the dialog and gives back its saved focus, when it had one.
  void close(App& app);

  friend bool operator==(const Dialog&, const Dialog&) = default;
};

}  // namespace orbelin::app
