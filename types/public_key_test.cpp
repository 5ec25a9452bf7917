/*
 * Tests that only 32-byte input makes a key and that display and debug both give its 44-character
 * padded base64.
 */
#include "types/public_key.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orbelin::types {
namespace {

TEST(PublicKey, AcceptsExactlyThirtyTwoBytes) {
  EXPECT_FALSE(PublicKey::from_bytes(""));
  EXPECT_FALSE(PublicKey::from_bytes(std::string(31, 'k')));
  EXPECT_FALSE(PublicKey::from_bytes(std::string(33, 'k')));
  const auto key = PublicKey::from_bytes(std::string(32, 'k'));
  ASSERT_TRUE(key);
  EXPECT_EQ(key->bytes()[31], 'k');
}

TEST(PublicKey, DisplaysAsFortyFourCharactersOfPaddedBase64) {
  struct Case {
    std::string bytes;
    const char* text;
  };
  std::string counting(32, '\0');
  // Bytes 0 to 31 in order, so each position holds a distinct value and a misplaced byte would
  // change the text.
  for (int i = 0; i < 32; ++i) counting[i] = static_cast<char>(i);
  const Case cases[] = {
      {std::string(32, '\0'), "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="},
      {std::string(32, '\xff'), "//////////////////////////////////////////8="},
      {counting, "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8="},
  };
  for (const auto& c : cases) {
    // Names a failing case by its expected text.
    SCOPED_TRACE(c.text);
    const auto key = PublicKey::from_bytes(c.bytes);
    ASSERT_TRUE(key);
    EXPECT_EQ(display(*key), c.text);
    EXPECT_EQ(debug(*key), c.text);
  }
}

}  // namespace
}  // namespace orbelin::types
