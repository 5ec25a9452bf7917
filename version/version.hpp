// Version texts of the app ("2025.1", "2025.14-beta2", "2025.1-alpha3-dev-0a1b2c"),
// read with one fixed pattern that is compiled once per process.
#pragma once

#include <cstdint>      // std::uint32_t, std::uint8_t
#include <expected>     // std::expected
#include <optional>     // std::optional
#include <string>       // std::string
#include <string_view>  // std::string_view
#include <utility>      // std::move

namespace orbelin::version {

/// The version pattern as stored: 11 lines, commented, in the regular
/// expression dialect with (?x), named groups and \d for ASCII digits. Its
/// `$` matches only at the very end of the text.
extern const std::string_view kVersionPattern;

enum class PreReleaseKind : std::uint8_t { Alpha, Beta };

/// An alpha or a beta release and its number (1 to 999).
struct PreRelease {
  PreReleaseKind kind = PreReleaseKind::Alpha;
  std::uint32_t number = 0;

  friend bool operator==(const PreRelease&, const PreRelease&) = default;
};

/// Why a text is no version. Its one kind, NoMatch, holds the whole input.
class VersionParseError {
 public:
  [[nodiscard]] static VersionParseError no_match(std::string text) {
    return VersionParseError(std::move(text));
  }

  [[nodiscard]] const std::string& text() const noexcept { return text_; }
  /// "Version does not match expected format: {}" with the input.
  [[nodiscard]] std::string display() const;

  friend bool operator==(const VersionParseError&, const VersionParseError&) = default;

 private:
  explicit VersionParseError(std::string text) : text_(std::move(text)) {}
  std::string text_;
};

struct Version {
  std::uint32_t year = 0;         ///< 0 to 9999
  std::uint32_t incremental = 0;  ///< 1 to 99
  std::optional<PreRelease> pre_release;
  /// The lower-case hexadecimal text after "-dev-".
  std::optional<std::string> dev;

  /// Reads a text that ends with YYYY.N[-alphaN|-betaN][-dev-hex]; whatever
  /// stands before the four year digits is ignored, nothing may follow.
  [[nodiscard]] static std::expected<Version, VersionParseError> parse(std::string_view text);

  friend bool operator==(const Version&, const Version&) = default;
};

/// The groups of one match of the version pattern, as views into the text
/// that was searched.
struct VersionMatch {
  std::string_view year;
  std::string_view incremental;
  std::optional<std::string_view> alpha;
  std::optional<std::string_view> beta;
  std::optional<std::string_view> dev;
};

/// The compiled version pattern. Immutable once built: any number of threads
/// may search with it at the same time.
class VersionRegex {
 public:
  /// The first match from the left, or none.
  [[nodiscard]] std::optional<VersionMatch> search(std::string_view text) const;

 private:
  friend const VersionRegex& version_regex();
  VersionRegex();
  VersionRegex(const VersionRegex&) = delete;
  VersionRegex& operator=(const VersionRegex&) = delete;

  struct Compiled;
  const Compiled* compiled_;  // never released: it lives as long as the process
};

/// The process-wide compiled pattern, compiled by the first caller while any
/// concurrent first caller waits.
[[nodiscard]] const VersionRegex& version_regex();

}  // namespace orbelin::version
