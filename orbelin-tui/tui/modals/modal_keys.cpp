/*
 * Routes one key to the open modal. The one-field dialogs go through handle_key's focus rules, and
 * the override form goes through its own focus tables. A key that moves no focus and asks for
 * neither submit nor cancel edits the focused field, through that field's character filter. Each
 * path returns a Next, which tells handle_modal_key to keep the modal, empty the slot or pass it
 * to submit_open_modal.
 */
#include "orbelin-tui/tui/modals/modal_keys.hpp"

#include <array>        // std::array
#include <type_traits>  // std::decay_t, std::is_same_v

#include "orbelin-tui/tui/modals/submit.hpp"
#include "platform/unicode/utf8.hpp"

namespace orbelin::tui {
namespace {

using term::KeyCode;
using term::KeyEvent;

bool is_digit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool is_hex_letter(char32_t c) { return (c >= U'a' && c <= U'f') || (c >= U'A' && c <= U'F'); }
bool is_ascii_letter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
bool is_bracket_or_colon(char32_t c) { return c == U':' || c == U'[' || c == U']'; }

// Only a Char key the filter accepts and Backspace change the text; every other key code, and all
// modifiers, are ignored.
void edit(std::string& text, FieldFilter filter, const KeyEvent& key) {
  if (key.code == KeyCode::Char && accepts(filter, key.character)) {
    unicode::append_utf8(text, key.character);
  } else if (key.code == KeyCode::Backspace) {
    // The tests show repeated Backspace on an empty text leaving it empty.
    unicode::pop_back_code_point(text);  // a whole character, however many bytes
  }
}

// CustomDns gets the DNS filter; Account, Port, Voucher and SplitTunnelPid all get Digits.
template <class M>
constexpr FieldFilter filter_of() {
  if constexpr (std::is_same_v<M, Modal::CustomDns>) return FieldFilter::DnsAddress;
  return FieldFilter::Digits;
}

// The override form's fields, by focus: hostname, IPv4, IPv6.
constexpr std::array<FieldFilter, 3> kOverrideFilters = {FieldFilter::Hostname, FieldFilter::Ipv4,
                                                         FieldFilter::Ipv6};

// Stay keeps the modal open as it is, Close empties the slot and Submit passes the slot to
// submit_open_modal.
enum class Next : std::uint8_t { Stay, Submit, Close };

// handle_key decides first; only a NotHandled key reaches edit, and only while the field itself
// holds the focus.
template <class M>
Next one_field_key(M& modal, const KeyEvent& key) {
  switch (handle_key(modal.focus, key.code, key.modifiers)) {
    case DialogKeyOutcome::Submit: return Next::Submit;
    case DialogKeyOutcome::Cancel: return Next::Close;
    case DialogKeyOutcome::Handled: return Next::Stay;
    case DialogKeyOutcome::NotHandled: break;
  }
  if (modal.focus == DialogFocus::Input) edit(modal.input, filter_of<M>(), key);
  return Next::Stay;
}

// Enter submits from any item but Cancel, fields and Save included.
Next override_key(RelayOverrideModal& modal, const KeyEvent& key) {
  switch (key.code) {
    case KeyCode::Enter:
      return modal.focus == RelayOverrideFocus::Cancel ? Next::Close : Next::Submit;
    case KeyCode::Esc:
      return Next::Close;
    case KeyCode::Up:
    case KeyCode::Down:
    case KeyCode::Tab:
    case KeyCode::BackTab:
      // Up, Down, Tab and BackTab all go through the tables in next_override_focus.
      modal.focus = next_override_focus(modal.focus, key.code, key.modifiers);
      return Next::Stay;
    case KeyCode::Left:
      if (modal.focus == RelayOverrideFocus::Save) {
        modal.focus = RelayOverrideFocus::Cancel;
        return Next::Stay;
      }
      // Left and Right only move between the two buttons; anywhere else they fall through to edit,
      // which ignores them.
      break;
    case KeyCode::Right:
      if (modal.focus == RelayOverrideFocus::Cancel) {
        modal.focus = RelayOverrideFocus::Save;
        return Next::Stay;
      }
      break;
    default:
      break;
  }
  // The is_field guard comes first because field_mut asserts a field focus; the focus value 0 to 2
  // also indexes kOverrideFilters, so both depend on the enum's order.
  if (is_field(modal.focus)) edit(modal.field_mut(), kOverrideFilters[static_cast<std::size_t>(modal.focus)], key);
  return Next::Stay;
}

}  // namespace

bool accepts(FieldFilter filter, char32_t c) noexcept {
  switch (filter) {
    case FieldFilter::Digits: return is_digit(c);
    // Letters are limited to hex a-f in either case, so "[2001:DB8::1]" passes while "g" does not.
    case FieldFilter::DnsAddress: return is_digit(c) || is_hex_letter(c) || c == U'.' || is_bracket_or_colon(c);
    case FieldFilter::Hostname: return is_digit(c) || is_ascii_letter(c) || c == U'-' || c == U'.';
    case FieldFilter::Ipv4: return is_digit(c) || c == U'.';
    case FieldFilter::Ipv6: return is_digit(c) || is_hex_letter(c) || is_bracket_or_colon(c);
  }
  // Reached only for a filter value outside the five enumerators, which then lets nothing in.
  return false;
}

RelayOverrideFocus next_override_focus(RelayOverrideFocus focus, KeyCode code, term::Modifiers modifiers) noexcept {
  using F = RelayOverrideFocus;
  // Indexed by the focus before: Hostname, Ipv4, Ipv6, Cancel, Save.
  static constexpr std::array<F, 5> kUp = {F::Hostname, F::Hostname, F::Ipv4, F::Ipv6, F::Ipv6};
  // Down from Ipv6 (index 2) jumps to Cancel, and Save (index 4) maps to itself, so Down never
  // leaves the button row.
  static constexpr std::array<F, 5> kDown = {F::Ipv4, F::Ipv6, F::Cancel, F::Cancel, F::Save};
  static constexpr std::array<F, 5> kTab = {F::Ipv4, F::Ipv6, F::Cancel, F::Save, F::Hostname};
  static constexpr std::array<F, 5> kBackTab = {F::Save, F::Hostname, F::Ipv4, F::Ipv6, F::Cancel};
  // The focus value is used directly as the table index, so it must lie in 0 to 4.
  const auto at = static_cast<std::size_t>(focus);
  switch (code) {
    case KeyCode::Up: return kUp[at];
    case KeyCode::Down: return kDown[at];
    // Tab with Shift reads the BackTab table: from Hostname (index 0) it wraps round to Save.
    case KeyCode::Tab: return modifiers.shift ? kBackTab[at] : kTab[at];
    case KeyCode::BackTab: return kBackTab[at];
    default: return focus;
  }
}

void handle_modal_key(ModalSlot& slot, app::App& app, integration::RpcClient& client, const KeyEvent& key) {
  if (!slot) return;
  // Both lambda branches return Next, so std::visit has one result type for all six alternatives.
  const Next next = std::visit(
      [&key](auto& modal) {
        if constexpr (std::is_same_v<std::decay_t<decltype(modal)>, RelayOverrideModal>) {
          return override_key(modal, key);
        } else {
          return one_field_key(modal, key);
        }
      },
      slot->value);
  switch (next) {
    case Next::Stay: return;
    // Cancelling drops the modal with whatever was typed into it; nothing is sent.
    case Next::Close: slot.reset(); return;
    case Next::Submit: submit_open_modal(slot, app, client); return;
  }
}

}  // namespace orbelin::tui
