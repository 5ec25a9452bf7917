#include "platform/tui/buffer.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace orbelin::toolkit {
namespace {

// Blanks `count` cells; copies in doubling blocks, far faster than a cell-by-cell loop.
void blank_cells(Cell* first, std::size_t count) noexcept {
  if (count == 0) return;
  first[0] = Cell{};
  for (std::size_t done = 1; done < count;) {
    const std::size_t n = std::min(done, count - done);
    std::memcpy(static_cast<void*>(first + done), first, n * sizeof(Cell));
    done += n;
  }
}

constexpr bool is_printable_ascii(char c) noexcept {
  return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
}

// Whether all eight bytes of `word` are printable ASCII (0x20 to 0x7E): none below 0x20,
// none above 0x7E (the usual bit tricks for a byte-wise compare within a word).
constexpr bool all_printable_ascii(std::uint64_t word) noexcept {
  constexpr std::uint64_t ones = 0x0101010101010101;
  constexpr std::uint64_t high = 0x8080808080808080;
  const std::uint64_t below = (word - ones * 0x20) & ~word & high;
  const std::uint64_t above = ((word + ones * (0x7F - 0x7E)) | word) & high;
  return (below | above) == 0;
}

SymbolText ascii_symbol(char c) noexcept {
  SymbolText text;
  text.bytes[0] = c;
  text.length = 1;
  return text;
}

// Cell::symbol_bits of `c`, put together without going through memory.
std::uint64_t ascii_cell_symbol(char c) noexcept {
  if constexpr (std::endian::native == std::endian::little) {
    return std::uint64_t{static_cast<unsigned char>(c)} | std::uint64_t{1 | (1 << 3)} << 56;
  } else {
    return Cell::symbol_bits(ascii_symbol(c), 1);
  }
}

}  // namespace

Buffer::Buffer(Rect area) { resize(area); }

std::span<const Cell> Buffer::row(std::uint16_t y) const noexcept {
  // Checked by row alone: an area 0 columns wide still has rows, each without cells.
  assert(y >= area_.y && y < area_.bottom());
  const std::size_t first = std::size_t{static_cast<std::uint16_t>(y - area_.y)} * area_.width;
  return std::span<const Cell>(cells_).subspan(first, area_.width);
}

Cell* Buffer::cell(std::uint16_t x, std::uint16_t y) noexcept {
  if (!area_.contains(x, y)) return nullptr;
  may_hold_wide_ = true;
  return &cells_[index_of(x, y)];
}

const Cell* Buffer::cell(std::uint16_t x, std::uint16_t y) const noexcept {
  return area_.contains(x, y) ? &cells_[index_of(x, y)] : nullptr;
}

inline void Buffer::place(std::size_t index, std::uint16_t x, const SymbolText& text,
                          std::uint8_t width, const CellPaint& paint) {
  const unsigned right = area_.right();
  Cell& target = cells_[index];
  // Overwriting half of a wide symbol leaves the other half as a blank.
  if (target.width() == 0 && x > area_.x && cells_[index - 1].width() == 2) {
    cells_[index - 1].set_symbol(blank_symbol, 1);
  }
  if (target.width() == 2 && width != 2 && unsigned{x} + 1 < right) {
    cells_[index + 1].set_symbol(blank_symbol, 1);
  }
  paint.apply_with_symbol(target, Cell::symbol_bits(text, width));
  if (width == 2) {
    may_hold_wide_ = true;
    Cell& covered = cells_[index + 1];
    if (covered.width() == 2 && unsigned{x} + 2 < right) {
      cells_[index + 2].set_symbol(blank_symbol, 1);
    }
    covered = target;
    covered.set_symbol(no_symbol, 0);
  }
}

void Buffer::set_symbol(std::uint16_t x, std::uint16_t y, const Symbol& symbol,
                        const Style& style) {
  set_symbol(x, y, symbol, CellPaint(style));
}

void Buffer::set_symbol_checked(std::uint16_t x, std::uint16_t y, const Symbol& symbol,
                                const CellPaint& paint) {
  if (!area_.contains(x, y) || unsigned{x} + symbol.width > area_.right()) return;
  place(index_of(x, y), x, symbol.text, symbol.width, paint);
}

void Buffer::fill_symbol(Rect area, const Symbol& symbol, const CellPaint& paint) {
  assert(symbol.width == 1);
  const Rect r = area.intersection(area_);
  if (r.is_empty()) return;
  if (!may_hold_wide_) {
    // Nothing to repair: every cell simply takes the symbol.
    const std::uint64_t raw = Cell::symbol_bits(symbol.text, 1);
    for (std::uint16_t y = r.y; y < r.bottom(); ++y) {
      Cell* const begin = &cells_[index_of(r.x, y)];
      for (Cell* c = begin; c != begin + r.width; ++c) paint.apply_with_symbol(*c, raw);
    }
    return;
  }
  for (std::uint16_t y = r.y; y < r.bottom(); ++y) {
    const std::size_t begin = index_of(r.x, y);
    for (std::uint16_t k = 0; k < r.width; ++k) {
      place(begin + k, static_cast<std::uint16_t>(r.x + k), symbol.text, 1, paint);
    }
  }
}

