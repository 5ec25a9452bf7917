// Keys in an open modal: the character filters, the override form's focus table, typing,
// Backspace, and Enter and Esc closing or submitting.
#include "orbelin-tui/tui/modals/modal_keys.hpp"

#include <gtest/gtest.h>

#include <string>       // std::string
#include <string_view>  // std::string_view
#include <vector>       // std::vector

#include "orbelin-tui/app/state/app.hpp"
#include "orbelin-tui/app/state/app_test_support.hpp"
#include "orbelin-tui/integration/call_test_support.hpp"

namespace orbelin::tui {
namespace {

using term::char_key;
using term::key;
using term::KeyCode;
using RF = RelayOverrideFocus;

// Each filter is checked both ways: every accepted character returns true and every refused one
// returns false, non-ASCII letters and digits included.
TEST(FieldFilters, AcceptedAndRefusedCharacters) {
  struct Case {
    FieldFilter filter;
    std::u32string accepted;
    std::u32string refused;
  };
  const Case cases[] = {
      {FieldFilter::Digits, U"0123456789", U"aAq -+.:[]_\u0663\u00E9"},
      {FieldFilter::DnsAddress, U"0123456789abcdefABCDEF.:[]", U"gGzZ -_/% \u00E9"},
      {FieldFilter::Hostname, U"azAZ09-.", U"_:[] /\u00E9\u0416"},
      {FieldFilter::Ipv4, U"0123456789.", U":abc[] -"},
      {FieldFilter::Ipv6, U"0123456789abcdefABCDEF:[]", U".gG -%"},
  };
  for (const Case& c : cases) {
    // The filter's number labels any failure, so a broken row can be found.
    SCOPED_TRACE(static_cast<int>(c.filter));
    for (const char32_t ch : c.accepted) EXPECT_TRUE(accepts(c.filter, ch)) << static_cast<std::uint32_t>(ch);
    for (const char32_t ch : c.refused) EXPECT_FALSE(accepts(c.filter, ch)) << static_cast<std::uint32_t>(ch);
  }
}

// Each key is pressed from all five focuses, and the focus that follows is compared with the row's
// list.
TEST(RelayOverrideFocusKeys, TransitionTables) {
  struct Case {
    KeyCode code;
    term::Modifiers modifiers;
    // Five entries, indexed by the RelayOverrideFocus value the key starts from.
    std::vector<RF> after;  // from Hostname, Ipv4, Ipv6, Cancel, Save
  };
  const Case cases[] = {
      {KeyCode::Up, {}, {RF::Hostname, RF::Hostname, RF::Ipv4, RF::Ipv6, RF::Ipv6}},
      {KeyCode::Down, {}, {RF::Ipv4, RF::Ipv6, RF::Cancel, RF::Cancel, RF::Save}},
      {KeyCode::Tab, {}, {RF::Ipv4, RF::Ipv6, RF::Cancel, RF::Save, RF::Hostname}},
      {KeyCode::Tab, term::kShift, {RF::Save, RF::Hostname, RF::Ipv4, RF::Ipv6, RF::Cancel}},
      {KeyCode::BackTab, {}, {RF::Save, RF::Hostname, RF::Ipv4, RF::Ipv6, RF::Cancel}},
      {KeyCode::Left, {}, {RF::Hostname, RF::Ipv4, RF::Ipv6, RF::Cancel, RF::Save}},  // left to the caller
  };
  for (const Case& c : cases) {
    for (std::size_t from = 0; from < 5; ++from) {
      SCOPED_TRACE(::testing::Message() << "key " << static_cast<int>(c.code) << " from " << from);
      // Left is not in the tables, so next_override_focus returns every focus unchanged for it.
      EXPECT_EQ(next_override_focus(static_cast<RF>(from), c.code, c.modifiers), c.after[from]);
    }
  }
}

// The DaemonTest base supplies the rpc() client and the daemon_ whose request_count() the tests
// check.
class ModalKeysTest : public integration::testing::DaemonTest {
 protected:
  // Each press goes through the real handle_modal_key, with the fixture's app and slot.
  void press(const term::KeyEvent& event) { handle_modal_key(slot_, app_, rpc(), event); }
  void type(std::u32string_view text) {
    // One Char event per code point, without modifiers.
    for (const char32_t c : text) press(char_key(c));
  }

