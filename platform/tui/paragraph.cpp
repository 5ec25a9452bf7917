/*
 * Draws and measures a Paragraph: for_each_row turns each line into symbols and rows through
 * line_rows (wrap_symbols when wrapping, else one row cut at the width) and passes every row to a
 * visitor that draws it or counts it. The symbol and row vectors are reused per line, so their
 * indices hold only during that line's visits.
 */
#include "platform/tui/paragraph.hpp"

#include "platform/tui/wrap.hpp"

namespace orbelin::toolkit {
namespace {

std::uint16_t row_offset(Alignment alignment, std::uint16_t area_width, std::uint16_t row_width) {
  // A row wider than the area leaves no free columns, so every alignment starts it at 0; centring
  // rounds down: "abc" in 6 columns starts at 1.
  const auto free = saturating_sub(area_width, row_width);
  switch (alignment) {
    case Alignment::left:
      return 0;
    case Alignment::center:
      return static_cast<std::uint16_t>(free / 2);
    case Alignment::right:
      return free;
  }
  return 0;
}

// Replaces `symbols` and `rows` with the symbols of `line` and its rows at `width`.
void line_rows(const Line& line, std::uint16_t width, const std::optional<Wrap>& wrap,
               std::vector<LineSymbol>& symbols, std::vector<WrappedRow>& rows) {
  line_symbols(line, width, symbols);
  if (wrap) {
    wrap_symbols(symbols, width, wrap->trim, rows);
    return;
  }
  // One row: the symbols that fit from the left.
  WrappedRow row{0, 0, 0};
  // Stops at the first symbol that does not fit, so nothing after it is placed even if narrower.
  while (row.end < symbols.size() && row.width + symbols[row.end].symbol.width <= width) {
    row.width = static_cast<std::uint16_t>(row.width + symbols[row.end].symbol.width);
    ++row.end;
  }
  rows.assign(1, row);
}

// Calls `visit(line, symbols, row)` for every row of the paragraph at `width`, in order,
// until it returns false.
template <typename Visit>
void for_each_row(const Paragraph& p, std::uint16_t width, Visit&& visit) {
  std::vector<LineSymbol> symbols;
  std::vector<WrappedRow> rows;
  for (const Line& line : p.lines) {
    line_rows(line, width, p.wrap, symbols, rows);
    for (const WrappedRow& row : rows) {
      if (!visit(line, symbols, row)) return;
    }
  }
}

}  // namespace

void Paragraph::render(Rect area, Buffer& buffer) const {
  area = area.intersection(buffer.area());
  if (area.is_empty()) return;
  buffer.set_style(area, style);
  std::size_t index = 0;
  // Rows before scroll are walked but not drawn; last is one past the final row to draw.
  const std::size_t last = std::size_t{scroll} + area.height;
  // The paint of each span of the line being drawn, made once per line.
  const Line* painted = nullptr;
  std::vector<CellPaint> paints;
  for_each_row(
      *this, area.width,
      [&](const Line& line, const std::vector<LineSymbol>& symbols, const WrappedRow& row) {
        if (index >= scroll) {
          // Paints are rebuilt only when the visitor reaches a new line; each layers the span's
          // style over the line's.
          if (painted != &line) {
            painted = &line;
            const CellPaint line_paint(line.style);
            paints.clear();
            for (const Span& span : line.spans) {
              paints.push_back(line_paint.then(CellPaint(span.style)));
            }
          }
          const auto y = static_cast<std::uint16_t>(area.y + (index - scroll));
          auto x = static_cast<std::uint16_t>(
              area.x + row_offset(line.alignment.value_or(alignment), area.width, row.width));
          for (std::uint32_t k = row.begin; k < row.end; ++k) {
            const LineSymbol& s = symbols[k];
            buffer.set_symbol(x, y, s.symbol, paints[s.span]);
            x = static_cast<std::uint16_t>(x + s.symbol.width);
          }
        }
        // Ends the walk after the area's last row: scroll 1 and height 3 give last 4, drawing rows
        // 1 to 3.
        return ++index < last;
      });
}

std::size_t Paragraph::line_count(std::uint16_t width) const {
  if (width == 0) return 0;
  if (!wrap) return lines.size();
  std::size_t count = 0;
  for_each_row(*this, width, [&](const Line&, const std::vector<LineSymbol>&, const WrappedRow&) {
    ++count;
    return true;
  });
  return count;
}

std::size_t line_row_count(const Line& line, std::uint16_t width, const std::optional<Wrap>& wrap) {
  // Uses the same line_rows as for_each_row and returns 0 at width 0 like line_count, so the
  // per-line counts add up to it.
  if (width == 0) return 0;
  std::vector<LineSymbol> symbols;
  std::vector<WrappedRow> rows;
  line_rows(line, width, wrap, symbols, rows);
  return rows.size();
}

}  // namespace orbelin::toolkit
