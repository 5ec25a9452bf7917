#include "platform/globe/projection.hpp"

#include <cmath>  // std::cos, std::floor, std::isfinite, std::sin

namespace orbelin::globe {
namespace {

constexpr float min_zoom = 0.001F;
constexpr float view_radius = 1.05F;  // a little more than the globe, for a margin

}  // namespace

std::optional<Projection> Projection::create(const Pose& pose, std::uint16_t width_cells,
                                             std::uint16_t height_cells) noexcept {
  if (!std::isfinite(pose.x) || !std::isfinite(pose.y) || width_cells == 0 ||
      height_cells == 0) {
    return std::nullopt;
  }
  // Written so that NaN takes the lower bound too.
  const float zoom = pose.zoom >= min_zoom ? pose.zoom : min_zoom;
  const float e = view_radius / zoom;
  const float dot_width = 2.0F * static_cast<float>(width_cells);
  const float dot_height = 4.0F * static_cast<float>(height_cells);
  const float aspect = static_cast<float>(width_cells) / (2.0F * static_cast<float>(height_cells));
  const float x_extent = aspect >= 1.0F ? aspect * e : e;
  const float y_extent = aspect >= 1.0F ? e : e / aspect;
  if (!(x_extent > 0.0F && y_extent > 0.0F && std::isfinite(x_extent) &&
        std::isfinite(y_extent))) {
    return std::nullopt;
  }
  Projection p;
  p.sin_x_ = std::sin(pose.x);
  p.cos_x_ = std::cos(pose.x);
  p.sin_y_ = std::sin(pose.y);
  p.cos_y_ = std::cos(pose.y);
  p.x_min_ = -x_extent;
  p.x_max_ = x_extent;
  p.y_min_ = -y_extent;
  p.y_max_ = y_extent;
  p.dot_width_ = dot_width;
  p.dot_height_ = dot_height;
  return p;
}

DotPoint Projection::project(const Vec3& point) const noexcept {
  // Turn the globe by x about its axis, then tilt it by y towards the viewer, who looks
  // along -x' from far away: screen right is y', screen up is z'.
  const float u = point.x * cos_x_ - point.y * sin_x_;
  const float sx = point.x * sin_x_ + point.y * cos_x_;
  const float depth = u * cos_y_ + point.z * sin_y_;
  const float sy = point.z * cos_y_ - u * sin_y_;
  return {(sx - x_min_) / (x_max_ - x_min_) * dot_width_,
          (y_max_ - sy) / (y_max_ - y_min_) * dot_height_, depth};
}

Vec3 point_at(float latitude_deg, float longitude_deg) noexcept {
  const float phi = latitude_deg * radians_per_degree;
  const float lambda = longitude_deg * radians_per_degree;
  return {std::cos(phi) * std::cos(lambda), std::cos(phi) * std::sin(lambda), std::sin(phi)};
}

std::optional<CellPosition> cell_showing(const Pose& pose, toolkit::Rect area,
                                         float latitude_deg, float longitude_deg) noexcept {
  if (!std::isfinite(latitude_deg) || !std::isfinite(longitude_deg)) return std::nullopt;
  const auto width = static_cast<std::uint16_t>(area.right() - area.x);
  const auto height = static_cast<std::uint16_t>(area.bottom() - area.y);
  const auto projection = Projection::create(pose, width, height);
  if (!projection) return std::nullopt;
  const DotPoint dot = projection->project(point_at(latitude_deg, longitude_deg));
  // Negated comparisons, so that NaN hides the point as well.
  if (!(dot.depth >= 0.0F) || !(dot.px >= 0.0F && dot.px < projection->dot_width()) ||
      !(dot.py >= 0.0F && dot.py < projection->dot_height())) {
    return std::nullopt;
  }
  // In range and finite: the conversions below cannot overflow.
  const auto column = static_cast<std::uint32_t>(std::floor(dot.px)) / 2;
  const auto row = static_cast<std::uint32_t>(std::floor(dot.py)) / 4;
  const std::uint32_t x = area.x + column;
  const std::uint32_t y = area.y + row;
  if (x > 0xFFFF || y > 0xFFFF) return std::nullopt;
  return CellPosition{static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)};
}

}  // namespace orbelin::globe
