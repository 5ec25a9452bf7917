/*
 * Carries out an activated action id. Dialog buttons, modal buttons, back and quit are matched
 * exactly first. Every other id is then tested range by range, in a fixed order, and goes to modal
 * field focus, tab switching, the status buttons, the Filter page, or a route handler. A
 * confirmation closes the dialog before its action runs. Tunnel requests run through run_tunnel,
 * and every failure becomes a notification instead of leaving this code.
 */
#include "orbelin-tui/app/actions/activate.hpp"

#include <string_view>  // std::string_view
#include <utility>      // std::forward
#include <variant>      // std::get_if, std::holds_alternative

#include "orbelin-tui/app/focus/action_ranges.hpp"
#include "orbelin-tui/app/actions/confirm.hpp"
#include "orbelin-tui/app/state/app.hpp"
#include "orbelin-tui/app/state/tracked_operation.hpp"
#include "orbelin-tui/tui/modals/submit.hpp"

namespace orbelin::tui {
namespace {

using namespace orbelin::app;

// Only a Confirm dialog runs an action. Any other dialog, such as a notification that replaced the
// confirmation, is just closed.
void confirm(App& app, integration::RpcClient& client, Dialog& dialog) {
  const auto* confirmation = std::get_if<Dialog::Confirm>(&dialog.value);
  if (confirmation == nullptr) {
    dialog.close(app);
    return;
  }
  // Closing first gives the focus back before the action's calls run.
  const ConfirmAction action = confirmation->action;
  dialog.close(app);
  (void)notify_failure(app, kConfirmActionLabel, run_confirm_action(app, client, action));
}

// Connect and reconnect answer false when the daemon has nothing to do; that
// is a success the user still hears about.
template <class Call>
void request_tunnel(App& app, OperationId id, Call&& call, std::string_view nothing_done) {
  // A true result means the daemon acted and the operation keeps running. False means nothing to
  // do and posts nothing_done. An error is reported under the id's failure label, or an empty
  // label if it has none.
  const std::expected<bool, integration::CallError> result =
      run_tunnel(app, id, kExpectsConnected, std::forward<Call>(call));
  if (result && !*result) app.notify_str(nothing_done);
  (void)notify_failure(app, failure_label(id).value_or(""), result);
}

// With no known state, or while Disconnected or Disconnecting, the main button connects without
// asking.
bool asks_before_disconnecting(const App& app) {
  if (!app.tunnel_state) return false;
  const auto& state = app.tunnel_state->value;
  return std::holds_alternative<tunnel::TunnelState::Connecting>(state) ||
         std::holds_alternative<tunnel::TunnelState::Connected>(state) ||
         std::holds_alternative<tunnel::TunnelState::Error>(state);
}

void status_action(ActionId id, App& app, integration::RpcClient& client, Dialog& dialog,
                   const ActionRoutes& routes) {
  switch (id) {
    case status_details_id:
      app.details_shown = !app.details_shown;
      return;
    case status_switch_location_id:
      // The side is set and the page pushed before the reveal, so the reveal works on the opened
      // page's exit side. Whether it found the row is ignored.
      app.select_location.side = LocationSide::Exit;
      app.push_page(Page::SelectLocation);
      if (routes.reveal_selection) (void)routes.reveal_selection(app, LocationSide::Exit);
      return;
    case status_reconnect_id:
      request_tunnel(app, OperationId::Reconnect, [&] { return client.reconnect_tunnel(); },
                     "Reconnect not initiated - already disconnected");
      return;
    case status_main_button_id:
      if (asks_before_disconnecting(app)) {
        dialog.open_confirmation(app, ConfirmAction{ConfirmAction::Disconnect{}});
      } else {
        request_tunnel(app, OperationId::Connect, [&] { return client.connect_tunnel(); },
                       "Already connected - no action taken");
      }
      return;
    default:
      return;
  }
}

template <class Handler, class... Args>
void route(const Handler& handler, Args&&... args) {
  // An empty std::function is skipped, so ids with no handler do nothing.
  if (handler) handler(std::forward<Args>(args)...);
}

}  // namespace

void activate(ActionId id, App& app, integration::RpcClient& client, ModalSlot& modal, Dialog& dialog,
              const ActionRoutes& routes) {
  switch (id) {
    case dialog_cancel_id:
    case dialog_dismiss_id:
      dialog.close(app);
      return;
    case dialog_confirm_id:
      confirm(app, client, dialog);
      return;
    case modal_cancel_id:
      modal.reset();
      return;
    case modal_submit_id:
      submit_open_modal(modal, app, client);
      return;
    case modal_input_id:
      focus_field(modal, 0);
      return;
    case back_id:
      app.pop_page();
      return;
    case quit_id:
      app.quit = true;
      return;
    default:
      break;
  }
  // Field n is id minus 248, so 249 focuses field 1. These ids fall inside the settings range but
  // are handled here and excluded there too.
  if (id >= modal_first_field_id && id <= modal_last_field_id) {
    focus_field(modal, id - modal_first_field_id);
  } else if (is_tab_header(id)) {
    app.switch_tab(static_cast<Tab>(id));
  } else if (is_status_action(id)) {
    status_action(id, app, client, dialog, routes);
  } else if (is_select_location_action(id)) {
    route(routes.select_location, id, app, client);
  } else if (is_filter_action(id)) {
    app.location_filter.apply_action(id);
  } else if (is_account_action(id)) {
    route(routes.account, id, app, client, modal, dialog);
  } else if (is_settings_action(id)) {
    route(routes.settings, id, app, client, modal, dialog);
  }
}

}  // namespace orbelin::tui
