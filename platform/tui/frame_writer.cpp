/*
 * Turns the difference between two buffers into terminal output and appends it to `out`.
 * write_frame_diff walks each row of `current`, skips rows and cells equal to those of `previous`,
 * and for each changed cell builds a Chunk: a cursor move when needed, then write_cell's attribute
 * and colour switches against a Pen of the last style sent, then the symbol. When the two areas
 * differ, every cell is written. Output ends with kFrameEnd only when a cell was written, and the
 * count of cells written is returned.
 */
#include "platform/tui/frame_writer.hpp"

#include <charconv>
#include <cstring>

namespace orbelin::toolkit {
namespace {

// The style last sent to the terminal. It starts as the default style, which matches the reset
// that ends every frame.
struct Pen {
  Color fg;
  Color bg;
  Color underline_color;
  Modifier modifiers = Modifier::none;
};

// The bytes of one cell's update, gathered so that the frame's string grows once per cell.
// Large enough for a cursor move, every attribute switch, three colours and a symbol.
struct Chunk {
  char bytes[192];
  std::size_t size = 0;

  Chunk& operator+=(std::string_view text) noexcept {
    std::memcpy(bytes + size, text.data(), text.size());
    size += text.size();
    return *this;
  }
  Chunk& operator+=(char c) noexcept {
    bytes[size++] = c;
    return *this;
  }
};

// to_chars writes the decimal digits in place, and the end pointer it returns becomes the new
// size, so 196 appends "196".
void append_number(Chunk& out, unsigned value) {
  out.size = static_cast<std::size_t>(
      std::to_chars(out.bytes + out.size, out.bytes + sizeof out.bytes, value).ptr - out.bytes);
}

void append_sgr(Chunk& out, unsigned code) {
  out += "\x1b[";
  append_number(out, code);
  out += 'm';
}

// 38, 48 or 58 with ;5;n for a palette colour; 39, 49 or 59 for the default.
void append_color(Chunk& out, unsigned base, Color color) {
  if (color.is_default()) {
    append_sgr(out, base + 1);
    return;
  }
  out += "\x1b[";
  append_number(out, base);
  out += ";5;";
  append_number(out, color.index());
  out += 'm';
}

// Cursor positions are one-based with the row first, so cell (0, 0) becomes "\x1b[1;1H".
void append_move(Chunk& out, unsigned x, unsigned y) {
  out += "\x1b[";
  append_number(out, y + 1);
  out += ';';
  append_number(out, x + 1);
  out += 'H';
}

struct AttributeCode {
  Modifier modifier;
  unsigned on;
};
constexpr AttributeCode attribute_codes[] = {
    {Modifier::bold, 1},       {Modifier::dim, 2},        {Modifier::italic, 3},
    {Modifier::underlined, 4}, {Modifier::slow_blink, 5}, {Modifier::rapid_blink, 6},
    {Modifier::reversed, 7},   {Modifier::hidden, 8},     {Modifier::crossed_out, 9},
};

// For example, going from bold|dim to dim removes only bold. That emits 22, which clears both, and
// dim is then added back, giving "\x1b[22m\x1b[2m".
void switch_modifiers(Chunk& out, Modifier from, Modifier to) {
  const Modifier removed = from & ~to;
  Modifier added = to & ~from;
  constexpr Modifier intensity = Modifier::bold | Modifier::dim;
  constexpr Modifier blink = Modifier::slow_blink | Modifier::rapid_blink;
  // SGR 22 clears bold and dim together, and 25 both blinks: what stays is set again.
  if ((removed & intensity) != Modifier::none) {
    append_sgr(out, 22);
    added |= to & intensity;
  }
  if (contains(removed, Modifier::italic)) append_sgr(out, 23);
  if (contains(removed, Modifier::underlined)) append_sgr(out, 24);
  if ((removed & blink) != Modifier::none) {
    append_sgr(out, 25);
    added |= to & blink;
  }
  if (contains(removed, Modifier::reversed)) append_sgr(out, 27);
  if (contains(removed, Modifier::hidden)) append_sgr(out, 28);
  if (contains(removed, Modifier::crossed_out)) append_sgr(out, 29);
  for (const AttributeCode& a : attribute_codes) {
    if (contains(added, a.modifier)) append_sgr(out, a.on);
  }
}

// Only the parts that differ from the pen are emitted, and the pen is updated to match, so a run
// of cells in the same style costs no escape codes after its first cell.
void write_cell(Chunk& out, Pen& pen, const Cell& cell) {
  if (cell.modifiers != pen.modifiers) {
    switch_modifiers(out, pen.modifiers, cell.modifiers);
    pen.modifiers = cell.modifiers;
  }
  if (cell.fg != pen.fg) {
    append_color(out, 38, cell.fg);
    pen.fg = cell.fg;
  }
  if (cell.bg != pen.bg) {
    append_color(out, 48, cell.bg);
    pen.bg = cell.bg;
  }
  if (cell.underline_color != pen.underline_color) {
    append_color(out, 58, cell.underline_color);
    pen.underline_color = cell.underline_color;
  }
  // A covered cell without its wide symbol cannot come from Buffer; show it as a blank.
  const std::string_view symbol = cell.symbol();
  out += symbol.empty() ? std::string_view(" ") : symbol;
}

}  // namespace

std::size_t write_frame_diff(const Buffer& previous, const Buffer& current, std::string& out) {
  const Rect area = current.area();
  // With a different area, rows of `previous` do not line up with those of `current`, so no
  // comparison is made.
  const bool full = previous.area() != area;
  Pen pen;
  Chunk chunk;
  std::size_t written = 0;
  // Cursor position after the last cell written; unknown before the first.
  unsigned cursor_x = 0;
  unsigned cursor_y = 0;
  bool cursor_known = false;
  for (std::uint16_t y = area.y; y < area.bottom(); ++y) {
    const auto now = current.row(y);
    const Cell* before = full ? nullptr : previous.row(y).data();
    if (now.empty()) continue;  // 0 columns wide
    // Equal cells have equal bytes, so a single memcmp can skip an unchanged row.
    if (before != nullptr && std::memcmp(before, now.data(), now.size_bytes()) == 0) continue;
    for (std::size_t i = 0; i < now.size(); ++i) {
      const Cell& cell = now[i];
      // The wide symbol to the left has already moved the terminal past this column.
      if (cell.width() == 0 && i > 0 && now[i - 1].width() == 2) continue;  // covered
      if (before != nullptr && before[i] == cell) continue;
      const unsigned x = area.x + static_cast<unsigned>(i);
      chunk.size = 0;
      // Writing a symbol advances the cursor by its width, so neighbouring changed cells need no
      // move between them.
      if (!cursor_known || cursor_x != x || cursor_y != y) append_move(chunk, x, y);
      write_cell(chunk, pen, cell);
      out.append(chunk.bytes, chunk.size);
      cursor_known = true;
      // A covered cell reached here is written as a one-column blank.
      cursor_x = x + (cell.width() == 0 ? 1 : cell.width());
      cursor_y = y;
      ++written;
    }
  }
  if (written > 0) out += kFrameEnd;
  return written;
}

}  // namespace orbelin::toolkit
