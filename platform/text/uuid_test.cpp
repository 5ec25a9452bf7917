/*
 * Tests UUID parsing in every accepted form and case, and refusal of near misses in length,
 * hyphens, digits, braces, prefix and surrounding bytes. It also tests nil detection, ordering and
 * hashing.
 */
#include "platform/text/uuid.hpp"

#include <gtest/gtest.h>

#include <unordered_set>

namespace orbelin::text {
namespace {

using namespace std::string_view_literals;

// Every accepted form must print back as this lower-case hyphenated text.
constexpr std::string_view kCanonical = "67e55044-10b1-426f-9247-bb680e5fe0c8";

TEST(Uuid, AcceptsTheFourStandardFormsInEitherCase) {
  for (const auto text : {"67e55044-10b1-426f-9247-bb680e5fe0c8"sv, "67E55044-10B1-426F-9247-BB680E5FE0C8"sv,
                          "67e5504410b1426f9247bb680e5fe0c8"sv, "{67e55044-10b1-426f-9247-bb680e5fe0c8}"sv,
                          "urn:uuid:67e55044-10b1-426f-9247-bb680e5fe0c8"sv,
                          "URN:UUID:67E55044-10B1-426F-9247-BB680E5FE0C8"sv,
                          "Urn:Uuid:67e55044-10b1-426f-9247-bb680e5fe0c8"sv}) {
    SCOPED_TRACE(text);
    const auto uuid = Uuid::parse(text);
    ASSERT_TRUE(uuid);
    EXPECT_EQ(uuid->to_string(), kCanonical);
  }
  const auto uuid = Uuid::parse(kCanonical);
  ASSERT_TRUE(uuid);
  // Bytes follow text order: the first two digits make byte 0 and the last two make byte 15.
  EXPECT_EQ(uuid->bytes[0], 0x67);
  EXPECT_EQ(uuid->bytes[15], 0xc8);
}

TEST(Uuid, RefusesEverythingElse) {
  // Several of these fail on length alone: the braced 32 digits are 34 characters, and the URN
  // without hyphens is 41. The last two are 32 bytes ending in a zero byte or in a two-byte UTF-8
  // character, so they fail the hex digit check instead.
  for (const auto text : {""sv, "67e55044"sv,
                          "67e55044-10b1-426f-9247-bb680e5fe0c"sv,     // 35
                          "67e55044-10b1-426f-9247-bb680e5fe0c8a"sv,   // 37
                          "67e5504410b1-426f-9247-bb680e5fe0c8-"sv,    // hyphens misplaced
                          "67e55044-10b1-426f-9247-bb680e5fe0g8"sv,    // not hex
                          "67e55044+10b1-426f-9247-bb680e5fe0c8"sv,
                          "{67e5504410b1426f9247bb680e5fe0c8}"sv,      // braces need hyphens
                          "(67e55044-10b1-426f-9247-bb680e5fe0c8)"sv,
                          "{67e55044-10b1-426f-9247-bb680e5fe0c8"sv,
                          "urn:uuid:67e5504410b1426f9247bb680e5fe0c8"sv,  // URN needs hyphens
                          "urn:uuie:67e55044-10b1-426f-9247-bb680e5fe0c8"sv,
                          "urn:uuid:{67e55044-10b1-426f-9247-bb680e5fe0c8}"sv,
                          " 67e55044-10b1-426f-9247-bb680e5fe0c8"sv, "67e55044-10b1-426f-9247-bb680e5fe0c8 "sv,
                          "67e5504410b1426f9247bb680e5fe0c\0"sv, "67e5504410b1426f9247bb680e5fe0\xc3\xa9"sv}) {
    SCOPED_TRACE(testing::PrintToString(text));
    EXPECT_EQ(Uuid::parse(text), std::nullopt);
  }
}

TEST(Uuid, NilAndOrderingAndHashing) {
  const auto nil = Uuid::parse("00000000-0000-0000-0000-000000000000");
  ASSERT_TRUE(nil);
  EXPECT_TRUE(nil->is_nil());
  // A default Uuid is all zero bytes and prints as the nil text.
  EXPECT_EQ(Uuid{}.to_string(), "00000000-0000-0000-0000-000000000000");
  const auto other = Uuid::parse(kCanonical);
  ASSERT_TRUE(other);
  EXPECT_FALSE(other->is_nil());
  // The defaulted <=> compares the bytes in order, so nil sorts before any other UUID.
  EXPECT_LT(*nil, *other);
  // The duplicate nil hashes and compares equal, leaving two elements.
  const std::unordered_set<Uuid> set{*nil, *other, *nil};
  EXPECT_EQ(set.size(), 2U);
}

}  // namespace
}  // namespace orbelin::text
