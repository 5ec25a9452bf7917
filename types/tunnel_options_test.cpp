#include "types/tunnel_options.hpp"

#include <gtest/gtest.h>

#include "types/obfuscation_settings.hpp"

namespace orbelin::types {
namespace {

TEST(RotationInterval, AcceptsTwentyFourToSevenHundredTwentyHoursInclusive) {
  struct Case {
    std::int64_t seconds;
    std::int32_t nanos;
    // Either the duration the interval should hold or the error try_new should return.
    std::expected<std::chrono::nanoseconds, RotationIntervalError> expected;
  };
  // One nanosecond short of 24 hours is still too short, while one nanosecond short of 720 hours
  // passes; the int64 maximum must fail with TooLong, since the bound checks run before any
  // duration is built.
  const Case cases[] = {
      {86'400, 0, std::chrono::hours{24}},
      {86'399, 999'999'999, std::unexpected(RotationIntervalError::TooShort)},
      {0, 0, std::unexpected(RotationIntervalError::TooShort)},
      {2'592'000, 0, std::chrono::hours{720}},
      {2'592'000, 1, std::unexpected(RotationIntervalError::TooLong)},
      {2'591'999, 999'999'999, std::chrono::hours{720} - std::chrono::nanoseconds{1}},
      {std::numeric_limits<std::int64_t>::max(), 999'999'999, std::unexpected(RotationIntervalError::TooLong)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seconds << "s " << c.nanos << "ns");
    const auto interval = RotationInterval::try_new(c.seconds, c.nanos);
    if (c.expected) {
      ASSERT_TRUE(interval);
      EXPECT_EQ(interval->duration(), *c.expected);
    } else {
      // Compares the whole result with the expected error, so a wrong error kind fails too.
      EXPECT_EQ(interval, std::unexpected(c.expected.error()));
    }
  }
}

TEST(RotationInterval, ErrorTexts) {
  EXPECT_EQ(display(RotationIntervalError::TooShort), "Rotation interval must be at least 24 hours");
  EXPECT_EQ(display(RotationIntervalError::TooLong), "Rotation interval must be at most 720 hours");
}

TEST(SelectedObfuscation, DisplayTexts) {
  const std::pair<SelectedObfuscation, const char*> cases[] = {
      {SelectedObfuscation::Auto, "auto"},
      {SelectedObfuscation::Off, "off"},
      {SelectedObfuscation::WireguardPort, "wireguard port"},
      {SelectedObfuscation::Udp2Tcp, "udp2tcp"},
      {SelectedObfuscation::Shadowsocks, "shadowsocks"},
      {SelectedObfuscation::Quic, "quic"},
      {SelectedObfuscation::Lwo, "lwo"},
  };
  // Each mode must map to its lower-case text.
  for (const auto& [mode, text] : cases) EXPECT_EQ(display(mode), text);
}

}  // namespace
}  // namespace orbelin::types
