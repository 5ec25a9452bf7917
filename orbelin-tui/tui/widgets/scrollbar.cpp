#include "orbelin-tui/tui/widgets/scrollbar.hpp"

#include <algorithm>
#include <cstdint>

#include "platform/tui/symbol.hpp"

namespace orbelin::tui {
namespace {

toolkit::Symbol symbol_of(std::string_view utf8) {
  toolkit::Symbol symbol;
  std::size_t pos = 0;
  toolkit::next_symbol(utf8, pos, symbol);
  return symbol;
}

}  // namespace

void render_scrollbar(toolkit::Buffer& buffer, toolkit::Rect area, std::size_t total_rows,
                      std::size_t offset, std::size_t visible_rows) {
  if (total_rows <= visible_rows || area.height == 0 || area.width == 0) return;
  // 64-bit products: rows times cells cannot overflow for any 32-bit row count.
  // Rows that exist below the top edge: a rectangle reaching past 65535 is cut there.
  const std::uint64_t h = static_cast<std::uint16_t>(area.bottom() - area.y);
  if (h == 0) return;
  const std::uint64_t total = total_rows;
  const std::uint64_t thumb = std::min<std::uint64_t>(
      std::max<std::uint64_t>(visible_rows * h / total, 1), std::max<std::uint64_t>(h - 1, 1));
  const std::uint64_t max_offset = total - visible_rows;
  const std::uint64_t off = std::min<std::uint64_t>(offset, max_offset);
  // Rounded to the nearest row, so the last offset lands the thumb on the last row.
  const std::uint64_t start = ((h - thumb) * off + max_offset / 2) / max_offset;

  static const toolkit::Symbol thumb_symbol = symbol_of(scrollbar_thumb);
  static const toolkit::Symbol track_symbol = symbol_of(scrollbar_track);
  const auto x = static_cast<std::uint16_t>(area.right() - 1);
  for (std::uint64_t i = 0; i < h; ++i) {
    const bool on_thumb = i >= start && i < start + thumb;
    buffer.set_symbol(x, static_cast<std::uint16_t>(area.y + i),
                      on_thumb ? thumb_symbol : track_symbol);
  }
}

}  // namespace orbelin::tui
