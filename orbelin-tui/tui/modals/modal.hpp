// The text-input modals: which one is open, what was typed into it and which of its items
// has the modal's own focus. The run loop holds the one slot, lent to the action handlers,
// the key handling and the frame drawing.
#pragma once

#include <cstddef>      // std::size_t
#include <cstdint>      // std::uint8_t, std::uint32_t
#include <optional>     // std::optional
#include <string>       // std::string
#include <variant>      // std::variant

#include "platform/term/event.hpp"
#include "types/obfuscation_settings.hpp"

namespace orbelin::tui {

/// The focus of a one-field modal: its text field or one of its two buttons.
enum class DialogFocus : std::uint8_t { Input = 0, Cancel = 1, Submit = 2 };

/// What a key did to a DialogFocus.
enum class DialogKeyOutcome : std::uint8_t {
  Handled = 1,  ///< the focus moved
  Submit = 2,
  Cancel = 3,
  NotHandled = 255,  ///< left to the text editing
};

/// Moves `focus` or asks for submit or cancel: Enter submits (cancels on Cancel), Esc
/// cancels, Left/Right move between the buttons, Up returns to the field, Down leaves
/// it for Cancel, Tab and Shift+Tab or BackTab cycle field, Cancel, Submit. Every other
/// key is not handled.
[[nodiscard]] DialogKeyOutcome handle_key(DialogFocus& focus, term::KeyCode code, term::Modifiers modifiers);

/// The focus of the server IP override modal: its three fields, then its two buttons.
enum class RelayOverrideFocus : std::uint8_t { Hostname = 0, Ipv4 = 1, Ipv6 = 2, Cancel = 3, Save = 4 };

[[nodiscard]] constexpr bool is_field(RelayOverrideFocus focus) noexcept {
  return focus == RelayOverrideFocus::Hostname || focus == RelayOverrideFocus::Ipv4 ||
         focus == RelayOverrideFocus::Ipv6;
}

/// The server IP override form: a relay's hostname and the in-addresses to use for it.
struct RelayOverrideModal {
  std::string hostname;
  std::string ipv4;
  std::string ipv6;
  RelayOverrideFocus focus = RelayOverrideFocus::Hostname;

  /// The text of the focused field; callers check is_field(focus) first.
  [[nodiscard]] std::string& field_mut();

  friend bool operator==(const RelayOverrideModal&, const RelayOverrideModal&) = default;
};

/// One open text-input modal. Each opens with an empty text (an edited DNS server with
/// its address) and the focus on its (first) field; the texts have no length limit.
struct Modal {
  struct Account {
    std::string input;
    DialogFocus focus = DialogFocus::Input;
    friend bool operator==(const Account&, const Account&) = default;
  };
  /// The port of one anti-censorship mode: wireguard port, udp2tcp, shadowsocks or lwo.
  struct Port {
    std::string input;
    DialogFocus focus = DialogFocus::Input;
    types::SelectedObfuscation mode = types::SelectedObfuscation::WireguardPort;
    friend bool operator==(const Port&, const Port&) = default;
  };
  struct Voucher {
    std::string input;
    DialogFocus focus = DialogFocus::Input;
    friend bool operator==(const Voucher&, const Voucher&) = default;
  };
  /// Adds a custom DNS server, or replaces server `edit_index` when present.
  struct CustomDns {
    std::optional<std::size_t> edit_index;
    std::string input;
    DialogFocus focus = DialogFocus::Input;
    friend bool operator==(const CustomDns&, const CustomDns&) = default;
  };
  struct SplitTunnelPid {
    std::string input;
    DialogFocus focus = DialogFocus::Input;
    friend bool operator==(const SplitTunnelPid&, const SplitTunnelPid&) = default;
  };

  std::variant<Account, Port, Voucher, CustomDns, SplitTunnelPid, RelayOverrideModal> value;

  friend bool operator==(const Modal&, const Modal&) = default;
};

/// The open modal, or none.
using ModalSlot = std::optional<Modal>;

/// A click on field `field` of the open modal: the override's field 0 to 2, any other
/// modal's field 0, takes the modal's focus; other numbers and an empty slot do nothing.
void focus_field(ModalSlot& slot, std::uint32_t field);

}  // namespace orbelin::tui
