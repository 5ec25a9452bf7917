/*
 * Holds the focus logic of the text-input modals. handle_key turns one key into a focus move, or
 * into a request to submit or cancel, for the one-field dialogs. field_mut picks the override
 * form's focused text, and focus_field applies a click on a field. Each modal keeps its focus
 * inside its own value in the slot, and these functions only change that value in place.
 */
#include "orbelin-tui/tui/modals/modal.hpp"

#include <cassert>      // assert
#include <type_traits>  // std::decay_t, std::is_same_v

namespace orbelin::tui {
namespace {

using term::KeyCode;

// Tab order: Input, then Cancel, then Submit, then back to Input; previous walks the same ring the
// other way.
DialogFocus next(DialogFocus focus) {
  switch (focus) {
    case DialogFocus::Input: return DialogFocus::Cancel;
    case DialogFocus::Cancel: return DialogFocus::Submit;
    case DialogFocus::Submit: return DialogFocus::Input;
  }
  // Reached only for a value outside the three enumerators; that value lands on the field.
  return DialogFocus::Input;
}

DialogFocus previous(DialogFocus focus) {
  switch (focus) {
    case DialogFocus::Input: return DialogFocus::Submit;
    case DialogFocus::Cancel: return DialogFocus::Input;
    case DialogFocus::Submit: return DialogFocus::Cancel;
  }
  return DialogFocus::Input;
}

// Sets the focus and reports Handled, so each movement case in handle_key returns in one line.
DialogKeyOutcome move_to(DialogFocus& focus, DialogFocus to) {
  focus = to;
  return DialogKeyOutcome::Handled;
}

}  // namespace

DialogKeyOutcome handle_key(DialogFocus& focus, KeyCode code, term::Modifiers modifiers) {
  const bool on_button = focus != DialogFocus::Input;
  switch (code) {
    case KeyCode::Enter:
      // Only the Cancel button cancels; Enter in the field or on Submit both submit.
      return focus == DialogFocus::Cancel ? DialogKeyOutcome::Cancel : DialogKeyOutcome::Submit;
    case KeyCode::Esc:
      return DialogKeyOutcome::Cancel;
    case KeyCode::Left:
      if (focus == DialogFocus::Submit) return move_to(focus, DialogFocus::Cancel);
      // Left from Cancel or from the field is passed back as NotHandled, so the caller may treat
      // it as an editing key.
      return DialogKeyOutcome::NotHandled;
    case KeyCode::Right:
      if (focus == DialogFocus::Cancel) return move_to(focus, DialogFocus::Submit);
      return DialogKeyOutcome::NotHandled;
    case KeyCode::Up:
      if (on_button) return move_to(focus, DialogFocus::Input);
      return DialogKeyOutcome::NotHandled;
    case KeyCode::Down:
      // Leaving the field downward lands on Cancel, the left button, not on Submit.
      if (!on_button) return move_to(focus, DialogFocus::Cancel);
      return DialogKeyOutcome::NotHandled;
    case KeyCode::Tab:
      // Shift+Tab and BackTab both step backward, because a terminal may report either one.
      return move_to(focus, modifiers.shift ? previous(focus) : next(focus));
    case KeyCode::BackTab:
      return move_to(focus, previous(focus));
    default:
      return DialogKeyOutcome::NotHandled;
  }
}

std::string& RelayOverrideModal::field_mut() {
  // With asserts compiled out, a button focus reaches the default branch and yields hostname.
  assert(is_field(focus));
  switch (focus) {
    case RelayOverrideFocus::Ipv4: return ipv4;
    case RelayOverrideFocus::Ipv6: return ipv6;
    default: return hostname;
  }
}

void focus_field(ModalSlot& slot, std::uint32_t field) {
  if (!slot) return;
  std::visit(
      [field](auto& modal) {
        using T = std::decay_t<decltype(modal)>;
        if constexpr (std::is_same_v<T, RelayOverrideModal>) {
          // Field numbers 0, 1 and 2 cast straight onto Hostname, Ipv4 and Ipv6, so a click never
          // selects Cancel (3) or Save (4).
          if (field <= 2) modal.focus = static_cast<RelayOverrideFocus>(field);
        } else {
          // A one-field modal has only field 0; any other number leaves its focus as it was.
          if (field == 0) modal.focus = DialogFocus::Input;
        }
      },
      slot->value);
}

}  // namespace orbelin::tui
