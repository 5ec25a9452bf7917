// The cell buffer: a rectangle of cells that widgets draw into.
#pragma once

#include <cassert>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/tui/cell.hpp"
#include "platform/tui/rect.hpp"
#include "platform/tui/style.hpp"
#include "platform/tui/symbol.hpp"
#include "platform/tui/text.hpp"

namespace orbelin::toolkit {

// Cells of `area()` stored row by row: cell (x, y) is at (y - top) * width + (x - left).
// Writes outside the area are clipped. A wide symbol always has its covered cell to its
// right; overwriting either half of one turns the other half into a blank.
class Buffer {
 public:
  Buffer() = default;
  // A buffer of blank cells (space, default colours, no attributes).
  explicit Buffer(Rect area);

  [[nodiscard]] const Rect& area() const noexcept { return area_; }
  [[nodiscard]] std::span<const Cell> cells() const noexcept { return cells_; }
  // The cells of row `y` (which must lie inside the area).
  [[nodiscard]] std::span<const Cell> row(std::uint16_t y) const noexcept;

  // The cell at (x, y), which must lie inside the area (a bad position is a bug).
  [[nodiscard]] Cell& at(std::uint16_t x, std::uint16_t y) noexcept {
    may_hold_wide_ = true;
    return cells_[index_of(x, y)];
  }
  [[nodiscard]] const Cell& at(std::uint16_t x, std::uint16_t y) const noexcept {
    return cells_[index_of(x, y)];
  }
  // The cell at (x, y), or null outside the area; for positions that come from outside.
  [[nodiscard]] Cell* cell(std::uint16_t x, std::uint16_t y) noexcept;
  [[nodiscard]] const Cell* cell(std::uint16_t x, std::uint16_t y) const noexcept;

  // Writes the symbols of `text` (see for_each_symbol) from (x, y) rightwards, laying
  // `style` over each cell written. Stops at the area's right edge and after `max_width`
  // columns; a wide symbol that would cross either limit is not written. Returns the
  // column after the last cell written (x when nothing was written).
  std::uint16_t set_string(std::uint16_t x, std::uint16_t y, std::string_view text,
                           const Style& style = {}, std::uint16_t max_width = 0xFFFF);
  // As set_string for each span of `line`, each with line.style patched by its own style.
  std::uint16_t set_line(std::uint16_t x, std::uint16_t y, const Line& line,
                         std::uint16_t max_width = 0xFFFF);
  // Writes one symbol at (x, y); nothing when it does not fit inside the area.
  void set_symbol(std::uint16_t x, std::uint16_t y, const Symbol& symbol, const Style& style = {});
  void set_symbol(std::uint16_t x, std::uint16_t y, const Symbol& symbol, const CellPaint& paint) {
    // A narrow symbol over a buffer without wide symbols needs no repairs: the common case
    // of text drawn symbol by symbol costs no call.
    if (!may_hold_wide_ && symbol.width == 1 && area_.contains(x, y)) {
      paint.apply_with_symbol(cells_[index_of(x, y)], Cell::symbol_bits(symbol.text, 1));
      return;
    }
    set_symbol_checked(x, y, symbol, paint);
  }
  // Writes `symbol` into every cell of `area` inside the buffer, as set_symbol does cell by
  // cell; `symbol` must be one column wide.
  void fill_symbol(Rect area, const Symbol& symbol, const CellPaint& paint);

  // Lays `style` over every cell of `area` inside the buffer.
  void set_style(Rect area, const Style& style);
  // Makes every cell of `area` inside the buffer blank.
  void clear(Rect area);
  // Makes every cell blank.
  void reset();
  // A blank buffer of `area`.
  void resize(Rect area);

  friend bool operator==(const Buffer& a, const Buffer& b) noexcept {
    return a.area_ == b.area_ && a.cells_ == b.cells_;
  }

 private:
  [[nodiscard]] std::size_t index_of(std::uint16_t x, std::uint16_t y) const noexcept {
    assert(area_.contains(x, y));
    return std::size_t{static_cast<std::uint16_t>(y - area_.y)} * area_.width +
           static_cast<std::uint16_t>(x - area_.x);
  }
  // Writes symbols from `cell`, at `column` of its row, until `limit`; sets `full` at the
  // first that does not fit.
  unsigned write(Cell* cell, unsigned column, std::string_view text, const CellPaint& paint,
                 unsigned limit, bool& full);
  void set_symbol_checked(std::uint16_t x, std::uint16_t y, const Symbol& symbol,
                          const CellPaint& paint);
  void place(std::size_t index, std::uint16_t x, const SymbolText& text, std::uint8_t width,
             const CellPaint& paint);

  Rect area_;
  std::vector<Cell> cells_;
  // False only while no cell can hold part of a wide symbol (no wide symbol was written and
  // no cell was handed out for writing since the buffer was last blanked), so that text
  // needs no repairs of wide symbols it overwrites.
  bool may_hold_wide_ = false;
};

}  // namespace orbelin::toolkit
