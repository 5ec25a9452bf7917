#include "platform/globe/projection.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <numbers>
#include <optional>

namespace orbelin::globe {
namespace {

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float deg = 0.017453292F;

// 9 x 5 cells at (3, 2): 18 x 20 dots, higher than wide, so at zoom 1 the view spans
// [-1.05, 1.05] across and [-1.05 / 0.9, 1.05 / 0.9] down. The centre (dot 9, 10) lies
// inside cell (7, 4), away from its edges, so rounding cannot move it.
constexpr toolkit::Rect area{3, 2, 9, 5};

TEST(GlobeProjection, CellShowingAPoint) {
  struct Case {
    const char* name;
    Pose pose;
    float latitude;
    float longitude;
    toolkit::Rect area;
    std::optional<CellPosition> cell;
  };
  const Case cases[] = {
      {"centre", {}, 0, 0, area, CellPosition{7, 4}},
      {"far side", {}, 0, 180, area, std::nullopt},
      {"60 east", {}, 0, 60, area, CellPosition{11, 4}},
      {"60 west", {}, 0, -60, area, CellPosition{3, 4}},
      {"45 north", {}, 45, 0, area, CellPosition{7, 2}},
      {"45 south", {}, -45, 0, area, CellPosition{7, 6}},
      {"north pole seen from above", {0, 90 * deg, 1}, 90, 0, area, CellPosition{7, 4}},
      {"south pole seen from above the north", {0, 90 * deg, 1}, -90, 0, area, std::nullopt},
      {"camera over 90 east", {-90 * deg, 0, 1}, 0, 90, area, CellPosition{7, 4}},
      {"camera over 90 east, point at 30 east", {-90 * deg, 0, 1}, 0, 30, area,
       CellPosition{3, 4}},
      {"camera turned many times", {-90 * deg - 8 * std::numbers::pi_v<float>, 0, 1}, 0, 90,
       area, CellPosition{7, 4}},
      {"zoomed past the point", {0, 0, 2}, 0, 60, area, std::nullopt},
      {"zoomed, still inside", {0, 0, 2}, 0, 20, area, CellPosition{10, 4}},
      // Wider than high: x spans aspect * e; 40 x 5 cells give aspect 4.
      {"wide rectangle", {}, 0, 80, {0, 0, 40, 5}, CellPosition{24, 2}},
      // Higher than wide: y spans e / aspect; 4 x 5 cells give aspect 0.4.
      {"tall rectangle", {}, 80, 0, {0, 0, 4, 5}, CellPosition{2, 1}},
      {"zoom below the floor", {0, 0, 0}, 0, 60, area, CellPosition{7, 4}},
      {"NaN zoom counts as the floor", {0, 0, nan}, 0, 60, area, CellPosition{7, 4}},
      {"NaN latitude", {}, nan, 0, area, std::nullopt},
      {"infinite longitude", {}, 0, inf, area, std::nullopt},
      {"NaN pose", {nan, 0, 1}, 0, 0, area, std::nullopt},
      {"infinite pose", {0, -inf, 1}, 0, 0, area, std::nullopt},
      {"infinite zoom", {0, 0, inf}, 0, 0, area, std::nullopt},
      {"empty rectangle", {}, 0, 0, {3, 2, 0, 5}, std::nullopt},
      // The rectangle is cut to the 5 columns left before 65535.
      {"rectangle at the coordinate limit", {}, 0, 0, {65530, 0, 10, 5}, CellPosition{65532, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto cell = cell_showing(c.pose, c.area, c.latitude, c.longitude);
    EXPECT_EQ(cell, c.cell);
  }
}

TEST(GlobeProjection, DepthAndDotsOfPoints) {
  const auto projection = Projection::create({}, 10, 5);
  ASSERT_TRUE(projection.has_value());
  EXPECT_EQ(projection->dot_width(), 20.0F);
  EXPECT_EQ(projection->dot_height(), 20.0F);

  const DotPoint centre = projection->project({1, 0, 0});
  EXPECT_FLOAT_EQ(centre.px, 10.0F);
  EXPECT_FLOAT_EQ(centre.py, 10.0F);
  EXPECT_FLOAT_EQ(centre.depth, 1.0F);

  const DotPoint back = projection->project({-1, 0, 0});
  EXPECT_FLOAT_EQ(back.depth, -1.0F);

  const DotPoint north = projection->project({0, 0, 1});
  EXPECT_NEAR(north.depth, 0.0F, 1e-6F);
  EXPECT_NEAR(north.py, (1.05F - 1.0F) / 2.1F * 20.0F, 1e-4F);
}

}  // namespace
}  // namespace orbelin::globe
