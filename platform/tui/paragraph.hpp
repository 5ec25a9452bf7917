// A paragraph: lines of styled text drawn into a rectangle, optionally word-wrapped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/tui/buffer.hpp"
#include "platform/tui/rect.hpp"
#include "platform/tui/style.hpp"
#include "platform/tui/text.hpp"

namespace orbelin::toolkit {

// Word wrapping (see wrap_symbols): trim drops white space at the start and end of every
// row; without trim a line's leading white space is kept.
struct Wrap {
  bool trim = true;
};

struct Paragraph {
  std::vector<Line> lines{};
  Style style{};                          // laid over the whole area before the text
  Alignment alignment = Alignment::left;  // for lines without an alignment of their own
  std::optional<Wrap> wrap{};  // none: each line is one row, cut at the area's right edge
  std::uint16_t scroll = 0;    // rows skipped at the top

  // Draws the rows from `scroll` on into `area`, one per line of the area, each placed by
  // its alignment (a row wider than the area keeps its left part). Cells the text does not
  // cover keep their symbols.
  void render(Rect area, Buffer& buffer) const;

  // Rows the lines take at `width` columns (wrapped or not); 0 when `width` is 0.
  [[nodiscard]] std::size_t line_count(std::uint16_t width) const;
};

// Rows one line takes in a paragraph of `wrap` at `width` columns: line_count is their sum.
[[nodiscard]] std::size_t line_row_count(const Line& line, std::uint16_t width,
                                         const std::optional<Wrap>& wrap);

}  // namespace orbelin::toolkit
