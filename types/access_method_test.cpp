/*
 * Tests that cipher names parse case-insensitively, that aliases fold to stored names, that each
 * stored name is accepted as itself, that SOCKS credential lengths are bounded at both ends, and
 * that ids display in lower case.
 */
#include "types/access_method.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace orbelin::types {
namespace {

TEST(ShadowsocksCipher, AcceptsTheKnownNamesAndTheirAliases) {
  struct Case {
    const char* name;
    // An empty value means the name must be rejected; otherwise it is the stored name expected
    // back.
    std::optional<const char*> stored;
  };
  // The near misses (an unknown key size, surrounding spaces, a truncated or altered name) fail
  // because matching is exact after lower-casing.
  const Case cases[] = {
      {"", "table"},
      {"table", "table"},
      {"TABLE", "table"},
      {"none", "none"},
      {"plain", "none"},
      {"Plain", "none"},
      {"rc4-md5", "rc4-md5"},
      {"AES-256-GCM", "aes-256-gcm"},
      {"aes-128-cfb128", "aes-128-cfb"},
      {"aes-192-cfb128", "aes-192-cfb"},
      {"aes-256-cfb128", "aes-256-cfb"},
      {"aes-128-cfb1", "aes-128-cfb1"},
      {"aes-256-cfb8", "aes-256-cfb8"},
      {"camellia-128-cfb128", "camellia-128-cfb"},
      {"Camellia-256-CFB128", "camellia-256-cfb"},
      {"camellia-192-ofb", "camellia-192-ofb"},
      {"rc4", "rc4"},
      {"chacha20-ietf", "chacha20-ietf"},
      {"CHACHA20-IETF-POLY1305", "chacha20-ietf-poly1305"},
      {"aes-192-gcm", std::nullopt},  // not one the daemon knows
      {"aes-256-gcm ", std::nullopt},
      {" table", std::nullopt},
      {"chacha20", std::nullopt},
      {"aes-128-cfb16", std::nullopt},
      {"\xe2\x84\xaa", std::nullopt},  // KELVIN SIGN lower-cases to "k"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto cipher = ShadowsocksCipher::from_name(c.name);
    // Only accepted cases dereference the cipher, after ASSERT_TRUE has stopped the case if the
    // cipher is missing.
    if (c.stored) {
      ASSERT_TRUE(cipher);
      EXPECT_EQ(cipher->name(), *c.stored);
    } else {
      EXPECT_FALSE(cipher);
    }
  }
}

TEST(ShadowsocksCipher, StoresThirtyEightDistinctNamesEachAcceptedAsItself) {
  // Each stored name must map to itself, so no stored name may also be an alias for a different
  // cipher.
  const char* const stored_names[] = {
      "table", "none", "rc4-md5", "aes-128-ctr", "aes-192-ctr", "aes-256-ctr", "aes-128-cfb", "aes-192-cfb",
      "aes-256-cfb", "aes-128-cfb1", "aes-128-cfb8", "aes-192-cfb1", "aes-192-cfb8", "aes-256-cfb1",
      "aes-256-cfb8", "aes-128-ofb", "aes-192-ofb", "aes-256-ofb", "camellia-128-ctr", "camellia-192-ctr",
      "camellia-256-ctr", "camellia-128-cfb", "camellia-192-cfb", "camellia-256-cfb", "camellia-128-cfb1",
      "camellia-128-cfb8", "camellia-192-cfb1", "camellia-192-cfb8", "camellia-256-cfb1", "camellia-256-cfb8",
      "camellia-128-ofb", "camellia-192-ofb", "camellia-256-ofb", "rc4", "chacha20-ietf", "aes-128-gcm",
      "aes-256-gcm", "chacha20-ietf-poly1305"};
  std::set<std::string> distinct;
  for (const char* name : stored_names) {
    SCOPED_TRACE(name);
    const auto cipher = ShadowsocksCipher::from_name(name);
    ASSERT_TRUE(cipher);
    EXPECT_EQ(cipher->name(), name);
    distinct.emplace(name);
  }
  // Counting through a set makes a duplicated entry in the list above fail this check instead of
  // passing unseen.
  EXPECT_EQ(distinct.size(), 38u);
}

TEST(SocksAuth, EachTextHoldsOneTo255Bytes) {
  struct Case {
    std::size_t username;
    std::size_t password;
    bool accepted;
  };
  // Each limit is tried on one field while the other stays valid, so a check on only one text
  // cannot pass.
  const Case cases[] = {{1, 1, true}, {255, 255, true}, {256, 1, false}, {1, 256, false},
                        {0, 1, false}, {1, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.username << "/" << c.password);
    // Strings made of repeated letters give the exact byte lengths under test.
    const auto auth = SocksAuth::try_new(std::string(c.username, 'u'), std::string(c.password, 'p'));
    EXPECT_EQ(auth.has_value(), c.accepted);
  }
}

TEST(AccessMethodId, DisplaysTheLowerCaseHyphenatedText) {
  // The id is parsed from upper-case hex, so the expected text proves that display lower-cases it.
  const auto uuid = text::Uuid::parse("67E55044-10B1-426F-9247-BB680E5FE0C8");
  ASSERT_TRUE(uuid);
  EXPECT_EQ(display(AccessMethodId{*uuid}), "67e55044-10b1-426f-9247-bb680e5fe0c8");
}

}  // namespace
}  // namespace orbelin::types
