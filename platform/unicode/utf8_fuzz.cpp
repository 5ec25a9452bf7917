// Arbitrary bytes through the decoder, the width and the case mappings: every byte is
// consumed once, valid code points round-trip, and the outputs stay well-formed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/unicode/case_mapping.hpp"
#include "platform/unicode/properties.hpp"
#include "platform/unicode/utf8.hpp"

namespace {

// Aborting makes the fuzzing engine record the input as a crash.
void check(bool condition) {
  if (!condition) std::abort();
}

// Text is well-formed only if every decode step is valid.
bool is_well_formed(std::string_view text) {
  while (!text.empty()) {
    const auto d = orbelin::unicode::decode_next(text);
    if (!d.valid) return false;
    text.remove_prefix(d.length);
  }
  return true;
}

}  // namespace

// Walks the input one decode step at a time, then passes the whole buffer through width,
// sanitizing and the case mappings.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orbelin::unicode;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string_view rest = bytes;
  std::size_t code_points = 0;
  while (!rest.empty()) {
    const Decoded d = decode_next(rest);
    check(d.length >= 1 && d.length <= 4 && d.length <= rest.size());
    // A valid step must re-encode to exactly the bytes it consumed, which rules out overlong
    // forms.
    if (d.valid) check(encode_utf8(d.code_point) == rest.substr(0, d.length));
    check(column_width(d.code_point) <= 2);
    rest.remove_prefix(d.length);
    ++code_points;
  }
  // Each code point takes at most two columns, so three steps allow a display width of at most 6.
  check(display_width(bytes) <= 2 * code_points);
  const std::string clean = sanitize_utf8(bytes);
  check(is_well_formed(clean));
  check(is_well_formed(to_upper(bytes)) && is_well_formed(to_lower(bytes)));
  return 0;
}
