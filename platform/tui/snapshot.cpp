/*
 * Renders cell buffers as text for tests: each row as its cell symbols between quotes, then one
 * line per run of non-default style. buffers_equal and PrintTo report mismatches with that text
 * plus an area line. matches_snapshot_file compares the same text, without the area line, against
 * a file, or rewrites the file when the update variable is set. from_rows builds a buffer sized to
 * the widest display width and writes each row with set_string.
 */
#include "platform/tui/snapshot.hpp"

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <vector>

#include "platform/unicode/properties.hpp"

namespace orbelin::toolkit {
namespace {

// Default colours print as "default" so they cannot be confused with palette index 0, whose
// index() is also 0.
std::string color_name(Color c) {
  return c.is_default() ? std::string("default") : std::to_string(c.index());
}

std::string modifier_names(Modifier m) {
  static constexpr std::pair<Modifier, const char*> names[] = {
      {Modifier::bold, "bold"},
      {Modifier::dim, "dim"},
      {Modifier::italic, "italic"},
      {Modifier::underlined, "underlined"},
      {Modifier::slow_blink, "slow_blink"},
      {Modifier::rapid_blink, "rapid_blink"},
      {Modifier::reversed, "reversed"},
      {Modifier::hidden, "hidden"},
      {Modifier::crossed_out, "crossed_out"},
  };
  std::string out;
  // Names follow bit order and each gets a '+' prefix, so bold|underlined gives
  // "+bold+underlined"; an empty set gives an empty string.
  for (const auto& [bit, name] : names) {
    if (contains(m, bit)) {
      out += '+';
      out += name;
    }
  }
  return out;
}

// Only the style fields are compared, not the symbol, so one run can span cells with different
// text.
bool same_style(const Cell& a, const Cell& b) {
  return a.fg == b.fg && a.bg == b.bg && a.underline_color == b.underline_color &&
         a.modifiers == b.modifiers;
}

template <typename Rows>
Buffer from_rows(const Rows& rows) {
  std::size_t width = 0;
  // The width is the largest display width, so "日本x" needs 5 columns (two wide symbols and one
  // narrow one), and shorter rows are left as blanks.
  for (const auto& row : rows) width = std::max(width, unicode::display_width(row));
  Buffer buffer(
      Rect{0, 0, static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(rows.size())});
  std::uint16_t y = 0;
  for (const auto& row : rows) buffer.set_string(0, y++, row);
  return buffer;
}

}  // namespace

Buffer buffer_from_rows(std::initializer_list<std::string_view> rows) { return from_rows(rows); }
Buffer buffer_from_rows(std::span<const std::string> rows) { return from_rows(rows); }

std::string row_text(const Buffer& buffer, std::uint16_t y) {
  std::string out;
  for (const Cell& cell : buffer.row(y)) out += cell.symbol();
  return out;
}

std::string rows_text(const Buffer& buffer) {
  std::string out;
  const Rect area = buffer.area();
  for (std::uint16_t y = area.y; y < area.bottom(); ++y) {
    out += '"';
    out += row_text(buffer, y);
    out += "\"\n";
  }
  return out;
}

std::string style_runs(const Buffer& buffer) {
  std::ostringstream out;
  const Rect area = buffer.area();
  const Cell plain;
  for (std::uint16_t y = area.y; y < area.bottom(); ++y) {
    const auto row = buffer.row(y);
    std::size_t start = 0;
    // i runs one past the row's end so the last run is flushed. A run ends at the first cell whose
    // style differs from the run's first cell. For example, styles P S S P give runs 0..0, 1..2
    // and 3..3, and only 1..2 is printed because plain runs are skipped.
    for (std::size_t i = 1; i <= row.size(); ++i) {
      if (i < row.size() && same_style(row[i], row[start])) continue;
      const Cell& c = row[start];
      if (!same_style(c, plain)) {
        out << "y=" << y << " x=" << area.x + start << ".." << area.x + i - 1
            << " fg=" << color_name(c.fg) << " bg=" << color_name(c.bg)
            << " ul=" << color_name(c.underline_color) << ' ' << modifier_names(c.modifiers)
            << '\n';
      }
      start = i;
    }
  }
  return out.str();
}

::testing::AssertionResult buffers_equal(const Buffer& actual, const Buffer& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  std::ostringstream message;
  message << "buffers differ\nactual:\n";
  PrintTo(actual, &message);
  message << "expected:\n";
  PrintTo(expected, &message);
  return ::testing::AssertionFailure() << message.str();
}

void PrintTo(const Buffer& buffer, std::ostream* os) {
  const Rect a = buffer.area();
  *os << "area x=" << a.x << " y=" << a.y << " " << a.width << "x" << a.height << "\n"
      << rows_text(buffer) << "styles:\n"
      << style_runs(buffer);
}

::testing::AssertionResult matches_snapshot_file(const Buffer& buffer, const std::string& path) {
  const std::string actual = rows_text(buffer) + "styles:\n" + style_runs(buffer);
  // When the variable is set, the file is overwritten and the assertion passes whatever the file
  // held before.
  if (std::getenv("ORBELIN_UPDATE_SNAPSHOTS") != nullptr) {
    std::ofstream(path, std::ios::binary) << actual;
    return ::testing::AssertionSuccess();
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) return ::testing::AssertionFailure() << "missing snapshot " << path;
  std::ostringstream expected;
  expected << file.rdbuf();
  if (actual == expected.str()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "snapshot " << path << " differs.\nactual:\n"
                                       << actual << "expected:\n" << expected.str();
}

}  // namespace orbelin::toolkit
