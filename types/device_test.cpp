/*
 * Checks the debug text of a device and of each device-state variant, and the logged_in accessor.
 * One sample device feeds both tests, so the logged-in expectation is built from
 * debug(sample_device()) rather than written out again.
 */
#include "types/device.hpp"

#include <gtest/gtest.h>

namespace orbelin::types {
namespace {

// The name holds a quote and a newline so the expected text shows both escaped; the key sets only
// its first and last bytes.
Device sample_device() {
  PublicKey::Bytes key{};
  key[0] = 0xfb;
  key[31] = 0x01;
  return Device{
      .id = "d7b3",
      .name = "happy \"koala\"\n",
      .pubkey = PublicKey(key),
      .hijack_dns = true,
      .created = *utc_from_timestamp_seconds(1'704'164'645),
  };
}

TEST(DeviceDebug, StructureOfTheFieldsInOrder) {
  EXPECT_EQ(debug(sample_device()),
            "Device { id: \"d7b3\", name: \"happy \\\"koala\\\"\\n\", "
            "pubkey: +wAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAE=, hijack_dns: true, "
            "created: 2024-01-02T03:04:05Z }");
}

TEST(DeviceStateDebug, EachVariant) {
  EXPECT_EQ(debug(DeviceState{DeviceState::LoggedOut{}}), "LoggedOut");
  EXPECT_EQ(debug(DeviceState{DeviceState::Revoked{}}), "Revoked");
  const DeviceState logged_in{
      DeviceState::LoggedIn{{.account_number = "1234", .device = sample_device()}}};
  EXPECT_EQ(debug(logged_in), "LoggedIn(AccountAndDevice { account_number: \"1234\", device: " +
                                  debug(sample_device()) + " })");
  ASSERT_NE(logged_in.logged_in(), nullptr);
  EXPECT_EQ(logged_in.logged_in()->account_number, "1234");
  EXPECT_EQ(DeviceState{DeviceState::Revoked{}}.logged_in(), nullptr);
}

}  // namespace
}  // namespace orbelin::types
