/*
 * Checks the conversion of the daemon's version message by building its wire bytes by hand,
 * decoding them and passing the message to try_from_proto. One test traces a full suggested
 * upgrade field by field. A table covers the edge cases: which byte sequences succeed or fail, the
 * exact error text, and what a success leaves in supported, the upgrade and its installer path.
 */
#include "management-interface/types/conversions/version.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "management-interface/testing/wire.hpp"
#include "orbelin/management/decode.hpp"

namespace orbelin::management {
namespace {

using namespace orbelin::management::testing;

// Decodes the bytes and converts the result. A decode failure is recorded as a test failure, but
// conversion still runs on a default message, so the caller always gets a Converted it can check.
Converted<version::AppVersionInfo> convert(const std::string& bytes) {
  auto message = decode<proto::AppVersionInfo>(bytes);
  EXPECT_TRUE(message) << message.error().message;
  return try_from_proto(message ? std::move(*message) : proto::AppVersionInfo{});
}

TEST(AppVersionInfoConversion, FullUpgradeFromHandWrittenBytes) {
  // Field 1 is the supported flag and field 2 the nested upgrade, whose fields 1, 2 and 3 hold the
  // version text, the changelog and the installer path.
  const auto info =
      convert(field_varint(1, 1) +
              field_bytes(2, field_bytes(1, "2025.14-beta2-dev-0a") + field_bytes(2, "Fixes.\n") +
                                 field_bytes(3, "/tmp/orbelin.deb")));
  ASSERT_TRUE(info) << info.error().text();
  EXPECT_TRUE(info->supported);
  ASSERT_TRUE(info->suggested_upgrade);
  const version::SuggestedUpgrade& upgrade = *info->suggested_upgrade;
  // The text "2025.14-beta2-dev-0a" is expected to parse into 2025, 14, a Beta pre-release
  // numbered 2, and the suffix "0a".
  EXPECT_EQ(
      upgrade.version,
      (version::Version{2025, 14, version::PreRelease{version::PreReleaseKind::Beta, 2}, "0a"}));
  EXPECT_EQ(upgrade.changelog, "Fixes.\n");
  EXPECT_EQ(upgrade.verified_installer_path, "/tmp/orbelin.deb");
}

TEST(AppVersionInfoConversion, Table) {
  // A case with no failure must convert. The flags default to false, and installer_path is only
  // checked when has_upgrade is true.
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<const char*> failure;
    bool supported = false;
    bool has_upgrade = false;
    std::optional<std::string> installer_path = std::nullopt;
  };
  // An empty field 2 still counts as an upgrade, and its empty version text fails to parse. An
  // absent field 3 stays nullopt, while an empty field 3 gives an empty path, so presence is kept
  // apart from emptiness.
  const Case cases[] = {
      {"empty", "", std::nullopt},
      {"no upgrade: nothing parsed", field_varint(1, 1), std::nullopt, true},
      {"empty upgrade fails", field_bytes(2, ""), "invalid Orbelin app version"},
      {"malformed version fails even when supported",
       field_varint(1, 1) + field_bytes(2, field_bytes(1, "2025.0")),
       "invalid Orbelin app version"},
      {"trailing line feed fails", field_bytes(2, field_bytes(1, "2025.1\n")),
       "invalid Orbelin app version"},
      {"no installer path", field_bytes(2, field_bytes(1, "2025.1")), std::nullopt, false, true,
       std::nullopt},
      {"empty installer path", field_bytes(2, field_bytes(1, "2025.1") + field_bytes(3, "")),
       std::nullopt, false, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto info = convert(c.bytes);
    // Failing cases compare the error text exactly and skip the success checks.
    if (c.failure) {
      ASSERT_FALSE(info);
      EXPECT_EQ(info.error().text(), *c.failure);
      continue;
    }
    ASSERT_TRUE(info) << info.error().text();
    EXPECT_EQ(info->supported, c.supported);
    // This is an ASSERT, so the upgrade is only dereferenced below when it is present.
    ASSERT_EQ(info->suggested_upgrade.has_value(), c.has_upgrade);
    if (c.has_upgrade) {
      EXPECT_EQ(info->suggested_upgrade->verified_installer_path, c.installer_path);
    }
  }
}

}  // namespace
}  // namespace orbelin::management