[[gnu::always_inline]] inline unsigned Buffer::write(Cell* cell, unsigned column,
                                                     std::string_view text, const CellPaint& paint,
                                                     unsigned limit, bool& full) {
  const CellPaint run_paint = paint;  // a copy that the cell stores below cannot alias
  const char* p = text.data();
  const char* const end = p + text.size();
  for (;;) {
    if (!may_hold_wide_) {
      // No cell can hold part of a wide symbol, so printable ASCII is one cell per byte
      // with nothing to repair: checked and written in one pass without decoding symbols,
      // eight bytes at a time where it can, with no limit test per byte.
      const char* const first = p;
      const char* const stop = p + std::min<std::size_t>(static_cast<std::size_t>(end - p),
                                                          limit - column);
      // Writes the next `n` bytes, all printable ASCII, a cell each.
      const auto take = [&](std::size_t n) {
        for (std::size_t k = 0; k < n; ++k)
          run_paint.apply_with_symbol(cell[k], ascii_cell_symbol(p[k]));
        p += n;
        cell += n;
      };
      while (stop - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        if (!all_printable_ascii(word)) break;
        take(8);
      }
      // Short runs are common (a word and its space): four bytes in one test before the
      // rest byte by byte.
      if (stop - p >= 4) {
        std::uint32_t four;
        std::memcpy(&four, p, sizeof four);
        if (all_printable_ascii(four | std::uint64_t{0x20202020} << 32)) take(4);
      }
      for (; p != stop && is_printable_ascii(*p); ++p, ++cell)
        run_paint.apply_with_symbol(*cell, ascii_cell_symbol(*p));
      // A byte above ASCII may be a mark of the last character written: that one is
      // written again below with its marks.
      if (p != end && p != first && static_cast<unsigned char>(*p) >= 0x80) {
        --p;
        --cell;
      }
      column += static_cast<unsigned>(p - first);
    } else {
      // Printable ASCII not followed by a possible mark is one cell per byte.
      for (; p != end && is_printable_ascii(*p) &&
             (p + 1 == end || static_cast<unsigned char>(p[1]) < 0x80);
           ++p, ++cell, ++column) {
        if (column == limit) {
          full = true;
          return column;
        }
        // Only a cell holding part of a wide symbol needs place()'s repairs.
        if (cell->width() == 1) {
          run_paint.apply_with_symbol(*cell, ascii_cell_symbol(*p));
        } else {
          place(static_cast<std::size_t>(cell - cells_.data()),
                static_cast<std::uint16_t>(column), ascii_symbol(*p), 1, run_paint);
        }
      }
    }
    if (p == end) break;
    auto pos = static_cast<std::size_t>(p - text.data());
    Symbol s;
    // Cells need no white space flag: the short non-ASCII symbols skip that lookup.
    if (detail::next_short_symbol(text, pos, s.text, s.width) == 0 && !next_symbol(text, pos, s))
      break;
    if (column + s.width > limit) {
      full = true;
      break;
    }
    if (!may_hold_wide_ && s.width == 1) {
      run_paint.apply_with_symbol(*cell, Cell::symbol_bits(s.text, 1));
    } else {
      place(static_cast<std::size_t>(cell - cells_.data()), static_cast<std::uint16_t>(column),
            s.text, s.width, run_paint);
    }
    column += s.width;
    cell += s.width;
    p = text.data() + pos;
  }
  return column;
}

std::uint16_t Buffer::set_string(std::uint16_t x, std::uint16_t y, std::string_view text,
                                 const Style& style, std::uint16_t max_width) {
  if (!area_.contains(x, y)) return x;
  const unsigned limit = std::min(unsigned{area_.right()}, unsigned{x} + max_width);
  bool full = false;
  return static_cast<std::uint16_t>(
      write(&cells_[index_of(x, y)], x, text, CellPaint(style), limit, full));
}

std::uint16_t Buffer::set_line(std::uint16_t x, std::uint16_t y, const Line& line,
                               std::uint16_t max_width) {
  if (!area_.contains(x, y)) return x;
  const unsigned limit = std::min(unsigned{area_.right()}, unsigned{x} + max_width);
  unsigned column = x;
  bool full = false;
  const CellPaint line_paint(line.style);
  Cell* const start = &cells_[index_of(x, y)];
  for (const Span& span : line.spans) {
    if (full || column >= limit) break;
    column = write(start + (column - x), column, span.content,
                   line_paint.then(CellPaint(span.style)), limit, full);
  }
  return static_cast<std::uint16_t>(column);
}

void Buffer::set_style(Rect area, const Style& style) {
  if (style == Style{}) return;
  const Rect r = area.intersection(area_);
  if (r.is_empty()) return;
  for (std::uint16_t y = r.y; y < r.bottom(); ++y) {
    const std::size_t begin = index_of(r.x, y);
    for (std::size_t i = begin; i < begin + r.width; ++i) cells_[i].apply(style);
  }
}

void Buffer::clear(Rect area) {
  const Rect r = area.intersection(area_);
  if (r.is_empty()) return;  // a zero-width area at the right edge has no cells to look at
  for (std::uint16_t y = r.y; y < r.bottom(); ++y) {
    const std::size_t begin = index_of(r.x, y);
    // A wide symbol whose covered cell is cleared loses its other half too.
    if (r.x > area_.x && cells_[begin].width() == 0) cells_[begin - 1].set_symbol(blank_symbol, 1);
    const std::size_t end = begin + r.width;
    if (r.right() < area_.right() && cells_[end].width() == 0)
      cells_[end].set_symbol(blank_symbol, 1);
    blank_cells(cells_.data() + begin, end - begin);
  }
}

void Buffer::reset() {
  blank_cells(cells_.data(), cells_.size());
  may_hold_wide_ = false;
}

void Buffer::resize(Rect area) {
  area_ = Rect{area.x, area.y, static_cast<std::uint16_t>(area.right() - area.x),
               static_cast<std::uint16_t>(area.bottom() - area.y)};
  cells_.assign(std::size_t{area_.width} * area_.height, Cell{});
  may_hold_wide_ = false;
}

}  // namespace orbelin::toolkit
