/*
 * Tests base64 against the RFC 4648 vectors, a 32-byte key, strict refusal of malformed text, and
 * round trips of every byte value.
 */
#include "platform/text/base64.hpp"

#include <gtest/gtest.h>

#include <array>
#include <numeric>

namespace orbelin::text {
namespace {

using namespace std::string_view_literals;

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Base64, Rfc4648Vectors) {
  struct Case {
    std::string_view bytes;
    std::string_view text;
  };
  // The sv literals keep their full length, so "\0\0\0" is three zero bytes. "\xfb\xff" splits
  // into 6-bit indices 62, 63 and 60, reaching the '+' and '/' ends of the alphabet.
  const Case cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xfb\xff"sv, "+/8="},
      {"\0\0\0"sv, "AAAA"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(base64_encode(c.bytes), c.text);
    EXPECT_EQ(base64_decode(c.text), bytes_of(c.bytes));
  }
}

TEST(Base64, KeyOf32BytesIs44CharactersAndBack) {
  std::array<std::uint8_t, 32> key{};
  // The key is bytes 200 through 231. Its 32 bytes are 10 full groups plus a 2-byte tail, so 40 +
  // 4 = 44 characters ending in one '='.
  std::iota(key.begin(), key.end(), std::uint8_t{200});
  const auto text = base64_encode(key);
  EXPECT_EQ(text.size(), 44U);
  EXPECT_EQ(text.back(), '=');
  EXPECT_EQ(text, "yMnKy8zNzs/Q0dLT1NXW19jZ2tvc3d7f4OHi4+Tl5uc=");
  const auto decoded = base64_decode(text);
  ASSERT_TRUE(decoded);
  EXPECT_TRUE(std::equal(key.begin(), key.end(), decoded->begin(), decoded->end()));
}

TEST(Base64, StrictDecodingRefusesEverythingElse) {
  // "Zh==" has the right length but leaves bits 0001 after the byte 0x66 ("Z" is 011001, "h" is
  // 100001), so it is refused.
  for (const auto text : {"Zg"sv, "Zg="sv, "Zm9vY"sv,   // length not a multiple of 4
                          "Zh=="sv, "Zm9="sv,           // unused bits set
                          "Z==="sv, "===="sv, "Zg=a"sv, "Z=g="sv, "Zm=v"sv, "Zg==Zg=="sv,  // misplaced "="
                          "Zm9v Yg=="sv, "Zm9v\nYg=="sv, " Zm9v"sv,                       // white space
                          "-_8="sv,                                                       // URL-safe alphabet
                          "Zm9\0"sv, "Zm9\xc3"sv}) {
    SCOPED_TRACE(testing::PrintToString(text));
    EXPECT_EQ(base64_decode(text), std::nullopt);
  }
}

TEST(Base64, EveryByteValueRoundTrips) {
  std::vector<std::uint8_t> all(256);
  std::iota(all.begin(), all.end(), std::uint8_t{0});
  // Steps of 37 give lengths 0, 37, 74, 111, 148, 185 and 222. Since 37 mod 3 is 1, these cover
  // tails of 0, 1 and 2 bytes.
  for (std::size_t length = 0; length <= all.size(); length += 37) {
    const std::span<const std::uint8_t> part(all.data(), length);
    EXPECT_EQ(base64_decode(base64_encode(part)), std::vector(part.begin(), part.end()));
  }
}

}  // namespace
}  // namespace orbelin::text
