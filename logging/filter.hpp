// Which events are kept: a list of directives, each a level for every target
// or a level for one target and the targets below it.
//
// Text form: directives separated by commas, each `level` or `target=level`.
// - Levels: trace, debug, info, warn, error, off, in any ASCII letter case.
// - Targets: `::`-separated segments of ASCII letters, digits, `_`, `-` and
//   `.`; compared byte for byte (case matters).
// - Spaces and tabs around a directive, a target or a level are ignored; a
//   piece that is empty after that is skipped ("info,,grpc=warn," is fine).
// - Every other piece rejects the whole text: a bare word that is no level,
//   an empty target or level, and field or span directives (`target[..]`,
//   `{field=value}`), which this filter does not support.
// An empty text is a filter without directives: it enables nothing.
#pragma once

#include <cstdint>      // std::uint8_t
#include <expected>     // std::expected
#include <optional>     // std::optional
#include <span>         // std::span
#include <string>       // std::string
#include <string_view>  // std::string_view
#include <vector>       // std::vector

#include "logging/logging.hpp"

namespace orbelin::logging {

/// The quietest level a directive lets through, or nothing at all (Off).
/// Ordered from the most verbose to the quietest.
enum class LevelFilter : std::uint8_t { Trace, Debug, Info, Warn, Error, Off };

/// Lower-case name: "trace", "debug", "info", "warn", "error", "off".
[[nodiscard]] std::string_view level_filter_name(LevelFilter level) noexcept;

/// The level of a name, ASCII letter case ignored; nullopt for any other text.
[[nodiscard]] std::optional<LevelFilter> parse_level_filter(std::string_view name) noexcept;

/// Whether an event of `level` passes `filter`.
[[nodiscard]] constexpr bool passes(Level level, LevelFilter filter) noexcept {
  return static_cast<std::uint8_t>(level) >= static_cast<std::uint8_t>(filter);
}

/// Why a filter text was rejected.
enum class FilterError : std::uint8_t {
  InvalidLevel,     ///< a level that is none of the six names, or missing
  InvalidTarget,    ///< an empty target or a segment with other characters
  FieldDirective,   ///< a span or field-value directive (not supported)
};

/// One directive. An empty target is the directive for every target.
struct Directive {
  std::string target;
  LevelFilter level = LevelFilter::Off;

  friend bool operator==(const Directive&, const Directive&) = default;
};

class Filter {
 public:
  /// A filter without directives: nothing is enabled.
  Filter() = default;

  /// Parses a whole filter text (see the top of this file). One bad piece
  /// rejects the whole text.
  [[nodiscard]] static std::expected<Filter, FilterError> parse(std::string_view text);

  /// Parses one directive and adds it as `add` does. An empty text is
  /// rejected (InvalidLevel); the filter is unchanged on failure.
  std::expected<void, FilterError> add_directive(std::string_view text);

  /// Adds a directive; one already there for the same target is replaced.
  void add(Directive directive);

  /// The level in force for `target`: that of the directive with the longest
  /// target that is `target` itself or one of its `::` prefixes ("grpc"
  /// covers "grpc::http" but not "grpcx"), else that of the directive for
  /// every target, else Off. No allocation.
  [[nodiscard]] LevelFilter level_for(std::string_view target) const noexcept;

  /// Whether an event of this level and target passes. No allocation; events
  /// more verbose than `max_level_hint` are refused without looking at the
  /// target.
  [[nodiscard]] bool enabled(Level level, std::string_view target) const noexcept;

  /// The most verbose level any directive enables; Off without directives.
  [[nodiscard]] LevelFilter max_level_hint() const noexcept { return max_level_; }

  /// The directives, the most specific (longest target) first.
  [[nodiscard]] std::span<const Directive> directives() const noexcept { return directives_; }

  /// The directives as a filter text that parses back to this filter, most
  /// specific first ("grpc::http=warn,info").
  [[nodiscard]] std::string to_string() const;

  friend bool operator==(const Filter&, const Filter&) = default;

 private:
  std::vector<Directive> directives_;
  LevelFilter max_level_ = LevelFilter::Off;
};

}  // namespace orbelin::logging
