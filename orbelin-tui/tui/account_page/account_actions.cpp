/*
 * Routes the Account and Devices pages' button ids to their effects on the App state, the modal
 * slot, the confirmation dialog and the RPC client. Listing and removing devices run synchronously
 * through the client. Both first look up the logged-in account number, and without one they record
 * a failed operation and notify. A successful listing replaces app.devices and clears
 * devices_error. Removal resolves the pressed button against other_devices before any call, so a
 * stale row only notifies. The other buttons toggle a flag, post a notification, replace the modal
 * or open a confirmation, with no remote call.
 */
#include "orbelin-tui/tui/account_page/account_actions.hpp"

#include <expected>  // std::expected, std::unexpected
#include <string>    // std::string
#include <utility>   // std::move
#include <vector>    // std::vector

#include "orbelin-tui/app/focus/action_ranges.hpp"
#include "orbelin-tui/app/state/tracked_operation.hpp"
#include "orbelin-tui/tui/account_page/other_devices.hpp"

namespace orbelin::tui::account {
namespace {

using app::App;
using app::OperationId;
using integration::CallError;
using integration::RpcClient;

constexpr std::string_view kStaleDeviceRow = "Device row no longer in cache; refresh and retry";

// Records the failure on operation `id`, then posts its description. When failure_label has no
// label for `id`, an empty label is passed.
void fail(App& app, OperationId id, const CallError& error) {
  app.record_failure(id, error);
  app.notify(app::describe_failure(app::failure_label(id).value_or(""), error));
}

// The account number to act for; none (a failed operation `id` with `refusal`) when
// not logged in.
std::optional<std::string> logged_in_account(App& app, OperationId id, std::string_view refusal) {
  if (const types::AccountAndDevice* logged_in = app.account.device_state.logged_in()) {
    return logged_in->account_number;
  }
  // The refusal is wrapped as a validation error, so the recorded message reads "validation error:
  // " followed by the refusal text.
  fail(app, id, CallError::validation(std::string(refusal)));
  return std::nullopt;
}

void store_devices(App& app, std::vector<types::Device> devices) {
  app.devices = std::move(devices);
  // Clearing the error ties devices_error to the latest listing, so a success removes the error
  // line that the Devices page draws.
  app.devices_error.reset();
}

void refresh_devices(App& app, RpcClient& client) {
  const auto account_number = logged_in_account(app, OperationId::ListDevices, "cannot list devices: not logged in");
  if (!account_number) return;
  app.begin_operation(OperationId::ListDevices);
  std::expected<std::vector<types::Device>, CallError> devices = client.list_devices(*account_number);
  if (!devices) {
    fail(app, OperationId::ListDevices, devices.error());
    // The displayed error is stored separately from the notification, so the Devices header can
    // show it while app.devices keeps the previous list.
    app.devices_error = devices.error().display();
    return;
  }
  store_devices(app, std::move(*devices));
  app.status.value = app::OperationStatus::Succeeded{OperationId::ListDevices};
}

void remove_other_device(App& app, RpcClient& client, std::size_t index) {
  const std::vector<const types::Device*> others = other_devices(app);
  // The row check comes before the login check, so a stale row gives only a notification and no
  // failed operation.
  if (index >= others.size()) {
    app.notify_str(kStaleDeviceRow);
    return;
  }
  // The id is copied into a string so it stays usable after store_devices replaces app.devices
  // inside the call below.
  const std::string device_id = others[index]->id;
  const auto account_number = logged_in_account(app, OperationId::RemoveDevice, "cannot remove device: not logged in");
  if (!account_number) return;
  // A failed listing after the removal keeps the list and its error line as they were.
  const std::expected<void, CallError> removed =
      app::run_at_once(app, OperationId::RemoveDevice, [&]() -> std::expected<void, CallError> {
        // The list is fetched again only after the removal succeeds. A failed removal returns its
        // error without a second request.
        if (auto done = client.remove_device(*account_number, device_id); !done) return done;
        std::expected<std::vector<types::Device>, CallError> devices = client.list_devices(*account_number);
        if (!devices) return std::unexpected(devices.error());
        store_devices(app, std::move(*devices));
        return {};
      });
  (void)app::notify_failure(app, app::failure_label(OperationId::RemoveDevice).value_or(""), removed);
}

}  // namespace

void handle_key(app::ActionId id, App& app, RpcClient& client, ModalSlot& modal, app::Dialog& dialog) {
  switch (id) {
    case app::account_manage_devices_id:
      // The page is pushed before listing, so the Devices page opens even when the listing is
      // refused for lack of a login.
      app.push_page(app::Page::Devices);
      refresh_devices(app, client);
      return;
    case app::account_show_number_id:
      app.account_number_shown = !app.account_number_shown;
      return;
    case app::account_buy_credit_id:
      app.notify_str(kBuyMoreCreditText);
      return;
    case app::account_redeem_voucher_id:
      modal = Modal{Modal::Voucher{}};
      return;
    case app::account_log_out_id:
      dialog.open_confirmation(app, app::ConfirmAction{app::ConfirmAction::Logout{}});
      return;
    case app::account_log_in_id:
      modal = Modal{Modal::Account{}};
      return;
    case app::devices_rotate_key_id:
      dialog.open_confirmation(app, app::ConfirmAction{app::ConfirmAction::RotateWireguardKey{}});
      return;
    default:
      if (app::device_remove_buttons.contains(id)) {
        // The button's offset from the range start indexes other_devices. For example, the range's
        // first id plus 1 removes the second other device.
        remove_other_device(app, client, id - app::device_remove_buttons.first);
      }
      return;
  }
}

}  // namespace orbelin::tui::account
