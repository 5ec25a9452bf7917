// Feeds arbitrary text to the base64 and UUID parsers. Strict base64 has one
// text per byte string, so whatever decodes must encode to the same text; a
// parsed UUID must print in its canonical form and parse back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/text/base64.hpp"
#include "platform/text/uuid.hpp"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  if (const auto bytes = orbelin::text::base64_decode(text)) {
    check(orbelin::text::base64_encode(*bytes) == text);
  }
  check(orbelin::text::base64_decode(orbelin::text::base64_encode(text)).has_value());

  if (const auto uuid = orbelin::text::Uuid::parse(text)) {
    const auto printed = uuid->to_string();
    check(printed.size() == 36);
    check(orbelin::text::Uuid::parse(printed) == uuid);
  }
  return 0;
}
