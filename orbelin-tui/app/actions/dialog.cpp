#include "orbelin-tui/app/actions/dialog.hpp"

#include <utility>  // std::move

#include "orbelin-tui/app/state/app.hpp"

namespace orbelin::app {

std::optional<ActionId> Dialog::saved_focus() const noexcept {
  if (const auto* confirm = std::get_if<Confirm>(&value)) return confirm->saved_focus;
  if (const auto* notification = std::get_if<Notification>(&value)) return notification->saved_focus;
  return std::nullopt;
}

void Dialog::open_confirmation(const App& app, std::string title, std::string body, ConfirmAction action) {
  value = Confirm{app.focus, std::move(title), std::move(body), std::move(action)};
}

void Dialog::open_notification(const App& app, std::string text) {
  const std::optional<ActionId> saved = is_open() ? saved_focus() : app.focus;
  value = Notification{saved, std::move(text)};
}

void Dialog::close(App& app) {
  const std::optional<ActionId> saved = saved_focus();
  value = None{};
  if (saved) app.focus = saved;
}

}  // namespace orbelin::app
