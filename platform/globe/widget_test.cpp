#include "platform/globe/widget.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/tui/snapshot.hpp"

namespace orbelin::globe {
namespace {

using toolkit::Buffer;
using toolkit::Color;
using toolkit::Rect;

// 10 x 5 cells (20 x 20 dots) looking at latitude 0, longitude 0 from zoom 4: the view
// spans [-0.2625, 0.2625] both ways.
constexpr Rect area{0, 0, 10, 5};
constexpr Pose close_pose{0, 0, 4};
constexpr float close_extent = 1.05F / 4;

// The near-side point of the sphere that close_pose shows at dot position (px, py).
Vec3 at_dot(float px, float py) {
  const float sx = px / 20 * 2 * close_extent - close_extent;
  const float sy = close_extent - py / 20 * 2 * close_extent;
  return {std::sqrt(1 - sx * sx - sy * sy), sx, sy};
}

// A triangle round the centre whose corners lie far outside the view of close_pose, in
// front-facing order (top, lower left, lower right).
Model covering_triangle() {
  Model model;
  model.vertices = {point_at(71.8F, 0), point_at(-28.36F, -69.2F), point_at(-28.36F, 69.2F)};
  model.triangles = {{0, 1, 2}};
  return model;
}

void add_contour(Model& model, std::vector<Vec3> points) {
  for (const Vec3& p : points) {
    model.contour_indices.push_back(static_cast<std::uint32_t>(model.vertices.size()));
    model.vertices.push_back(p);
  }
  model.contour_ends.push_back(static_cast<std::uint32_t>(model.contour_indices.size()));
}

void set_fg(Buffer& buffer, Rect cells, Color color) {
  buffer.set_style(cells, toolkit::fg(color));
}

TEST(GlobeWidget, LandShowsStippleAndCoastlinesShowTheirDots) {
  Model model = covering_triangle();
  // Along the equator from 5 W to 5 E, then on to the far side (that piece is hidden).
  add_contour(model, {point_at(0, -5), point_at(0, 5), point_at(0, 170)});
  Buffer buffer(area);
  draw(model, close_pose, area, buffer);

  // 5 W and 5 E land on dots 6.7 and 13.3 of dot row 10 (row 2 inside cell row 2).
  Buffer expected = toolkit::buffer_from_rows({
      "⡈⡈⡈⡈⡈⡈⡈⡈⡈⡈",
      "⡈⡈⡈⡈⡈⡈⡈⡈⡈⡈",
      "⡈⡈⡈⠤⠤⠤⠤⡈⡈⡈",
      "⡈⡈⡈⡈⡈⡈⡈⡈⡈⡈",
      "⡈⡈⡈⡈⡈⡈⡈⡈⡈⡈",
  });
  set_fg(expected, area, land_color);
  set_fg(expected, {3, 2, 4, 1}, coast_color);
  EXPECT_TRUE(toolkit::buffers_equal(buffer, expected));
}

TEST(GlobeWidget, WholeGlobeCoastlineAcrossTheCentre) {
  Model model;
  add_contour(model, {point_at(0, -40), point_at(0, 40)});
  Buffer buffer(area);
  draw(model, {}, area, buffer);

  // At zoom 1, 40 W and 40 E fall on dots 3.9 and 16.1 of dot row 10.
  Buffer expected = toolkit::buffer_from_rows({
      "          ",
      "          ",
      " ⠠⠤⠤⠤⠤⠤⠤⠄ ",
      "          ",
      "          ",
  });
  set_fg(expected, {1, 2, 8, 1}, coast_color);
  EXPECT_TRUE(toolkit::buffers_equal(buffer, expected));
}

TEST(GlobeWidget, TrianglesFacingAwayAreSkipped) {
  Model model = covering_triangle();
  model.triangles = {{0, 2, 1}};
  Buffer buffer(area);
  draw(model, close_pose, area, buffer);
  EXPECT_TRUE(toolkit::buffers_equal(buffer, Buffer(area)));
}

TEST(GlobeWidget, LandAwayFromTheStippleDotsLeavesTheCellAlone) {
  Model model;
  // Covers dots 1 and 2 of cell (0, 0): land, but neither dot 4 nor dot 7.
  model.vertices = {at_dot(0.1F, 0.1F), at_dot(0.1F, 3.0F), at_dot(0.9F, 0.1F)};
  // Covers dot 4 of cell (1, 0).
  model.vertices.push_back(at_dot(3.1F, 0.1F));
  model.vertices.push_back(at_dot(3.1F, 1.2F));
  model.vertices.push_back(at_dot(4.2F, 0.1F));
  model.triangles = {{0, 1, 2}, {3, 4, 5}};

  Buffer buffer = toolkit::buffer_from_rows({"xxx", "xxx"});
  buffer.set_style(buffer.area(), toolkit::bg(Color::blue));
  draw(model, close_pose, area, buffer);

  Buffer expected = toolkit::buffer_from_rows({"x⠈x", "xxx"});
  expected.set_style(expected.area(), toolkit::bg(Color::blue));
  set_fg(expected, {1, 0, 1, 1}, land_color);
  EXPECT_TRUE(toolkit::buffers_equal(buffer, expected));
}

TEST(GlobeWidget, EmptyRectanglesDrawNothing) {
  const auto world = decode_model(embedded_world());
  ASSERT_TRUE(world.has_value());
  for (const Rect rect : {Rect{0, 0, 0, 5}, Rect{0, 0, 10, 0}, Rect{0, 0, 0, 0},
                          Rect{20, 20, 10, 5}, Rect{65535, 0, 10, 5}}) {
    SCOPED_TRACE(testing::Message()
                 << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height);
    Buffer buffer(area);
    draw(*world, {}, rect, buffer);
    EXPECT_TRUE(toolkit::buffers_equal(buffer, Buffer(area)));
  }
}

TEST(GlobeWidget, UnprojectablePosesDrawNothing) {
  const auto world = decode_model(embedded_world());
  ASSERT_TRUE(world.has_value());
  const float nan = std::nanf("");
  const float inf = INFINITY;
  for (const Pose pose : {Pose{nan, 0, 1}, Pose{0, inf, 1}, Pose{0, 0, inf}}) {
    Buffer buffer(area);
    draw(*world, pose, area, buffer);
    EXPECT_TRUE(toolkit::buffers_equal(buffer, Buffer(area)));
  }
}

TEST(GlobeWidget, ClippedRectangleMatchesTheSameCellsDrawnWhole) {
  const auto world = decode_model(embedded_world());
  ASSERT_TRUE(world.has_value());
  const Pose pose{-10 * 0.017453292F, 45 * 0.017453292F, 1.5F};
  const Rect globe{2, 1, 30, 12};
  Buffer whole(Rect{0, 0, 40, 16});
  draw(*world, pose, globe, whole);

  // A buffer that holds only the middle of the globe's rectangle.
  const Rect window{10, 4, 12, 5};
  Buffer part(window);
  draw(*world, pose, globe, part);
  Buffer expected(window);
  for (std::uint16_t y = window.y; y < window.bottom(); ++y) {
    for (std::uint16_t x = window.x; x < window.right(); ++x) expected.at(x, y) = whole.at(x, y);
  }
  EXPECT_TRUE(toolkit::buffers_equal(part, expected));
}

TEST(GlobeWidget, WorldSnapshot) {
  const auto world = decode_model(embedded_world());
  ASSERT_TRUE(world.has_value());
  // Europe and Africa from latitude 30, longitude 10.
  Buffer buffer(Rect{0, 0, 20, 8});
  draw(*world, {-10 * 0.017453292F, 30 * 0.017453292F, 1}, buffer.area(), buffer);
  EXPECT_EQ(toolkit::rows_text(buffer),
            "\"      ⣠⣶⣾⣟⢛⣷⡶⠤⢀     \"\n"
            "\"   ⢀⣀⣺⠿⠿⣷⢉⣽⣽⠛⡈⠈⠳⡀   \"\n"
            "\"  ⢠⠏⠉⠉  ⢾⠿⡛⢁⣤⣤⡀⡈⢐⡄  \"\n"
            "\"  ⣾    ⢠⠿⠿⣿⣿⣿⠈⣥⡤⣼⢳  \"\n"
            "\"  ⠘⡆  ⢸⠉⡈⡈⡈⡈⠈⢷⣴⠃⠘⠋  \"\n"
            "\"  ⠈⠙⣦ ⠈⠣⠤⢤⡈⡈⡈⢠⠞     \"\n"
            "\"   ⠈⠟    ⠈⡇⡈⢀⣼⡞     \"\n"
            "\"          ⠘⠒⠋       \"\n");
  // A coastline cell (north-west Africa), a stipple cell (the Sahara), an empty one.
  EXPECT_EQ(buffer.at(6, 4).fg, coast_color);
  EXPECT_EQ(buffer.at(9, 4).fg, land_color);
  EXPECT_EQ(buffer.at(0, 0), toolkit::Cell{});
}

// A still globe is rasterised once and painted again from the kept dots; any change of the
// pose, the rectangle, the part of it inside the buffer or the model draws the new globe.
TEST(GlobeRaster, KeepsTheDotsOnlyWhileNothingChanged) {
  const auto world = decode_model(embedded_world());
  ASSERT_TRUE(world.has_value());
  Model other = covering_triangle();
  add_contour(other, {point_at(0, -5), point_at(0, 5)});
  Model moved_world = *world;  // the same geometry in other arrays

  struct Step {
    const char* name;
    const Model* model;
    Pose pose;
    Rect globe;
    Rect buffer_area;
    bool rasterises;
  };
  const Pose europe{-10 * 0.017453292F, 30 * 0.017453292F, 1};
  const Rect globe{1, 1, 20, 8};
  const Rect screen{0, 0, 24, 10};
  const std::vector<Step> steps = {
      {"first draw", &*world, europe, globe, screen, true},
      {"still", &*world, europe, globe, screen, false},
      {"still again", &*world, europe, globe, screen, false},
      {"turned", &*world, {europe.x + 0.05F, europe.y, 1}, globe, screen, true},
      {"tilted", &*world, {europe.x + 0.05F, europe.y + 0.1F, 1}, globe, screen, true},
      {"zoomed", &*world, {europe.x + 0.05F, europe.y + 0.1F, 1.5F}, globe, screen, true},
      {"still after zooming",
       &*world,
       {europe.x + 0.05F, europe.y + 0.1F, 1.5F},
       globe,
       screen,
       false},
      {"taller", &*world, europe, Rect{1, 1, 20, 9}, screen, true},
      {"moved", &*world, europe, Rect{2, 1, 20, 9}, screen, true},
      {"clipped by a smaller buffer", &*world, europe, Rect{2, 1, 20, 9}, Rect{0, 0, 12, 10}, true},
      {"another model", &other, europe, Rect{2, 1, 20, 9}, Rect{0, 0, 12, 10}, true},
      {"the world again", &*world, europe, Rect{2, 1, 20, 9}, Rect{0, 0, 12, 10}, true},
      {"its copy", &moved_world, europe, Rect{2, 1, 20, 9}, Rect{0, 0, 12, 10}, true},
  };
  GlobeRaster raster;
  std::uint64_t expected_rasterisations = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    Buffer kept(step.buffer_area);
    raster.draw(*step.model, step.pose, step.globe, kept);
    Buffer fresh(step.buffer_area);
    draw(*step.model, step.pose, step.globe, fresh);
    EXPECT_TRUE(toolkit::buffers_equal(kept, fresh));
    if (step.rasterises) ++expected_rasterisations;
    EXPECT_EQ(raster.rasterisations(), expected_rasterisations);
  }

  // A model changed in place is drawn anew after forget().
  const Step& last = steps.back();
  for (Vec3& v : moved_world.vertices) v = Vec3{v.x, -v.y, v.z};  // the world mirrored
  raster.forget();
  Buffer kept(last.buffer_area);
  raster.draw(moved_world, last.pose, last.globe, kept);
  Buffer fresh(last.buffer_area);
  draw(moved_world, last.pose, last.globe, fresh);
  EXPECT_TRUE(toolkit::buffers_equal(kept, fresh));
  EXPECT_EQ(raster.rasterisations(), expected_rasterisations + 1);
}

}  // namespace
}  // namespace orbelin::globe
