#include "management-interface/types/conversions/relay_list.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orbelin::management {
namespace {

TEST(PublicKeyConversion, OnlyThirtyTwoBytesMakeAKey) {
  for (const std::size_t size : {0, 31, 33}) {
    SCOPED_TRACE(size);
    const auto key = public_key_try_from_bytes(std::string(size, 'x'));
    ASSERT_FALSE(key);
    EXPECT_EQ(key.error().text(), "invalid public key");
  }
  const auto key = public_key_try_from_bytes(std::string(32, 'x'));
  ASSERT_TRUE(key);
  EXPECT_EQ(key->to_base64().size(), 44u);
}

}  // namespace
}  // namespace orbelin::management
