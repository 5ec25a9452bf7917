// Arbitrary text through wrapping, the widgets and the frame writer: rows never exceed the
// width and lose no visible symbol, cells stay sound, and the output holds no control byte
// but the writer's own sequences.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tui/block.hpp"
#include "platform/tui/output_check.hpp"
#include "platform/tui/paragraph.hpp"
#include "platform/tui/terminal.hpp"
#include "platform/tui/wrap.hpp"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

// set_string as it is specified: each symbol written on its own, up to the area's edge.
std::uint16_t write_symbol_by_symbol(orbelin::toolkit::Buffer& buffer, std::uint16_t x,
                                     std::uint16_t y, std::string_view text,
                                     const orbelin::toolkit::Style& style) {
  unsigned column = x;
  bool stopped = false;
  orbelin::toolkit::for_each_symbol(text, [&](const orbelin::toolkit::Symbol& s) {
    if (stopped || column + s.width > buffer.area().right()) {
      stopped = true;
      return;
    }
    buffer.set_symbol(static_cast<std::uint16_t>(column), y, s, style);
    column += s.width;
  });
  return static_cast<std::uint16_t>(column);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orbelin::toolkit;
  if (size < 3) return 0;
  const auto width = static_cast<std::uint16_t>(data[0] % 48);
  const auto height = static_cast<std::uint16_t>(data[1] % 24);
  const bool trim = (data[2] & 1) != 0;
  const auto alignment = static_cast<Alignment>((data[2] >> 1) % 3);
  const std::string_view text(reinterpret_cast<const char*>(data + 3), size - 3);
  const std::vector<Line> lines = lines_from(text, fg(Color::indexed(data[2])));

  std::vector<LineSymbol> symbols;
  std::vector<WrappedRow> rows;
  std::size_t row_count = 0;
  for (const Line& line : lines) {
    line_symbols(line, width, symbols);
    wrap_symbols(symbols, width, trim, rows);
    row_count += rows.size();
    std::uint32_t next = 0;
    for (const WrappedRow& row : rows) {
      check(row.begin >= next && row.begin <= row.end && row.end <= symbols.size());
      unsigned columns = 0;
      for (std::uint32_t k = row.begin; k < row.end; ++k) columns += symbols[k].symbol.width;
      check(columns == row.width && row.width <= width);
      // Only white space is ever left out between rows.
      for (std::uint32_t k = next; k < row.begin; ++k) check(symbols[k].symbol.white_space);
      next = row.end;
    }
    if (width > 0) {
      for (std::uint32_t k = next; k < symbols.size(); ++k) check(symbols[k].symbol.white_space);
    }
  }

  Paragraph paragraph{.lines = lines, .alignment = alignment, .wrap = Wrap{.trim = trim}};
  check(paragraph.line_count(width) == row_count);

  // The fast paths (a run of ASCII at a time, and narrow symbols over a buffer that never
  // held a wide one) give the cells of the general path, which writes symbol by symbol and
  // repairs every wide symbol it overwrites; also over what an earlier text left, wide
  // symbols cut in half included. A buffer that once held a wide symbol keeps taking the
  // general path, blank again or not.
  {
    const Rect row{0, 0, static_cast<std::uint16_t>(width + 2), 1};
    const auto general_buffer = [&] {
      Buffer buffer(row);
      buffer.set_string(0, 0, "\u4e16");  // a wide symbol, cleared again
      buffer.clear(row);
      return buffer;
    };
    Buffer fast(row);
    Buffer fast_symbols(row);
    Buffer general_string = general_buffer();
    Buffer general = general_buffer();
    check(fast == general);
    const std::string_view later = text.substr(text.size() / 2);
    const Style style = fg(Color::indexed(data[1])).with_added(Modifier::bold);
    const auto x = static_cast<std::uint16_t>(data[0] % row.width);
    const std::uint16_t end = write_symbol_by_symbol(general, 0, 0, text, {});
    check(fast.set_string(0, 0, text) == end);
    check(general_string.set_string(0, 0, text) == end);
    check(write_symbol_by_symbol(fast_symbols, 0, 0, text, {}) == end);
    const std::uint16_t later_end = write_symbol_by_symbol(general, x, 0, later, style);
    check(fast.set_string(x, 0, later, style) == later_end);
    check(general_string.set_string(x, 0, later, style) == later_end);
    check(write_symbol_by_symbol(fast_symbols, x, 0, later, style) == later_end);
    check(fast == general && fast_symbols == general && general_string == general);
  }

  Terminal terminal(
      Rect{0, 0, static_cast<std::uint16_t>(width + 2), static_cast<std::uint16_t>(height + 2)});
  Buffer& buffer = terminal.buffer();
  buffer.set_string(0, 0, text);
  const Block block{.title = lines.empty() ? Line() : lines.front(),
                    .border_style = fg(Color::light_green)};
  block.render(buffer.area(), buffer);
  paragraph.scroll = static_cast<std::uint16_t>(data[1] / 24);
  paragraph.render(Block::inner(buffer.area()), buffer);
  check(cells_are_sound(buffer));
  std::string out;
  terminal.flush(out);
  check(first_foreign_byte(out) == std::string::npos);
  return 0;
}
