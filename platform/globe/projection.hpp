// The globe's orthographic projection: from points on the unit sphere to the braille dots
// of a rectangle of cells (2 dots wide and 4 high per cell) for a camera pose.
#pragma once

#include <cstdint>   // std::uint16_t
#include <optional>  // std::optional

#include "platform/globe/model.hpp"
#include "platform/tui/rect.hpp"

namespace orbelin::globe {

// Where the camera looks: x = minus the longitude and y = the latitude, in radians, of the
// point shown in the centre; zoom 1.0 shows the whole globe, larger values come closer.
struct Pose {
  float x = 0.0F;
  float y = 0.0F;
  float zoom = 1.0F;

  friend constexpr bool operator==(const Pose&, const Pose&) = default;
};

// A projected point: dot column and row from the rectangle's top-left corner (dot (i, j)
// covers [i, i + 1) x [j, j + 1)), and its depth towards the viewer (below 0 on the far
// side of the globe).
struct DotPoint {
  float px = 0.0F;
  float py = 0.0F;
  float depth = 0.0F;
};

// A pose laid over a rectangle of width x height cells. The view spans 1.05 / zoom (zooms
// below 0.001, and NaN, count as 0.001) from the centre to the nearer pair of edges; the
// other axis keeps the dots square (a cell is taken to be twice as high as wide).
class Projection {
 public:
  // None when the pose's angles are not finite, the rectangle is empty, or the zoom is
  // so large that the view spans nothing.
  [[nodiscard]] static std::optional<Projection> create(const Pose& pose, std::uint16_t width_cells,
                                                        std::uint16_t height_cells) noexcept;

  [[nodiscard]] DotPoint project(const Vec3& point) const noexcept;

  // The rectangle's size in dots: 2 x width and 4 x height.
  [[nodiscard]] float dot_width() const noexcept { return dot_width_; }
  [[nodiscard]] float dot_height() const noexcept { return dot_height_; }

 private:
  Projection() = default;

  float sin_x_ = 0.0F, cos_x_ = 1.0F, sin_y_ = 0.0F, cos_y_ = 1.0F;
  float x_min_ = 0.0F, x_max_ = 0.0F, y_min_ = 0.0F, y_max_ = 0.0F;
  float dot_width_ = 0.0F, dot_height_ = 0.0F;
};

// Degrees to radians in 32-bit floats.
inline constexpr float radians_per_degree = 0.017453292F;

// The unit vector of a latitude and longitude in degrees (converted with
// radians_per_degree).
[[nodiscard]] Vec3 point_at(float latitude_deg, float longitude_deg) noexcept;

struct CellPosition {
  std::uint16_t x = 0;
  std::uint16_t y = 0;

  friend constexpr bool operator==(const CellPosition&, const CellPosition&) = default;
};

// The cell of `area` that shows the point at the latitude and longitude (degrees) for the
// pose: none when the point lies on the far side or outside the rectangle, or when any
// input is not finite.
[[nodiscard]] std::optional<CellPosition> cell_showing(const Pose& pose, toolkit::Rect area,
                                                       float latitude_deg,
                                                       float longitude_deg) noexcept;

}  // namespace orbelin::globe
