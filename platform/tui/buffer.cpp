#include "platform/tui/buffer.hpp"

#include <algorithm>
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

}  // namespace

Buffer::Buffer(Rect area) { resize(area); }

std::span<const Cell> Buffer::row(std::uint16_t y) const noexcept {
  return std::span<const Cell>(cells_).subspan(index_of(area_.x, y), area_.width);
}

Cell* Buffer::cell(std::uint16_t x, std::uint16_t y) noexcept {
  return area_.contains(x, y) ? &cells_[index_of(x, y)] : nullptr;
}

const Cell* Buffer::cell(std::uint16_t x, std::uint16_t y) const noexcept {
  return area_.contains(x, y) ? &cells_[index_of(x, y)] : nullptr;
}

inline void Buffer::place(std::size_t index, std::uint16_t x, const SymbolText& text,
                          std::uint8_t width, const Style& style) {
  const unsigned right = area_.right();
  Cell& target = cells_[index];
  // Overwriting half of a wide symbol leaves the other half as a blank.
  if (target.width() == 0 && x > area_.x && cells_[index - 1].width() == 2) {
    cells_[index - 1].set_symbol(blank_symbol, 1);
  }
  if (target.width() == 2 && width != 2 && unsigned{x} + 1 < right) {
    cells_[index + 1].set_symbol(blank_symbol, 1);
  }
  target.set_symbol(text, width);
  target.apply(style);
  if (width == 2) {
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
  if (!area_.contains(x, y) || unsigned{x} + symbol.width > area_.right()) return;
  place(index_of(x, y), x, symbol.text, symbol.width, style);
}

unsigned Buffer::write(unsigned column, std::uint16_t y, std::string_view text, const Style& style,
                       unsigned limit, bool& full) {
  std::size_t index = index_of(static_cast<std::uint16_t>(column), y);
  std::size_t pos = 0;
  Symbol s;
  while (next_symbol(text, pos, s)) {
    if (column + s.width > limit) {
      full = true;
      break;
    }
    place(index, static_cast<std::uint16_t>(column), s.text, s.width, style);
    column += s.width;
    index += s.width;
  }
  return column;
}

std::uint16_t Buffer::set_string(std::uint16_t x, std::uint16_t y, std::string_view text,
                                 const Style& style, std::uint16_t max_width) {
  if (!area_.contains(x, y)) return x;
  const unsigned limit = std::min(unsigned{area_.right()}, unsigned{x} + max_width);
  bool full = false;
  return static_cast<std::uint16_t>(write(x, y, text, style, limit, full));
}

std::uint16_t Buffer::set_line(std::uint16_t x, std::uint16_t y, const Line& line,
                               std::uint16_t max_width) {
  if (!area_.contains(x, y)) return x;
  const unsigned limit = std::min(unsigned{area_.right()}, unsigned{x} + max_width);
  unsigned column = x;
  bool full = false;
  for (const Span& span : line.spans) {
    if (full || column >= limit) break;
    column = write(column, y, span.content, line.style.patch(span.style), limit, full);
  }
  return static_cast<std::uint16_t>(column);
}

void Buffer::set_style(Rect area, const Style& style) {
  if (style == Style{}) return;
  const Rect r = area.intersection(area_);
  for (std::uint16_t y = r.y; y < r.bottom(); ++y) {
    const std::size_t begin = index_of(r.x, y);
    for (std::size_t i = begin; i < begin + r.width; ++i) cells_[i].apply(style);
  }
}

void Buffer::clear(Rect area) {
  const Rect r = area.intersection(area_);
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

void Buffer::reset() { blank_cells(cells_.data(), cells_.size()); }

void Buffer::resize(Rect area) {
  area_ = Rect{area.x, area.y, static_cast<std::uint16_t>(area.right() - area.x),
               static_cast<std::uint16_t>(area.bottom() - area.y)};
  cells_.assign(std::size_t{area_.width} * area_.height, Cell{});
}

}  // namespace orbelin::toolkit
