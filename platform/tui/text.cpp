/*
 * Sums symbol widths over a line's spans, and splits text at line feeds into lines that each hold
 * one span of the given style.
 */
#include "platform/tui/text.hpp"

#include "platform/tui/symbol.hpp"

namespace orbelin::toolkit {

std::size_t Line::width() const {
  std::size_t width = 0;
  for (const Span& span : spans) {
    for_each_symbol(span.content, [&](const Symbol& s) { width += s.width; });
  }
  return width;
}

std::vector<Line> lines_from(std::string_view text, Style style) {
  std::vector<Line> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A carriage return is stripped only when a line feed follows it, so "a\r\nb" gives "a" and
    // "b", while a final "a\r" stays "a\r".
    if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    lines.emplace_back(line, style);
    // With "a\n" the prefix removal leaves an empty view, so the loop stops and no empty last line
    // is added.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace orbelin::toolkit
