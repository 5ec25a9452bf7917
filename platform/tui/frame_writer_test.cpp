/*
 * Checks write_frame_diff byte for byte: each test builds two buffers, runs them through diff and
 * compares the exact escape output for changed cells, cursor jumps, attributes, colours, wide
 * symbols and mismatched areas.
 */
#include "platform/tui/frame_writer.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/tui/snapshot.hpp"

namespace orbelin::toolkit {
namespace {

// Also checks that the frame end shows only at the end, where a reader of the output looks
// for it to tell a whole frame.
std::string diff(const Buffer& previous, const Buffer& current) {
  std::string out;
  write_frame_diff(previous, current, out);
  // find returns the first match, so matching the tail means the frame end appears once, and last;
  // an empty output passes when nothing differs.
  EXPECT_TRUE(out.empty() || out.find(kFrameEnd) == out.size() - kFrameEnd.size()) << out;
  return out;
}

TEST(FrameWriter, WritesOnlyChangedCellsWithTheirColours) {
  const Buffer blank(Rect{0, 0, 4, 2});
  Buffer b = blank;
  b.set_string(0, 0, "ab");
  b.set_string(3, 1, "c", fg(Color::red));
  // "c" at x 3, y 1 is sent as 2;4 and, being red, is preceded by 38;5;1.
  EXPECT_EQ(diff(blank, b), "\x1b[1;1Hab\x1b[2;4H\x1b[38;5;1mc\x1b[0m");
  // Unchanged buffers return 0 and leave what `out` already held in place.
  std::string out = "kept";
  EXPECT_EQ(write_frame_diff(b, b, out), 0u);
  EXPECT_EQ(out, "kept");
}

TEST(FrameWriter, MovesTheCursorOnlyOverGaps) {
  const Buffer before = buffer_from_rows({"abcdef", "ghijkl"});
  const Buffer after = buffer_from_rows({"aXcYZf", "Whijkl"});
  // After X the cursor sits on the unchanged c, so Y at column 4 needs its own move; Z follows Y
  // directly.
  EXPECT_EQ(diff(before, after), "\x1b[1;2HX\x1b[1;4HYZ\x1b[2;1HW\x1b[0m");
  // The next row's first cell is never reached by writing past the end of a row.
  EXPECT_EQ(diff(buffer_from_rows({"ab", "cd"}), buffer_from_rows({"aB", "Cd"})),
            "\x1b[1;2HB\x1b[2;1HC\x1b[0m");
}

TEST(FrameWriter, AttributesSwitchWithBoldAndDimAsAPair) {
  Buffer b(Rect{0, 0, 6, 1});
  b.set_string(0, 0, "A", add_modifier(Modifier::bold | Modifier::dim));
  b.set_string(1, 0, "B", add_modifier(Modifier::bold));
  b.set_string(2, 0, "C", add_modifier(Modifier::dim | Modifier::underlined));
  b.set_string(3, 0, "D");
  b.set_string(4, 0, "E", add_modifier(Modifier::slow_blink | Modifier::reversed));
  b.set_string(5, 0, "F", add_modifier(Modifier::rapid_blink | Modifier::crossed_out));
  // B drops dim, so 22 clears both and bold returns as 1; C drops bold, so 22 then 2; F removes 25
  // and 27 before adding 6 and 9.
  EXPECT_EQ(diff(Buffer(b.area()), b),
            "\x1b[1;1H"
            "\x1b[1m\x1b[2mA"
            "\x1b[22m\x1b[1mB"
            "\x1b[22m\x1b[2m\x1b[4mC"
            "\x1b[22m\x1b[24mD"
            "\x1b[5m\x1b[7mE"
            "\x1b[25m\x1b[27m\x1b[6m\x1b[9mF"
            "\x1b[0m");
  Buffer c(Rect{0, 0, 3, 1});
  c.set_string(0, 0, "a", add_modifier(Modifier::italic | Modifier::hidden));
  c.set_string(1, 0, "b");
  EXPECT_EQ(diff(Buffer(c.area()), c), "\x1b[1;1H\x1b[3m\x1b[8ma\x1b[23m\x1b[28mb\x1b[0m");
}

TEST(FrameWriter, ColoursInThe256ColourForms) {
  Buffer b(Rect{0, 0, 4, 1});
  b.set_string(
      0, 0, "xy",
      fg(Color::yellow).with_bg(Color::indexed(237)).with_underline_color(Color::indexed(74)));
  b.set_string(
      1, 0, "y",
      fg(Color{}).with_bg(Color{}).with_underline_color(Color{}).with_added(Modifier::italic));
  b.set_string(2, 0, "z", bg(Color::indexed(202)));
  // The overwritten y shows attributes switching before colours (3, then 39, 49, 59); z removes
  // italic and sets only the background; the blank fourth cell is not written.
  EXPECT_EQ(diff(Buffer(b.area()), b),
            "\x1b[1;1H\x1b[38;5;3m\x1b[48;5;237m\x1b[58;5;74mx"
            "\x1b[3m\x1b[39m\x1b[49m\x1b[59my"
            "\x1b[23m\x1b[48;5;202mz"
            "\x1b[0m");
}

TEST(FrameWriter, WideSymbolsAreWrittenOnce) {
  const Buffer blank(Rect{0, 0, 5, 1});
  Buffer wide = blank;
  wide.set_string(0, 0, "日x");
  EXPECT_EQ(diff(blank, wide), "\x1b[1;1H日x\x1b[0m");
  // The column a wide symbol covered is written again when narrower text replaces it.
  EXPECT_EQ(diff(wide, buffer_from_rows({"abx  "})), "\x1b[1;1Hab\x1b[0m");
  // 日 replaces both a and b with one write; the unchanged x needs none.
  EXPECT_EQ(diff(buffer_from_rows({"abx  "}), wide), "\x1b[1;1H日\x1b[0m");
  // A wide symbol moving one column right.
  EXPECT_EQ(diff(buffer_from_rows({"日   "}), buffer_from_rows({" 日  "})), "\x1b[1;1H 日\x1b[0m");
}

TEST(FrameWriter, DifferentAreasRepaintEveryCellAtTheAreaPosition) {
  Buffer b(Rect{2, 3, 3, 1});
  b.set_string(2, 3, "a");
  // All three cells are written, blanks included, from x 2, y 3, sent as 4;3.
  EXPECT_EQ(diff(Buffer(Rect{0, 0, 2, 1}), b), "\x1b[4;3Ha  \x1b[0m");
}

}  // namespace
}  // namespace orbelin::toolkit
