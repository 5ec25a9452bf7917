// Submitting a text-input modal: the input is checked, rejected input becomes a
// notification with nothing sent, accepted input runs the modal's tracked operation.
#pragma once

#include <cstdint>  // std::int32_t
#include <string>   // std::string

#include "orbelin-tui/app/state/app.hpp"
#include "orbelin-tui/integration/rpc.hpp"
#include "orbelin-tui/tui/modals/modal.hpp"
#include "types/device.hpp"

namespace orbelin::tui {

/// Takes the open modal out of the slot, submits it and puts it back unchanged when it
/// stays open; the slot is empty while the submission runs. Nothing when none is open.
void submit_open_modal(ModalSlot& slot, app::App& app, integration::RpcClient& client);

}  // namespace orbelin::tui

namespace orbelin::tui::modals {

/// Checks the input of `modal` and runs its operation: log in (3), port (21), voucher
/// (24, then the account refresh 15), add or replace a custom DNS server (32, 34), add a
/// split-tunnel process (42), server IP override (45). Rejected input posts its text and
/// sends nothing; a failed operation posts its failure text. True when the modal stays
/// open: after rejected input of the voucher, DNS server, process id and override modals.
[[nodiscard]] bool submit_modal(Modal& modal, app::App& app, integration::RpcClient& client);

/// "Voucher accepted - added {days} days. New expiry: {date and time}", the expiry shown
/// at `utc_offset_seconds` east of UTC.
[[nodiscard]] std::string voucher_accepted_text(const types::VoucherSubmission& submission,
                                                std::int32_t utc_offset_seconds);

}  // namespace orbelin::tui::modals
