// Feeds arbitrary text to the filter parser. A text that parses must print
// as a text that parses back to the same filter, and the answers of the
// parsed filter must agree with its own directives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "logging/filter.hpp"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orbelin::logging;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto filter = Filter::parse(text);
  if (!filter) return 0;

  const auto again = Filter::parse(filter->to_string());
  check(again.has_value() && *again == *filter);

  for (const Directive& directive : filter->directives()) {
    check(filter->level_for(directive.target) == directive.level);
    check(directive.level >= filter->max_level_hint());
  }
  // Every target of the text, also as a prefix of a longer one and as plain text.
  for (const std::string_view target : {text, text.substr(0, text.find('='))}) {
    const LevelFilter level = filter->level_for(target);
    check(filter->enabled(Level::Error, target) == (level <= LevelFilter::Error));
    check(filter->enabled(Level::Trace, target) == (level == LevelFilter::Trace));
  }
  return 0;
}
