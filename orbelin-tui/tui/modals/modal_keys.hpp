// Keys while a text-input modal is open: focus moves, typing through each field's
// character filter, submit and cancel.
#pragma once

#include "orbelin-tui/app/state/app.hpp"
#include "orbelin-tui/integration/rpc.hpp"
#include "orbelin-tui/tui/modals/modal.hpp"
#include "platform/term/event.hpp"

namespace orbelin::tui {

/// Which characters a field lets in.
enum class FieldFilter : std::uint8_t {
  Digits,      ///< 0-9: account number, port, voucher code, process id
  DnsAddress,  ///< 0-9, a-f, A-F, ".", ":", "[", "]"
  Hostname,    ///< ASCII letters and digits, "-", "."
  Ipv4,        ///< 0-9, "."
  Ipv6,        ///< 0-9, a-f, A-F, ":", "[", "]"
};

[[nodiscard]] bool accepts(FieldFilter filter, char32_t character) noexcept;

/// The server IP override's focus after Up, Down, Tab or Shift+Tab/BackTab; other keys
/// leave it.
[[nodiscard]] RelayOverrideFocus next_override_focus(RelayOverrideFocus focus, term::KeyCode code,
                                                     term::Modifiers modifiers) noexcept;

/// Handles one key for the open modal (nothing when none is open). A submission is awaited
/// here: the modal leaves the slot while it runs and comes back unchanged when its input
/// was rejected and it stays open. Typing appends an accepted character (modifiers do not
/// matter) to the focused field; Backspace removes its last character.
void handle_modal_key(ModalSlot& slot, app::App& app, integration::RpcClient& client, const term::KeyEvent& key);

}  // namespace orbelin::tui
