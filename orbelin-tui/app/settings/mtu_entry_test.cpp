/*
 * Checks which texts parse as an MTU, and how the entry edits its text, fills it from a value and
 * checks the range.
 */
#include "orbelin-tui/app/settings/mtu_entry.hpp"

#include <gtest/gtest.h>

namespace orbelin::app {
namespace {

TEST(ParseMtu, ReadsDigitsWithOneOptionalPlus) {
  using Parsed = std::expected<std::optional<std::uint16_t>, std::string_view>;
  const Parsed not_a_number = std::unexpected(kMtuNotANumberText);
  // clang-format off
  const struct {
    std::string_view text;
    Parsed parsed;
  } cases[] = {
      {"", std::nullopt},
      {"1380", 1380},
      {"+1300", 1300},
      {"0", 0},
      {"001300", 1300},
      {"65535", 65535},
      {"65536", not_a_number},
      {"99999999999999999999", not_a_number},
      {"+", not_a_number},
      {"-", not_a_number},
      {"-1300", not_a_number},
      {"++1300", not_a_number},
      {"1300 ", not_a_number},
      {" 1300", not_a_number},
      {"13a0", not_a_number},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_mtu(c.text), c.parsed);
  }
}

TEST(MtuEntry, TypesAtMostFourCharactersAndDeletesWholeOnes) {
  SettingsPageState state;
  // The loop also sees the literal's closing null, which is skipped here; the fifth digit meets
  // the four-byte cap.
  for (char32_t c : U"14005") {
    if (c != U'\0') state.mtu_push_char(c);
  }
  EXPECT_EQ(state.mtu_text(), "1400");
  state.mtu_backspace();
  EXPECT_EQ(state.mtu_text(), "140");
  // U+00E9 takes two bytes in UTF-8, so it is accepted at three bytes and the text grows to five
  // bytes.
  state.mtu_push_char(U'\u00E9');
  EXPECT_EQ(state.mtu_text(), "140\u00E9");
  // One backspace removes both bytes of that character.
  state.mtu_backspace();
  EXPECT_EQ(state.mtu_text(), "140");
  // Five backspaces on three characters: the ones that hit the empty text do nothing.
  for (int i = 0; i < 5; ++i) state.mtu_backspace();
  EXPECT_EQ(state.mtu_text(), "");
}

TEST(MtuEntry, ShowsTheSettingInDecimalOrNothing) {
  SettingsPageState state;
  state.mtu_push_char(U'9');
  // Setting the value replaces the typed 9.
  state.set_mtu_text(1380);
  EXPECT_EQ(state.mtu_text(), "1380");
  state.set_mtu_text(std::nullopt);
  EXPECT_EQ(state.mtu_text(), "");
  EXPECT_EQ(mtu_out_of_range_text(1500), "MTU 1500 is outside the valid range 1280..=1420");
  EXPECT_TRUE(mtu_in_range(1280));
  EXPECT_TRUE(mtu_in_range(1420));
  EXPECT_FALSE(mtu_in_range(1279));
  EXPECT_FALSE(mtu_in_range(1421));
}

}  // namespace
}  // namespace orbelin::app
