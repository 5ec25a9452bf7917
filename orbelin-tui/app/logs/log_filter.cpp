/*
 * Builds the program's log filter: the base text comes from the option, else from the environment
 * value if it is valid UTF-8, else "info"; fixed directives for library and in-house targets are
 * then added on top. Later directives for a target replace earlier ones, which is why the fixed
 * lists go in last. Also reads the raw environment value and steps a level one notch quieter.
 */
#include "orbelin-tui/app/logs/log_filter.hpp"

#include <cstdlib>  // std::getenv, std::abort
#include <utility>  // std::move

#include <fmt/format.h>

#include "platform/unicode/utf8.hpp"

namespace orbelin::app {
namespace {

using logging::Filter;
using logging::LevelFilter;

// Decodes one sequence at a time and stops at the first invalid one; an empty text counts as
// valid.
bool is_valid_utf8(std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const unicode::Decoded decoded = unicode::decode_next(bytes);
    if (!decoded.valid) return false;
    bytes.remove_prefix(decoded.length);
  }
  return true;
}

Filter base_filter(std::optional<std::string_view> log_level, std::optional<std::string_view> env_value) {
  std::optional<std::string_view> text = log_level;
  // A given option shuts out the environment even if it then fails to parse, and the result is
  // "info".
  if (!text && env_value && is_valid_utf8(*env_value)) text = env_value;
  if (text) {
    if (auto parsed = Filter::parse(*text)) return std::move(*parsed);
  }
  return *Filter::parse("info");
}

// The fixed directives are ours: one that does not parse is a bug, not input.
void add_fixed(Filter& filter, std::string_view target, LevelFilter level) {
  if (!filter.add_directive(fmt::format("{}={}", target, logging::level_filter_name(level)))) std::abort();
}

}  // namespace

LevelFilter one_level_quieter(LevelFilter level) noexcept {
  switch (level) {
    case LevelFilter::Trace: return LevelFilter::Debug;
    case LevelFilter::Debug: return LevelFilter::Info;
    case LevelFilter::Info: return LevelFilter::Warn;
    case LevelFilter::Warn: return LevelFilter::Error;
    case LevelFilter::Error:
    case LevelFilter::Off: return LevelFilter::Off;
  }
  return LevelFilter::Off;
}

Filter build_log_filter(std::optional<std::string_view> log_level, std::optional<std::string_view> env_value) {
  Filter filter = base_filter(log_level, env_value);
  // Each in-house level is worked out from the hint of the filter as it stands at that step, so
  // the warn list added just before already counts. With base "off", grpc=warn raises the hint to
  // warn and every in-house target gets error.
  for (const std::string_view target : kErrorSilencedTargets) add_fixed(filter, target, LevelFilter::Error);
  for (const std::string_view target : kWarnSilencedTargets) add_fixed(filter, target, LevelFilter::Warn);
  for (const std::string_view target : kInHouseTargets) {
    add_fixed(filter, target, one_level_quieter(filter.max_level_hint()));
  }
  return filter;
}

std::optional<std::string> log_filter_env() {
  // The name is copied into a std::string because a string_view gives no guaranteed terminating
  // null for getenv.
  const char* value = std::getenv(std::string(kLogFilterEnv).c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace orbelin::app
