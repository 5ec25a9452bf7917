/*
 * Tests colours, OptionalColor, style patching and how a Cell applies styles. The central test
 * compares Cell::apply and chained CellPaints against a plain field-by-field model over a grid of
 * cells and styles. That grid includes styles whose colours were emptied after being set.
 */
#include "platform/tui/style.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/tui/cell.hpp"

namespace orbelin::toolkit {
namespace {

TEST(Style, NamedColoursArePaletteEntries) {
  static_assert(Color{}.is_default() && Color::default_color == Color{});
  static_assert(Color::black.index() == 0 && Color::grey.index() == 7);
  static_assert(Color::dark_grey.index() == 8 && Color::white.index() == 15);
  // Index 0 differs from the default colour even though index() returns 0 for both, because their
  // tags differ.
  static_assert(Color::indexed(0) != Color{});
  EXPECT_EQ(Color::light_green, Color::indexed(10));
}

// A style's colours hold a colour or none, as std::optional<Color> would, in two bytes.
TEST(Style, OptionalColourBehavesAsAnOptional) {
  // The default colour and palette entry 0 are both listed because they share index 0 yet must
  // compare unequal when held.
  const std::optional<Color> values[] = {std::nullopt, Color{}, Color::indexed(0), Color::red,
                                         Color::indexed(255)};
  for (const auto& a : values) {
    const OptionalColor held = a;
    EXPECT_EQ(held.has_value(), a.has_value());
    EXPECT_EQ(static_cast<bool>(held), a.has_value());
    EXPECT_EQ(held.value_or(Color::cyan), a.value_or(Color::cyan));
    EXPECT_EQ(std::optional<Color>(held), a);
    EXPECT_EQ(held == std::nullopt, !a.has_value());
    if (a) {
      EXPECT_EQ(*held, *a);
    }
    for (const auto& b : values) EXPECT_EQ(held == OptionalColor(b), a == b);
  }
  // Emptied after holding a colour, it equals a colour never set.
  Style s = fg(Color::red);
  s.fg = std::nullopt;
  EXPECT_EQ(s, Style{});
  // Three two-byte colours and two 16-bit modifier sets make 10 bytes with no padding.
  static_assert(sizeof(Style) == 10);
}

TEST(Style, PatchLaysOneStyleOverAnother) {
  const Style base =
      fg(Color::red).with_bg(Color::blue).with_added(Modifier::bold | Modifier::italic);
  const Style over =
      fg(Color::yellow).with_added(Modifier::underlined).with_removed(Modifier::bold);
  const Style s = base.patch(over);
  EXPECT_EQ(s.fg, Color::yellow);
  EXPECT_EQ(s.bg, Color::blue);
  EXPECT_FALSE(s.underline_color.has_value());
  // Bold was added by base but removed by over, so it leaves add and enters remove; italic
  // survives and underlined joins.
  EXPECT_EQ(s.add, Modifier::italic | Modifier::underlined);
  EXPECT_EQ(s.remove, Modifier::bold);
}

TEST(Style, CellTakesOnlyWhatTheStyleSets) {
  Cell cell;
  cell.fg = Color::green;
  cell.modifiers = Modifier::bold | Modifier::dim;
  cell.apply(bg(Color::indexed(237)).with_removed(Modifier::dim).with_added(Modifier::underlined));
  EXPECT_EQ(cell.fg, Color::green);
  EXPECT_EQ(cell.bg, Color::indexed(237));
  EXPECT_EQ(cell.modifiers, Modifier::bold | Modifier::underlined);
  // reset_style sets all three colours to default and removes every modifier, giving back a
  // default cell.
  cell.apply(reset_style);
  EXPECT_EQ(cell, Cell{});
}

// Cells apply styles through CellPaint's masks; they must give what the style says, field by
// field, and a paint followed by another must be the paint of the patched style.
TEST(Style, PaintsGiveWhatTheStylesSay) {
  // The model: set colours override the cell's, then remove bits are cleared and add bits set. So
  // add wins when a bit is in both, as with the last style's bold.
  const auto field_by_field = [](Cell cell, const Style& style) {
    if (style.fg) cell.fg = *style.fg;
    if (style.bg) cell.bg = *style.bg;
    if (style.underline_color) cell.underline_color = *style.underline_color;
    cell.modifiers = (cell.modifiers & ~style.remove) | style.add;
    return cell;
  };
  std::vector<Style> styles = {
      Style{},
      fg(Color::red),
      bg(Color::indexed(237)).with_removed(Modifier::dim),
      Style{}.with_underline_color(Color::indexed(0)).with_added(Modifier::crossed_out),
      reset_style,
      Style{Color{}, Color::white, std::nullopt, Modifier::bold | Modifier::hidden,
            Modifier::italic | Modifier::bold},
  };
  Style emptied = Style{Color::red, Color::blue, Color::green, Modifier::bold, Modifier::none};
  // Emptying fg and underline_color after they held colours must give the same paint as never
  // setting them, so no stale colour may remain.
  emptied.fg = std::nullopt;
  emptied.underline_color = std::optional<Color>();
  styles.push_back(emptied);
  // The paint made while compiling and the one made at run time agree.
  static constexpr Style constant =
      Style{std::nullopt, Color::indexed(200), Color{}, Modifier::dim, Modifier::bold};
  // This is built as a constant expression, so CellPaint's constructor must be usable at compile
  // time.
  static constexpr CellPaint constant_paint(constant);
  const Style at_run_time = constant;
  EXPECT_EQ(CellPaint(at_run_time), constant_paint);
  EXPECT_EQ(CellPaint(emptied), CellPaint(Style{std::nullopt, Color::blue, std::nullopt,
                                                Modifier::bold, Modifier::none}));
  std::vector<Cell> cells(3);
  cells[1].fg = Color::green;
  cells[1].modifiers = Modifier::bold | Modifier::dim | Modifier::italic;
  cells[2].bg = Color::indexed(255);
  cells[2].underline_color = Color::yellow;
  cells[2].modifiers = Modifier::all;
  for (std::size_t c = 0; c < cells.size(); ++c) {
    for (std::size_t a = 0; a < styles.size(); ++a) {
      SCOPED_TRACE(testing::Message() << "cell " << c << " style " << a);
      Cell painted = cells[c];
      painted.apply(styles[a]);
      EXPECT_EQ(painted, field_by_field(cells[c], styles[a]));
      for (std::size_t b = 0; b < styles.size(); ++b) {
        SCOPED_TRACE(testing::Message() << "then style " << b);
        Cell both = cells[c];
        // Applying paint a and then paint b must equal a single application of a patched by b.
        CellPaint(styles[a]).then(CellPaint(styles[b])).apply(both);
        EXPECT_EQ(both, field_by_field(cells[c], styles[a].patch(styles[b])));
      }
    }
  }
}

}  // namespace
}  // namespace orbelin::toolkit
