/*
 * Parses filter texts into directives and answers the per-event check. parse splits on commas,
 * trims each piece and hands it to parse_directive, which rejects brackets and braces first, then
 * reads the level after the first '=', then validates the target. add keeps the directives sorted
 * longest target first and recomputes the level hint after every change. level_for walks that
 * order and returns the first directive whose target covers the given one, which is therefore the
 * most specific. enabled checks the hint before that walk.
 */
#include "logging/filter.hpp"

#include <algorithm>  // std::equal, std::find_if, std::min
#include <iterator>   // std::size
#include <utility>    // std::move

namespace orbelin::logging {
namespace {

// The index of each name equals the LevelFilter value of the same name; both level_filter_name and
// parse_level_filter depend on this order.
constexpr std::string_view kLevelNames[] = {"trace", "debug", "info", "warn", "error", "off"};

// Only A to Z are lowered, so any other byte, including each byte of a non-ASCII letter, must
// match exactly.
constexpr char ascii_lower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr bool is_blank(char c) noexcept { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view text) noexcept {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

constexpr bool is_segment_char(char c) noexcept {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.';
}

// For example "a::b" is valid, but "a::" is not: once "::" is removed, the empty rest has a
// segment of length 0. "a:b" also fails, since ":" is no segment character.
bool is_valid_target(std::string_view target) noexcept {
  // Non-empty segments joined by "::".
  while (true) {
    std::size_t length = 0;
    while (length < target.size() && is_segment_char(target[length])) ++length;
    if (length == 0) return false;
    target.remove_prefix(length);
    if (target.empty()) return true;
    if (!target.starts_with("::")) return false;
    target.remove_prefix(2);
  }
}

bool covers(std::string_view directive_target, std::string_view target) noexcept {
  // The empty target is the directive for every target, including the empty one.
  if (directive_target.empty()) return true;
  // The first byte settles most misses without a call to compare.
  if (directive_target.size() > target.size() || directive_target.front() != target.front()) return false;
  if (!target.starts_with(directive_target)) return false;
  // The match must end at a segment boundary: "grpc" covers "grpc" and "grpc::http", but not
  // "grpcx", whose remainder "x" does not start with "::".
  return target.size() == directive_target.size() || target.substr(directive_target.size()).starts_with("::");
}

std::expected<Directive, FilterError> parse_directive(std::string_view piece) {
  // This test comes before any look at '=', so "a[{id=1}]=debug" is reported as FieldDirective and
  // not as a bad target or level.
  if (piece.find_first_of("[]{}") != std::string_view::npos) return std::unexpected(FilterError::FieldDirective);
  const std::size_t equals = piece.find('=');
  // The level is whatever follows the first '='. In "a=b=info" it is "b=info", which is
  // InvalidLevel. Without '=', the whole piece is the level, so a bare target such as
  // "orbelin_tui" is InvalidLevel too.
  const std::string_view level_text = trim(equals == std::string_view::npos ? piece : piece.substr(equals + 1));
  const std::optional<LevelFilter> level = parse_level_filter(level_text);
  if (!level) return std::unexpected(FilterError::InvalidLevel);
  if (equals == std::string_view::npos) return Directive{std::string(), *level};
  const std::string_view target = trim(piece.substr(0, equals));
  // The target is only checked once the level has parsed, so a piece with both faults reports
  // InvalidLevel.
  if (!is_valid_target(target)) return std::unexpected(FilterError::InvalidTarget);
  return Directive{std::string(target), *level};
}

}  // namespace

std::string_view level_filter_name(LevelFilter level) noexcept {
  const auto index = static_cast<std::size_t>(level);
  // A value outside the six names prints as "off".
  return index < std::size(kLevelNames) ? kLevelNames[index] : "off";
}

std::optional<LevelFilter> parse_level_filter(std::string_view name) noexcept {
  for (std::size_t index = 0; index < std::size(kLevelNames); ++index) {
    const std::string_view candidate = kLevelNames[index];
    if (name.size() != candidate.size()) continue;
    if (std::equal(name.begin(), name.end(), candidate.begin(),
                   [](char a, char b) { return ascii_lower(a) == b; })) {
      return static_cast<LevelFilter>(index);
    }
  }
  return std::nullopt;
}

std::expected<Filter, FilterError> Filter::parse(std::string_view text) {
  Filter filter;
  while (true) {
    // When no comma is left, substr(0, npos) takes the rest of the text, and that last piece is
    // handled before returning. A trailing comma leaves an empty last piece, which is skipped.
    const std::size_t comma = text.find(',');
    const std::string_view piece = trim(text.substr(0, comma));
    if (!piece.empty()) {
      auto directive = parse_directive(piece);
      if (!directive) return std::unexpected(directive.error());
      filter.add(std::move(*directive));
    }
    if (comma == std::string_view::npos) return filter;
    text.remove_prefix(comma + 1);
  }
}

std::expected<void, FilterError> Filter::add_directive(std::string_view text) {
  // An empty text reaches parse_directive with an empty level and fails as InvalidLevel. add only
  // runs on success, so a failure leaves the filter as it was.
  auto directive = parse_directive(trim(text));
  if (!directive) return std::unexpected(directive.error());
  add(std::move(*directive));
  return {};
}

void Filter::add(Directive directive) {
  const auto same = std::find_if(directives_.begin(), directives_.end(),
                                 [&](const Directive& d) { return d.target == directive.target; });
  // A replacement keeps the existing position: the target and its length are the same, so the
  // order still holds.
  if (same != directives_.end()) {
    same->level = directive.level;
  } else {
    // Longest target first, so the first directive that covers a target is
    // the most specific one; the one for every target (empty) ends the list.
    const auto position = std::find_if(directives_.begin(), directives_.end(), [&](const Directive& d) {
      return d.target.size() < directive.target.size();
    });
    directives_.insert(position, std::move(directive));
  }
  // The hint is rebuilt from scratch because a replacement can make it quieter: for
  // "grpc=trace,grpc=error" it becomes Error, not Trace. With no directives it stays Off.
  max_level_ = LevelFilter::Off;
  for (const Directive& d : directives_) max_level_ = std::min(max_level_, d.level);
}

LevelFilter Filter::level_for(std::string_view target) const noexcept {
  for (const Directive& d : directives_) {
    if (covers(d.target, target)) return d.level;
  }
  return LevelFilter::Off;
}

bool Filter::enabled(Level level, std::string_view target) const noexcept {
  // The hint is checked first, so an event more verbose than every directive is refused without
  // calling covers even once.
  return passes(level, max_level_) && passes(level, level_for(target));
}

std::string Filter::to_string() const {
  std::string text;
  for (const Directive& d : directives_) {
    // The text follows the directives' own order, most specific first. The directive for every
    // target is written as just its level.
    if (!text.empty()) text += ',';
    if (!d.target.empty()) {
      text += d.target;
      text += '=';
    }
    text += level_filter_name(d.level);
  }
  return text;
}

}  // namespace orbelin::logging
