// Times past January 2038 on every target: the 32-bit ARM build must use a 64-bit time_t
// (and off_t), or local times of log lines and account expiries wrap around.
#include <gtest/gtest.h>

#include <sys/types.h>  // off_t

#include <cstdlib>  // setenv
#include <ctime>    // std::time_t, localtime_r, tzset

namespace {

TEST(Time64, TimeAndFileOffsetsAreSixtyFourBits) {
  EXPECT_EQ(sizeof(std::time_t), 8U);
  EXPECT_EQ(sizeof(off_t), 8U);
}

TEST(Time64, LocalTimeAfter2038) {
  // A fixed zone, so the answer does not depend on the machine's.
  ASSERT_EQ(setenv("TZ", "UTC0", 1), 0);
  tzset();
  const std::time_t when = 2'219'400'000;  // 2040-04-30T12:00:00Z
  std::tm local{};
  ASSERT_NE(localtime_r(&when, &local), nullptr);
  EXPECT_EQ(local.tm_year + 1900, 2040);
  EXPECT_EQ(local.tm_mon + 1, 4);
  EXPECT_EQ(local.tm_mday, 30);
  EXPECT_EQ(local.tm_hour, 12);
  EXPECT_EQ(local.tm_gmtoff, 0);
}

}  // namespace