  std::vector<std::string> notifications() { return app::testing::take_notifications(app_); }

  template <class M>
  const M& open() {
    EXPECT_TRUE(slot_.has_value());
    // std::get throws when a different modal is open, which fails the test.
    return std::get<M>(slot_->value);
  }

  app::App app_;
  ModalSlot slot_;
};

TEST_F(ModalKeysTest, TypingGoesThroughTheFilterWhileTheFieldIsFocused) {
  slot_ = Modal{Modal::Voucher{}};
  // Voucher uses the Digits filter, so "1a-2 q3" keeps only "123".
  type(U"1a-2 q3");
  EXPECT_EQ(open<Modal::Voucher>().input, "123");
  press(char_key(U'4', term::kShift));
  press(char_key(U'5', term::kControl | term::kAlt));
  // Shift, Control and Alt are all ignored by edit, so both digits are appended.
  EXPECT_EQ(open<Modal::Voucher>().input, "12345") << "modifiers do not matter";

  // Down from the field moves to Cancel; typing and Backspace then change nothing.
  press(key(KeyCode::Down));  // onto "Cancel"
  type(U"678");
  press(key(KeyCode::Backspace));
  EXPECT_EQ(open<Modal::Voucher>().input, "12345") << "nothing is typed while a button is focused";

  press(key(KeyCode::Up));
  press(key(KeyCode::Backspace));
  press(key(KeyCode::Backspace));
  EXPECT_EQ(open<Modal::Voucher>().input, "123");
  // Five Backspaces on "123" empty it, and the two extra presses leave the empty text as it is.
  for (int i = 0; i < 5; ++i) press(key(KeyCode::Backspace));
  EXPECT_EQ(open<Modal::Voucher>().input, "");
  // Each of these keys is NotHandled from the field and ignored by edit, Left included.
  for (const KeyCode code : {KeyCode::Home, KeyCode::End, KeyCode::Delete, KeyCode::Insert, KeyCode::Left}) {
    press(key(code));
  }
  // Comparing whole values also checks that the focus stayed on the field.
  EXPECT_EQ(open<Modal::Voucher>(), (Modal::Voucher{"", DialogFocus::Input}));
  EXPECT_EQ(daemon_.request_count(), 0U);
}

// CustomDns uses the DNS filter; the other one-field modals share Digits.
TEST_F(ModalKeysTest, EachModalTypesWithItsOwnFilter) {
  slot_ = Modal{Modal::CustomDns{}};
  // "g" and "q" are refused, while the upper-case hex letters, brackets, colons and dot are kept.
  type(U"[2001:DB8::1]g.q");
  EXPECT_EQ(open<Modal::CustomDns>().input, "[2001:DB8::1].");

  for (Modal modal : {Modal{Modal::Account{}}, Modal{Modal::Port{}}, Modal{Modal::SplitTunnelPid{}}}) {
    slot_ = std::move(modal);
    type(U"q1-2.3");
    std::visit(
        [](const auto& open_modal) {
          // The guard is needed because RelayOverrideModal has no input member, so the lambda
          // would not compile for it.
          if constexpr (!std::is_same_v<std::decay_t<decltype(open_modal)>, RelayOverrideModal>) {
            EXPECT_EQ(open_modal.input, "123");
          }
        },
        slot_->value);
  }
}

TEST_F(ModalKeysTest, EnterAndEscCloseOrSubmit) {
  slot_ = Modal{Modal::Voucher{"77"}};
  // Tab moves the focus from the field to Cancel, so the Enter that follows cancels.
  press(key(KeyCode::Tab));
  press(key(KeyCode::Enter));  // on "Cancel"
  EXPECT_FALSE(slot_.has_value());

  // Esc closes the modal from every one of the three focuses.
  for (const DialogFocus focus : {DialogFocus::Input, DialogFocus::Cancel, DialogFocus::Submit}) {
    slot_ = Modal{Modal::Voucher{"77", focus}};
    press(key(KeyCode::Esc));
    EXPECT_FALSE(slot_.has_value());
  }
  EXPECT_TRUE(notifications().empty());
  EXPECT_EQ(daemon_.request_count(), 0U);

  // Enter in the field submits; an empty code is refused and the modal stays as it was.
  slot_ = Modal{Modal::Voucher{" ", DialogFocus::Input}};
  press(key(KeyCode::Enter));
  // The test expects a code of only a space to be refused with this notification.
  EXPECT_EQ(notifications(), std::vector<std::string>{"Voucher code cannot be empty"});
  // The refused modal comes back to the slot with its text and focus unchanged.
  EXPECT_EQ(open<Modal::Voucher>(), (Modal::Voucher{" ", DialogFocus::Input}));
  EXPECT_EQ(daemon_.request_count(), 0U);
}

TEST_F(ModalKeysTest, OverrideFormMovesEditsAndSubmits) {
  slot_ = Modal{RelayOverrideModal{}};
  // The hostname filter drops "_" and ":", which leaves "se-gotwg1".
  type(U"se-got_wg:1");  // hostname refuses "_" and ":"
  // Down from Hostname goes to Ipv4, and the later Tab goes from Ipv4 to Ipv6.
  press(key(KeyCode::Down));
  type(U"10.0.0.1:a");  // IPv4 refuses ":" and letters
  press(key(KeyCode::Tab));
  type(U"fe80::1.Z");  // IPv6 refuses "." and "Z"
  EXPECT_EQ(open<RelayOverrideModal>(), (RelayOverrideModal{"se-gotwg1", "10.0.0.1", "fe80::1", RF::Ipv6}));

  // On a field Left moves nothing and edit ignores it; only the following Backspace trims the "1".
  press(key(KeyCode::Left));  // a field: nothing moves, nothing is typed
  press(key(KeyCode::Backspace));
  EXPECT_EQ(open<RelayOverrideModal>().ipv6, "fe80::");
  EXPECT_EQ(open<RelayOverrideModal>().focus, RF::Ipv6);

  // Down from Ipv6 reaches Cancel, and Right then moves to Save.
  press(key(KeyCode::Down));
  press(key(KeyCode::Right));
  EXPECT_EQ(open<RelayOverrideModal>().focus, RF::Save);
  type(U"99");
  press(key(KeyCode::Backspace));
  EXPECT_EQ(open<RelayOverrideModal>().ipv6, "fe80::") << "a button takes no text";
  // Down on Save stays on Save; Up from Save returns to Ipv6.
  press(key(KeyCode::Down));
  EXPECT_EQ(open<RelayOverrideModal>().focus, RF::Save);
  press(key(KeyCode::Up));
  EXPECT_EQ(open<RelayOverrideModal>().focus, RF::Ipv6);
  press(key(KeyCode::Down));
  press(key(KeyCode::Right));
  // Tab from Save wraps round to Hostname.
  press(key(KeyCode::Tab));
  EXPECT_EQ(open<RelayOverrideModal>().focus, RF::Hostname);

  // Enter in the hostname field submits: a hostname alone is refused and the form stays.
  slot_ = Modal{RelayOverrideModal{"host", "", "", RF::Hostname}};
  press(key(KeyCode::Enter));
  EXPECT_EQ(notifications(), std::vector<std::string>{"Provide at least one of IPv4 or IPv6. To remove an "
                                                      "existing override, use [Remove] on its row."});
  EXPECT_EQ(open<RelayOverrideModal>(), (RelayOverrideModal{"host", "", "", RF::Hostname}));

  open<RelayOverrideModal>();
  // The focus is set directly in the slot's value, and Left then moves it from Save to Cancel.
  std::get<RelayOverrideModal>(slot_->value).focus = RF::Save;
  press(key(KeyCode::Left));
  press(key(KeyCode::Enter));  // on "Cancel"
  EXPECT_FALSE(slot_.has_value());

  // Esc closes the form even while a field holds the focus.
  slot_ = Modal{RelayOverrideModal{"host", "", "", RF::Ipv4}};
  press(key(KeyCode::Esc));
  EXPECT_FALSE(slot_.has_value());
  EXPECT_EQ(daemon_.request_count(), 0U);
}

// With an empty slot handle_modal_key returns at once: no modal opens and nothing is reported.
TEST_F(ModalKeysTest, NoModalNoEffect) {
  press(char_key(U'1'));
  press(key(KeyCode::Enter));
  EXPECT_FALSE(slot_.has_value());
  EXPECT_TRUE(notifications().empty());
}

}  // namespace
}  // namespace orbelin::tui
