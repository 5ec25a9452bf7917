/*
 * Checks Rect's saturating edges, emptiness, containment, intersection and shrink. Each
 * intersection is checked in both orders, so the result must not depend on which rectangle calls
 * it.
 */
#include "platform/tui/rect.hpp"

#include <gtest/gtest.h>

namespace orbelin::toolkit {
namespace {

TEST(Rect, EdgesSaturate) {
  // right() is 65530 + 10 saturated to 65535 and bottom() is 65534 + 10 saturated to 65535. So the
  // area is 5 columns by 1 row, and column 65535 lies outside.
  constexpr Rect r{65530, 65534, 10, 10};
  static_assert(r.right() == 65535 && r.bottom() == 65535);
  EXPECT_EQ(r.area(), 5u * 1u);
  EXPECT_TRUE(r.contains(65534, 65534));
  EXPECT_FALSE(r.contains(65535, 65534));
  EXPECT_TRUE((Rect{3, 3, 0, 5}).is_empty());
  EXPECT_TRUE((Rect{65535, 0, 5, 5}).is_empty());
}

TEST(Rect, IntersectionAndShrink) {
  struct Case {
    const char* name;
    Rect a, b, expected;
  };
  const Case cases[] = {
      {"overlap", {0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
      {"inside", {0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
      {"disjoint", {0, 0, 4, 4}, {6, 6, 2, 2}, {6, 6, 0, 0}},
      {"touching", {0, 0, 4, 4}, {4, 0, 2, 2}, {4, 0, 0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.a.intersection(c.b), c.expected);
    EXPECT_EQ(c.b.intersection(c.a), c.expected);
  }
  EXPECT_EQ((Rect{2, 2, 10, 6}).shrink(1, 1), (Rect{3, 3, 8, 4}));
  EXPECT_EQ((Rect{2, 2, 1, 1}).shrink(1, 1), (Rect{3, 3, 0, 0}));
  EXPECT_EQ((Rect{65535, 0, 0, 3}).shrink(1, 0), (Rect{65535, 0, 0, 3}));
}

}  // namespace
}  // namespace orbelin::toolkit
