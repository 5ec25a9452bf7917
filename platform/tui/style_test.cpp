#include "platform/tui/style.hpp"

#include <gtest/gtest.h>

#include "platform/tui/cell.hpp"

namespace orbelin::toolkit {
namespace {

TEST(Style, NamedColoursArePaletteEntries) {
  static_assert(Color{}.is_default() && Color::default_color == Color{});
  static_assert(Color::black.index() == 0 && Color::grey.index() == 7);
  static_assert(Color::dark_grey.index() == 8 && Color::white.index() == 15);
  static_assert(Color::indexed(0) != Color{});
  EXPECT_EQ(Color::light_green, Color::indexed(10));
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
  cell.apply(reset_style);
  EXPECT_EQ(cell, Cell{});
}

}  // namespace
}  // namespace orbelin::toolkit
