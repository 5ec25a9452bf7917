// Word wrapping of styled lines into rows of a given width. The paragraph draws with it
// and counts rows with it, so the count always matches what is drawn.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tui/symbol.hpp"
#include "platform/tui/text.hpp"

namespace orbelin::toolkit {

// A symbol of a line and the index of the span it came from.
struct LineSymbol {
  Symbol symbol;
  std::uint32_t span = 0;
};

// One wrapped row: symbols [begin, end) of the line, `width` columns.
struct WrappedRow {
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
  std::uint16_t width = 0;

  friend constexpr bool operator==(const WrappedRow&, const WrappedRow&) = default;
};

// Replaces `out` with the symbols of `line`, leaving out those wider than `max_width`
// columns (a wide symbol never fits a row of one column).
void line_symbols(const Line& line, std::uint16_t max_width, std::vector<LineSymbol>& out);

// Replaces `rows` with the rows of `symbols` wrapped at `width` columns:
// - rows break between words (runs of non-white-space symbols); the white space at a
//   break is dropped;
// - a word that does not fit the rest of a row that holds a word starts the next row;
//   otherwise (the row is empty, or holds only the line's leading white space, or the word
//   is wider than a whole row) the word is cut at the row's end and goes on in the next;
// - trim: white space at the start and at the end of the line is dropped too, so no row
//   starts or ends with white space;
// - no trim: the white space at the start of the line is kept (wrapping onto further rows
//   when it is wider than a row) and so is the white space at its end, as far as it fits;
// - a line without symbols (or, trimming, with white space only) gives one empty row;
//   width 0 gives no rows.
void wrap_symbols(std::span<const LineSymbol> symbols, std::uint16_t width, bool trim,
                  std::vector<WrappedRow>& rows);

// The rows of plain `text` (one line, no line feeds) as strings; for tests and sizing.
[[nodiscard]] std::vector<std::string> wrap_text(std::string_view text, std::uint16_t width,
                                                 bool trim);

}  // namespace orbelin::toolkit
