/*
 * Checks the version reader through its public surface: the stored pattern's shape, Version::parse
 * on accepted and rejected texts, the error's display text, and the shared compiled pattern.
 * Accepted cases compare every field of the parsed Version with the expected one. Rejected cases
 * require the error to equal no_match built from the same input, so the whole text must be kept in
 * the error. The thread test calls version_regex() from eight threads at once, then checks that
 * each got the same object and parsed correctly in every round.
 */
#include "version/version.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace orbelin::version {
namespace {

TEST(VersionPattern, IsTheStoredElevenLines) {
  // Length, line feed count and the trailing indent together catch edits to the stored pattern,
  // including whitespace-only ones that change its length.
  EXPECT_EQ(kVersionPattern.size(), 519U);
  std::size_t line_feeds = 0;
  for (const char c : kVersionPattern) line_feeds += c == '\n' ? 1 : 0;
  EXPECT_EQ(line_feeds, 10U);
  EXPECT_TRUE(kVersionPattern.ends_with("\n                "));
}

TEST(VersionParse, Accepted) {
  struct Case {
    std::string text;
    std::uint32_t year;
    std::uint32_t incremental;
    std::optional<PreRelease> pre_release;
    std::optional<std::string> dev;
  };
  const auto alpha = [](std::uint32_t n) { return PreRelease{PreReleaseKind::Alpha, n}; };
  const auto beta = [](std::uint32_t n) { return PreRelease{PreReleaseKind::Beta, n}; };
  const Case cases[] = {
      {"2025.1", 2025, 1, std::nullopt, std::nullopt},
      {"2025.14-beta2", 2025, 14, beta(2), std::nullopt},
      {"2025.3-alpha117", 2025, 3, alpha(117), std::nullopt},
      {"2025.99-beta999", 2025, 99, beta(999), std::nullopt},
      {"2025.1-alpha3-dev-0a1b2c", 2025, 1, alpha(3), "0a1b2c"},
      {"2025.1-dev-abc", 2025, 1, std::nullopt, "abc"},
      {"0001.1", 1, 1, std::nullopt, std::nullopt},
      {"9999.10", 9999, 10, std::nullopt, std::nullopt},
      // Whatever stands before the four year digits is ignored.
      {"r2025.1", 2025, 1, std::nullopt, std::nullopt},
      {"12025.1", 2025, 1, std::nullopt, std::nullopt},
      {"1.2025.1", 2025, 1, std::nullopt, std::nullopt},
      {"v 2024.7\n2025.2", 2025, 2, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto version = Version::parse(c.text);
    ASSERT_TRUE(version.has_value());
    EXPECT_EQ(*version, (Version{c.year, c.incremental, c.pre_release, c.dev}));
  }
}

TEST(VersionParse, RejectedWithNoMatch) {
  // A trailing space, line feed or NUL fails because $ matches only at the very end; the range
  // cases sit just outside the documented bounds, such as beta0 and beta1000 around 1 to 999.
  const std::string cases[] = {
      "2025.0",
      "2025.100",
      "2025.01",
      "2025.1-beta0",
      "2025.1-beta1000",
      "2025.1-alpha0",
      "2025.1-alpha1-beta1",
      "2025.1-beta1-alpha1",
      "2025.1-dev-ABC",
      "2025.1-dev-",
      "2025.1-dev-xyz",
      "2025.1-gamma1",
      "2025.1 ",
      "2025.1\n",
      "2025.1\r\n",
      "2025.1-beta2\n",
      " 2025.1 # comment",
      "25.1",
      "",
      "2025",
      "2025.",
      "\xD9\xA2\xD9\xA0\xD9\xA2\xD9\xA5.1",  // Arabic-Indic digits
      "2025.\xD9\xA1",
      std::string("2025.1\0", 7),
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    const auto version = Version::parse(text);
    ASSERT_FALSE(version.has_value());
    EXPECT_EQ(version.error(), VersionParseError::no_match(text));
  }
}

TEST(VersionParse, ErrorDisplayHoldsTheWholeText) {
  // The display keeps the input's trailing space, so the whole text is quoted unchanged.
  EXPECT_EQ(Version::parse("2025.1 ").error().display(),
            "Version does not match expected format: 2025.1 ");
}

TEST(VersionRegex, CompiledOnceAndSharedAcrossThreads) {
  std::vector<const VersionRegex*> seen(8, nullptr);
  std::vector<char> parsed(8, 0);
  {
    // The jthreads join when this block's vector is destroyed, so seen and parsed are complete
    // before the checks below read them.
    std::vector<std::jthread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
      threads.emplace_back([&, i] {
        seen[i] = &version_regex();
        bool all = true;
        for (int round = 0; round < 200; ++round) {
          all = all && Version::parse("2025.14-beta2-dev-ff").has_value() &&
                !Version::parse("2025.0").has_value();
        }
        parsed[i] = all ? 1 : 0;
      });
    }
  }
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i], &version_regex());
    EXPECT_EQ(parsed[i], 1);
  }
}

}  // namespace
}  // namespace orbelin::version
