#include "version/version.hpp"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <charconv>  // std::from_chars
#include <cstdlib>   // std::abort
#include <memory>    // std::unique_ptr

namespace orbelin::version {

const std::string_view kVersionPattern =
    "(?x)                                     # enable insignificant whitespace mode\n"
    "                (?<year>\\d{4})\\.                   # the year\n"
    "                (?<incremental>[1-9]\\d?)           # the incrementing version number\n"
    "                (?:                                # (optional) alpha or beta or dev\n"
    "                  -alpha(?<alpha>[1-9]\\d?\\d?)|\n"
    "                  -beta(?<beta>[1-9]\\d?\\d?)\n"
    "                )?\n"
    "                (?:\n"
    "                  -dev-(?<dev>[0-9a-f]+)\n"
    "                )?$\n"
    "                ";

struct VersionRegex::Compiled {
  pcre2_code* code = nullptr;
  std::uint32_t year = 0;
  std::uint32_t incremental = 0;
  std::uint32_t alpha = 0;
  std::uint32_t beta = 0;
  std::uint32_t dev = 0;
};

namespace {

std::uint32_t group_number(pcre2_code* code, const char* name) {
  const int number = pcre2_substring_number_from_name(code, reinterpret_cast<PCRE2_SPTR>(name));
  // The pattern is fixed: a missing group is a programming error.
  if (number <= 0) std::abort();
  return static_cast<std::uint32_t>(number);
}

std::uint32_t decimal(std::string_view digits) {
  std::uint32_t value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value;
}

}  // namespace

VersionRegex::VersionRegex() {
  int error_code = 0;
  PCRE2_SIZE error_offset = 0;
  // Not in UTF mode: the text is searched as bytes, so \d stays ASCII and any
  // byte sequence can be searched. DOLLAR_ENDONLY keeps $ from matching before
  // a final line feed.
  pcre2_code* code =
      pcre2_compile(reinterpret_cast<PCRE2_SPTR>(kVersionPattern.data()), kVersionPattern.size(),
                    PCRE2_DOLLAR_ENDONLY, &error_code, &error_offset, nullptr);
  if (code == nullptr) std::abort();  // fixed pattern: cannot fail
  auto* compiled = new Compiled{
      .code = code,
      .year = group_number(code, "year"),
      .incremental = group_number(code, "incremental"),
      .alpha = group_number(code, "alpha"),
      .beta = group_number(code, "beta"),
      .dev = group_number(code, "dev"),
  };
  compiled_ = compiled;
}

std::optional<VersionMatch> VersionRegex::search(std::string_view text) const {
  struct MatchDataDeleter {
    void operator()(pcre2_match_data* data) const noexcept { pcre2_match_data_free(data); }
  };
  // Match data is per search: the compiled pattern itself is only read.
  const std::unique_ptr<pcre2_match_data, MatchDataDeleter> data(
      pcre2_match_data_create_from_pattern(compiled_->code, nullptr));
  if (!data) return std::nullopt;
  // An empty view may carry a null pointer, which PCRE2 refuses even for length 0.
  const auto* subject = reinterpret_cast<PCRE2_SPTR>(text.empty() ? "" : text.data());
  const int result = pcre2_match(compiled_->code, subject, text.size(), 0, 0, data.get(), nullptr);
  if (result < 0) return std::nullopt;

  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
  const std::uint32_t pairs = pcre2_get_ovector_count(data.get());
  auto group = [&](std::uint32_t number) -> std::optional<std::string_view> {
    if (number >= pairs || number >= static_cast<std::uint32_t>(result)) return std::nullopt;
    const PCRE2_SIZE start = ovector[2 * number];
    const PCRE2_SIZE end = ovector[2 * number + 1];
    if (start == PCRE2_UNSET) return std::nullopt;
    return text.substr(start, end - start);
  };
  return VersionMatch{
      .year = group(compiled_->year).value_or(std::string_view{}),
      .incremental = group(compiled_->incremental).value_or(std::string_view{}),
      .alpha = group(compiled_->alpha),
      .beta = group(compiled_->beta),
      .dev = group(compiled_->dev),
  };
}

const VersionRegex& version_regex() {
  // Built on first use; a concurrent first caller waits for it. Never
  // destroyed, so a search running while the process exits stays valid.
  static const VersionRegex* const regex = new VersionRegex();
  return *regex;
}

std::string VersionParseError::display() const {
  return "Version does not match expected format: " + text_;
}

std::expected<Version, VersionParseError> Version::parse(std::string_view text) {
  const auto match = version_regex().search(text);
  if (!match) return std::unexpected(VersionParseError::no_match(std::string(text)));
  Version version;
  version.year = decimal(match->year);
  version.incremental = decimal(match->incremental);
  if (match->alpha) {
    version.pre_release = PreRelease{PreReleaseKind::Alpha, decimal(*match->alpha)};
  } else if (match->beta) {
    version.pre_release = PreRelease{PreReleaseKind::Beta, decimal(*match->beta)};
  }
  if (match->dev) version.dev = std::string(*match->dev);
  return version;
}

}  // namespace orbelin::version
