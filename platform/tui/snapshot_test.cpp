/*
 * Tests building buffers from rows of text and the message buffers_equal gives when two buffers
 * differ.
 */
#include "platform/tui/snapshot.hpp"

#include <gtest/gtest.h>

namespace orbelin::toolkit {
namespace {

TEST(Snapshot, BuildsBuffersFromRows) {
  // "日本" is two wide symbols taking 4 columns, and the x makes 5, the widest row; "ab" and the
  // empty row are padded with blanks to that width.
  const Buffer b = buffer_from_rows({"ab", "日本x", ""});
  EXPECT_EQ(b.area(), (Rect{0, 0, 5, 3}));
  EXPECT_EQ(rows_text(b), "\"ab   \"\n\"日本x\"\n\"     \"\n");
}

TEST(Snapshot, MismatchShowsBothGridsAndStyleRuns) {
  Buffer actual = buffer_from_rows({"[OK]"});
  actual.set_style({1, 0, 2, 1},
                   fg(Color::yellow).with_added(Modifier::underlined | Modifier::bold));
  const Buffer expected = buffer_from_rows({"[OK]"});
  // Only cells 1 and 2 are styled. Yellow is palette entry 3, and bold prints before underlined
  // because names follow bit order.
  EXPECT_EQ(style_runs(actual), "y=0 x=1..2 fg=3 bg=default ul=default +bold+underlined\n");
  const ::testing::AssertionResult result = buffers_equal(actual, expected);
  ASSERT_FALSE(result);
  const std::string message = result.message();
  EXPECT_NE(message.find("actual:\narea x=0 y=0 4x1\n\"[OK]\"\nstyles:\ny=0 x=1..2 fg=3"),
            std::string::npos)
      << message;
  EXPECT_NE(message.find("expected:\narea x=0 y=0 4x1\n\"[OK]\"\nstyles:\n"), std::string::npos);
  EXPECT_TRUE(buffers_equal(expected, buffer_from_rows({"[OK]"})));
}

}  // namespace
}  // namespace orbelin::toolkit
