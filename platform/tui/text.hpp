// Styled text: spans of one style, lines of spans.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tui/style.hpp"

namespace orbelin::toolkit {

enum class Alignment : std::uint8_t { left, center, right };

// Text of one style. Any bytes are allowed; drawing shows control characters as U+FFFD.
struct Span {
  std::string content{};
  Style style{};

  friend bool operator==(const Span&, const Span&) = default;
};

// One line of spans. `style` lies under the spans' own styles; `alignment`, when set,
// overrides the paragraph's.
struct Line {
  std::vector<Span> spans;
  Style style;
  std::optional<Alignment> alignment;

  Line() = default;
  Line(std::string_view text, Style span_style = {}) : spans{Span{std::string(text), span_style}} {}
  Line(const char* text, Style span_style = {}) : Line(std::string_view(text), span_style) {}
  explicit Line(std::vector<Span> line_spans, Style line_style = {})
      : spans(std::move(line_spans)), style(line_style) {}

  // Columns the line takes when drawn.
  [[nodiscard]] std::size_t width() const;

  friend bool operator==(const Line&, const Line&) = default;
};

// The lines of `text`, split at line feeds, each one span of `style`. "\r\n" ends a line like
// "\n"; a final line feed does not start another line, and an empty text has no lines.
[[nodiscard]] std::vector<Line> lines_from(std::string_view text, Style style = {});

}  // namespace orbelin::toolkit
