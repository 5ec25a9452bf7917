#include "platform/tui/wrap.hpp"

namespace orbelin::toolkit {

void line_symbols(const Line& line, std::uint16_t max_width, std::vector<LineSymbol>& out) {
  out.clear();
  std::size_t bytes = 0;  // no symbol is shorter than a byte
  for (const Span& span : line.spans) bytes += span.content.size();
  out.reserve(bytes);
  for (std::uint32_t span = 0; span < line.spans.size(); ++span) {
    for_each_symbol(line.spans[span].content, [&](const Symbol& s) {
      if (s.width > max_width) return;
      // Filled in place: a LineSymbol put together first and then copied would be read
      // back in larger pieces than it was written in, which stalls.
      LineSymbol& added = out.emplace_back();
      added.symbol = s;
      added.span = span;
    });
  }
}

void wrap_symbols(std::span<const LineSymbol> symbols, std::uint16_t width, bool trim,
                  std::vector<WrappedRow>& rows) {
  rows.clear();
  if (width == 0) return;
  const auto n = static_cast<std::uint32_t>(symbols.size());
  const auto width_of = [&](std::uint32_t i) -> unsigned { return symbols[i].symbol.width; };
  const auto is_space = [&](std::uint32_t i) { return symbols[i].symbol.white_space; };

  WrappedRow row;
  bool row_has_word = false;
  const auto start_row = [&](std::uint32_t at) {
    rows.push_back(row);
    row = {at, at, 0};
    row_has_word = false;
  };
  // Appends symbol i to the row, starting a new row first when it does not fit.
  const auto append = [&](std::uint32_t i) {
    if (row.width + width_of(i) > width) start_row(i);
    row.end = i + 1;
    row.width = static_cast<std::uint16_t>(row.width + width_of(i));
  };

  std::uint32_t i = 0;
  for (; i < n && is_space(i); ++i) {
    if (trim) {
      row = {i + 1, i + 1, 0};
    } else {
      append(i);
    }
  }
  std::uint32_t gap_width = 0;  // white space between the row's last word and position i
  while (i < n) {
    std::uint32_t word_end = i;
    unsigned word_width = 0;
    for (; word_end < n && !is_space(word_end); ++word_end) word_width += width_of(word_end);

    if (row_has_word && row.width + gap_width + word_width <= width) {
      row.end = word_end;
      row.width = static_cast<std::uint16_t>(row.width + gap_width + word_width);
    } else {
      if (row_has_word) start_row(i);
      for (std::uint32_t k = i; k < word_end; ++k) append(k);
    }
    row_has_word = true;

    gap_width = 0;
    for (i = word_end; i < n && is_space(i); ++i) gap_width += width_of(i);
  }
  if (!trim) {
    // Trailing white space, as far as it fits.
    for (std::uint32_t k = row.end; k < n && row.width + width_of(k) <= width; ++k) {
      row.end = k + 1;
      row.width = static_cast<std::uint16_t>(row.width + width_of(k));
    }
  }
  rows.push_back(row);
}

std::vector<std::string> wrap_text(std::string_view text, std::uint16_t width, bool trim) {
  std::vector<LineSymbol> symbols;
  std::vector<WrappedRow> rows;
  line_symbols(Line(text), width, symbols);
  wrap_symbols(symbols, width, trim, rows);
  std::vector<std::string> result;
  for (const WrappedRow& r : rows) {
    std::string& s = result.emplace_back();
    for (std::uint32_t k = r.begin; k < r.end; ++k) s += symbols[k].symbol.text.view();
  }
  return result;
}

}  // namespace orbelin::toolkit
