// Feeds arbitrary bytes to the ANSI converter and checks that no control byte or invalid UTF-8
// reaches a span, that spans are neither empty nor split without a style change, and that
// there are no more lines than line breaks allow.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/ansi/ansi_text.hpp"
#include "platform/unicode/utf8.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<orbelin::toolkit::Line> lines = orbelin::ansi::to_lines(text);
  std::size_t breaks = 0;
  for (const char c : text) breaks += (c == '\n' || c == '\r') ? 1 : 0;
  if (lines.size() > breaks + 1) std::abort();
  for (const orbelin::toolkit::Line& line : lines) {
    for (std::size_t i = 0; i < line.spans.size(); ++i) {
      const orbelin::toolkit::Span& span = line.spans[i];
      if (span.content.empty()) std::abort();
      if (i > 0 && line.spans[i - 1].style == span.style) std::abort();
      if (orbelin::unicode::sanitize_utf8(span.content) != span.content) std::abort();
      orbelin::unicode::for_each_code_point(span.content, [](char32_t c) {
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) std::abort();
      });
    }
  }
  return 0;
}
