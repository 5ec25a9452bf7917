// The one-field modals' focus moves and what a click on a field does.
#include "orbelin-tui/tui/modals/modal.hpp"

#include <gtest/gtest.h>

#include <string>  // std::string

namespace orbelin::tui {
namespace {

using term::KeyCode;
using term::Modifiers;
using F = DialogFocus;
using O = DialogKeyOutcome;

// Readable focus names for the failure messages; "?" marks a value outside the enum.
const char* name(F focus) {
  switch (focus) {
    case F::Input: return "Input";
    case F::Cancel: return "Cancel";
    case F::Submit: return "Submit";
  }
  return "?";
}

// Each row gives a key and focus, then the outcome and the focus that follows; only Handled rows
// move the focus.
TEST(DialogFocusKeys, TransitionTable) {
  struct Case {
    KeyCode code;
    Modifiers modifiers;
    F before;
    O outcome;
    F after;
  };
  // The shift flag is read only for Tab, so the other rows pass none.
  const Modifiers none{};
  const Modifiers shift = term::kShift;
  const Case cases[] = {
      {KeyCode::Enter, none, F::Input, O::Submit, F::Input},
      {KeyCode::Enter, none, F::Submit, O::Submit, F::Submit},
      {KeyCode::Enter, none, F::Cancel, O::Cancel, F::Cancel},
      {KeyCode::Esc, none, F::Input, O::Cancel, F::Input},
      {KeyCode::Esc, none, F::Cancel, O::Cancel, F::Cancel},
      {KeyCode::Esc, none, F::Submit, O::Cancel, F::Submit},
      {KeyCode::Left, none, F::Submit, O::Handled, F::Cancel},
      {KeyCode::Left, none, F::Cancel, O::NotHandled, F::Cancel},
      {KeyCode::Left, none, F::Input, O::NotHandled, F::Input},
      {KeyCode::Right, none, F::Cancel, O::Handled, F::Submit},
      {KeyCode::Right, none, F::Submit, O::NotHandled, F::Submit},
      {KeyCode::Right, none, F::Input, O::NotHandled, F::Input},
      {KeyCode::Up, none, F::Cancel, O::Handled, F::Input},
      {KeyCode::Up, none, F::Submit, O::Handled, F::Input},
      {KeyCode::Up, none, F::Input, O::NotHandled, F::Input},
      {KeyCode::Down, none, F::Input, O::Handled, F::Cancel},
      {KeyCode::Down, none, F::Cancel, O::NotHandled, F::Cancel},
      {KeyCode::Down, none, F::Submit, O::NotHandled, F::Submit},
      {KeyCode::Tab, none, F::Input, O::Handled, F::Cancel},
      {KeyCode::Tab, none, F::Cancel, O::Handled, F::Submit},
      {KeyCode::Tab, none, F::Submit, O::Handled, F::Input},
      {KeyCode::Tab, shift, F::Input, O::Handled, F::Submit},
      {KeyCode::Tab, shift, F::Submit, O::Handled, F::Cancel},
      {KeyCode::Tab, shift, F::Cancel, O::Handled, F::Input},
      {KeyCode::BackTab, none, F::Input, O::Handled, F::Submit},
      {KeyCode::BackTab, none, F::Cancel, O::Handled, F::Input},
      {KeyCode::BackTab, shift, F::Submit, O::Handled, F::Cancel},
      {KeyCode::Home, none, F::Cancel, O::NotHandled, F::Cancel},
      {KeyCode::End, none, F::Input, O::NotHandled, F::Input},
      {KeyCode::PageUp, none, F::Submit, O::NotHandled, F::Submit},
      {KeyCode::PageDown, none, F::Input, O::NotHandled, F::Input},
      {KeyCode::Delete, none, F::Input, O::NotHandled, F::Input},
      {KeyCode::Insert, none, F::Input, O::NotHandled, F::Input},
      {KeyCode::F, none, F::Cancel, O::NotHandled, F::Cancel},
      {KeyCode::Char, none, F::Input, O::NotHandled, F::Input},
      {KeyCode::Char, shift, F::Submit, O::NotHandled, F::Submit},
      {KeyCode::Backspace, none, F::Input, O::NotHandled, F::Input},
  };
  // The trace names the key, the shift flag and the starting focus of the failing row.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "key " << static_cast<int>(c.code) << " shift " << c.modifiers.shift
                                    << " from " << name(c.before));
    // handle_key takes the focus by reference, so the copy is checked after the call.
    F focus = c.before;
    EXPECT_EQ(handle_key(focus, c.code, c.modifiers), c.outcome);
    EXPECT_EQ(focus, c.after) << name(focus);
  }
}

// An empty slot stays empty whatever field is clicked.
TEST(FocusField, OnlyFieldsTheOpenModalHasTakeTheFocus) {
  ModalSlot none;
  focus_field(none, 0);
  EXPECT_FALSE(none.has_value());

  ModalSlot voucher = Modal{Modal::Voucher{"12", DialogFocus::Submit}};
  // Field 1 does not exist on a one-field modal, so Submit keeps the focus.
  focus_field(voucher, 1);
  EXPECT_EQ(std::get<Modal::Voucher>(voucher->value).focus, DialogFocus::Submit);
  // Field 0 moves the focus back to the text and leaves the typed "12" alone.
  focus_field(voucher, 0);
  EXPECT_EQ(std::get<Modal::Voucher>(voucher->value).focus, DialogFocus::Input);
  EXPECT_EQ(std::get<Modal::Voucher>(voucher->value).input, "12");

  ModalSlot relay_override = Modal{RelayOverrideModal{"", "", "", RelayOverrideFocus::Save}};
  const auto focus_of = [&] { return std::get<RelayOverrideModal>(relay_override->value).focus; };
  // 3 is Cancel's enum value, but a click takes only 0 to 2, so Save stays focused.
  focus_field(relay_override, 3);
  EXPECT_EQ(focus_of(), RelayOverrideFocus::Save);
  focus_field(relay_override, 2);
  EXPECT_EQ(focus_of(), RelayOverrideFocus::Ipv6);
  focus_field(relay_override, 1);
  EXPECT_EQ(focus_of(), RelayOverrideFocus::Ipv4);
  focus_field(relay_override, 0);
  EXPECT_EQ(focus_of(), RelayOverrideFocus::Hostname);
}

// field_mut must return the member itself, not a copy, so the check compares addresses.
TEST(RelayOverrideModal, TheFocusedFieldIsTheOneEdited) {
  RelayOverrideModal form{"host", "1.2.3.4", "::1", RelayOverrideFocus::Hostname};
  EXPECT_TRUE(is_field(RelayOverrideFocus::Ipv6));
  EXPECT_FALSE(is_field(RelayOverrideFocus::Cancel));
  EXPECT_FALSE(is_field(RelayOverrideFocus::Save));
  EXPECT_EQ(&form.field_mut(), &form.hostname);
  form.focus = RelayOverrideFocus::Ipv4;
  EXPECT_EQ(&form.field_mut(), &form.ipv4);
  form.focus = RelayOverrideFocus::Ipv6;
  EXPECT_EQ(&form.field_mut(), &form.ipv6);
}

}  // namespace
}  // namespace orbelin::tui
