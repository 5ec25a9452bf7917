// What the Account and Devices pages' buttons do (ids 32 to 54).
#pragma once

#include <string_view>  // std::string_view

#include "orbelin-tui/app/actions/dialog.hpp"
#include "orbelin-tui/app/focus/action_ids.hpp"
#include "orbelin-tui/app/state/app.hpp"
#include "orbelin-tui/integration/rpc.hpp"
#include "orbelin-tui/tui/modals/modal.hpp"

namespace orbelin::tui::account {

/// The notification of "Buy more credit...".
inline constexpr std::string_view kBuyMoreCreditText =
    "Buy more credit at https://orbelin.net/account - sign in with your account number";

/// Performs the action of `id`: the Devices page and its listing (operation 22), showing
/// the account number, the credit link, the voucher and login modals, the logout and key
/// rotation confirmations, and removing other device id - 39 (operation 23, then listing
/// again). Returns once the remote calls are done; their failures are notifications.
void handle_key(app::ActionId id, app::App& app, integration::RpcClient& client, ModalSlot& modal,
                app::Dialog& dialog);

}  // namespace orbelin::tui::account
