#include "platform/globe/widget.hpp"

#include <algorithm>  // std::max, std::min
#include <array>      // std::array
#include <bit>        // std::bit_cast
#include <cmath>      // std::ceil, std::floor, std::isfinite
#include <cstdint>    // std::uint8_t
#include <vector>     // std::vector

#include "platform/tui/symbol.hpp"

namespace orbelin::globe {
namespace {

// Braille dot bits by column (0, 1) and row (0 to 3) within a cell: dots 1-3 and 7 on
// the left, 4-6 and 8 on the right.
constexpr std::uint8_t dot_bits[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};
constexpr std::uint8_t stipple_bits = 0x08 | 0x40;  // dots 4 and 7

// Land and coastline dots of the visible cells, addressed in dots from the top-left
// corner of the drawn rectangle; dots outside [x0, x1) x [y0, y1) are dropped.
class DotCanvas {
 public:
  // Draws into `dots` (cleared to the visible cells' size).
  DotCanvas(int x0, int y0, int width_cells, int height_cells, RasterDots& dots)
      : x0_(x0),
        y0_(y0),
        x1_(x0 + 2 * width_cells),
        y1_(y0 + 4 * height_cells),
        width_cells_(width_cells) {
    const std::size_t cells =
        static_cast<std::size_t>(width_cells) * static_cast<std::size_t>(height_cells);
    dots.land.assign(cells, 0);
    dots.coast.assign(cells, 0);
    land_ = dots.land.data();
    coast_ = dots.coast.data();
  }

  // Sets the land dots whose centres lie inside the triangle (edges included); the
  // corners must be in the winding of a front-facing triangle (negative area).
  void fill_triangle(const DotPoint& a, const DotPoint& b, const DotPoint& c) {
    const float lo_x = std::max(std::min({a.px, b.px, c.px}) - 0.5F, static_cast<float>(x0_));
    const float hi_x = std::min(std::max({a.px, b.px, c.px}) - 0.5F, static_cast<float>(x1_ - 1));
    const float lo_y = std::max(std::min({a.py, b.py, c.py}) - 0.5F, static_cast<float>(y0_));
    const float hi_y = std::min(std::max({a.py, b.py, c.py}) - 0.5F, static_cast<float>(y1_ - 1));
    // Also false for NaN; otherwise both bounds lie inside the canvas.
    if (!(lo_x <= hi_x && lo_y <= hi_y)) return;
    const int i0 = static_cast<int>(std::ceil(lo_x));
    const int i1 = static_cast<int>(std::floor(hi_x));
    const int j0 = static_cast<int>(std::ceil(lo_y));
    const int j1 = static_cast<int>(std::floor(hi_y));
    const auto edge = [](const DotPoint& p, const DotPoint& q, float x, float y) {
      return (q.px - p.px) * (y - p.py) - (q.py - p.py) * (x - p.px);
    };
    for (int j = j0; j <= j1; ++j) {
      const float y = static_cast<float>(j) + 0.5F;
      for (int i = i0; i <= i1; ++i) {
        const float x = static_cast<float>(i) + 0.5F;
        if (edge(a, b, x, y) <= 0.0F && edge(b, c, x, y) <= 0.0F && edge(c, a, x, y) <= 0.0F) {
          set(land_, i, j);
        }
      }
    }
  }

  // Sets the coastline dots along the segment, clipped to the canvas.
  void draw_line(const DotPoint& a, const DotPoint& b) {
    float ax = a.px, ay = a.py, bx = b.px, by = b.py;
    if (!clip(ax, ay, bx, by)) return;
    const float dx = bx - ax;
    const float dy = by - ay;
    // Clipped, so at most the canvas's extent: one sample per dot crossed.
    const int steps = static_cast<int>(std::ceil(std::max(std::abs(dx), std::abs(dy))));
    const float step_x = steps == 0 ? 0.0F : dx / static_cast<float>(steps);
    const float step_y = steps == 0 ? 0.0F : dy / static_cast<float>(steps);
    float x = ax;
    float y = ay;
    for (int k = 0; k <= steps; ++k, x += step_x, y += step_y) {
      const int i = static_cast<int>(std::floor(x));
      const int j = static_cast<int>(std::floor(y));
      if (i >= x0_ && i < x1_ && j >= y0_ && j < y1_) set(coast_, i, j);
    }
  }

 private:
  void set(std::uint8_t* cells, int i, int j) {
    const auto column = static_cast<std::size_t>((i - x0_) / 2);
    const auto row = static_cast<std::size_t>((j - y0_) / 4);
    cells[row * static_cast<std::size_t>(width_cells_) + column] |=
        dot_bits[(i - x0_) % 2][(j - y0_) % 4];
  }

  // Liang-Barsky: cuts the segment to the canvas box; false when nothing is left.
  bool clip(float& ax, float& ay, float& bx, float& by) const {
    if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by)) {
      return false;
    }
    const float dx = bx - ax;
    const float dy = by - ay;
    float t0 = 0.0F;
    float t1 = 1.0F;
    const float p[4] = {-dx, dx, -dy, dy};
    const float q[4] = {ax - static_cast<float>(x0_), static_cast<float>(x1_) - ax,
                        ay - static_cast<float>(y0_), static_cast<float>(y1_) - ay};
    for (int k = 0; k < 4; ++k) {
      if (p[k] == 0.0F) {
        if (q[k] < 0.0F) return false;
        continue;
      }
      const float t = q[k] / p[k];
      if (p[k] < 0.0F) {
        t0 = std::max(t0, t);
      } else {
        t1 = std::min(t1, t);
      }
      if (t0 > t1) return false;
    }
    bx = ax + dx * t1;
    by = ay + dy * t1;
    ax += dx * t0;
    ay += dy * t0;
    return true;
  }

  int x0_, y0_, x1_, y1_;
  int width_cells_;
  std::uint8_t* land_;  // the dots' cells, sized above
  std::uint8_t* coast_;
};

// The braille symbol of each dot pattern: U+2800 + bits in UTF-8. Taken whole from the table,
// as a symbol put together byte by byte would be read back before its stores complete.
constexpr std::array<toolkit::Symbol, 256> braille_symbols = [] {
  std::array<toolkit::Symbol, 256> symbols{};
  for (std::size_t bits = 0; bits < symbols.size(); ++bits) {
    symbols[bits].text.bytes = {static_cast<char>(0xE2), static_cast<char>(0xA0 | (bits >> 6)),
                                static_cast<char>(0x80 | (bits & 0x3F))};
    symbols[bits].text.length = 3;
  }
  return symbols;
}();

// Rasterises `model` seen with `pose` into the cells of `visible`, the part of `area` that
// is inside the buffer; leaves `dots` empty when the pose cannot be projected.
void rasterise(const Model& model, const Pose& pose, toolkit::Rect area, toolkit::Rect visible,
               RasterDots& dots) {
  dots.land.clear();
  dots.coast.clear();
  const auto projection =
      Projection::create(pose, static_cast<std::uint16_t>(area.right() - area.x),
                         static_cast<std::uint16_t>(area.bottom() - area.y));
  if (!projection) return;

  DotCanvas canvas(2 * (visible.x - area.x), 4 * (visible.y - area.y), visible.width,
                   visible.height, dots);
  std::vector<DotPoint> points;
  points.reserve(model.vertices.size());
  for (const Vec3& vertex : model.vertices) points.push_back(projection->project(vertex));

  for (const auto& [ia, ib, ic] : model.triangles) {
    const DotPoint& a = points[ia];
    const DotPoint& b = points[ib];
    const DotPoint& c = points[ic];
    // Dot rows grow downwards, so a triangle that faces the viewer has a negative area.
    const float twice_area = (b.px - a.px) * (c.py - a.py) - (c.px - a.px) * (b.py - a.py);
    if (twice_area < 0.0F) canvas.fill_triangle(a, b, c);
  }

  std::uint32_t begin = 0;
  for (const std::uint32_t end : model.contour_ends) {
    for (std::uint32_t k = begin + 1; k < end; ++k) {
      const DotPoint& a = points[model.contour_indices[k - 1]];
      const DotPoint& b = points[model.contour_indices[k]];
      if (a.depth >= 0.0F && b.depth >= 0.0F) canvas.draw_line(a, b);
    }
    begin = end;
  }
}

// Writes the cells of `visible` that got dots.
void paint(const RasterDots& dots, toolkit::Rect visible, toolkit::Buffer& buffer) {
  if (dots.land.empty()) return;
  const toolkit::CellPaint coast_paint(toolkit::fg(coast_color));
  const toolkit::CellPaint land_paint(toolkit::fg(land_color));
  std::size_t index = 0;
  for (std::uint16_t row = 0; row < visible.height; ++row) {
    for (std::uint16_t column = 0; column < visible.width; ++column, ++index) {
      std::uint8_t bits = dots.coast[index];
      const toolkit::CellPaint* cell_paint = &coast_paint;
      if (bits == 0) {
        bits = dots.land[index] & stipple_bits;
        cell_paint = &land_paint;
      }
      if (bits == 0) continue;
      buffer.set_symbol(static_cast<std::uint16_t>(visible.x + column),
                        static_cast<std::uint16_t>(visible.y + row), braille_symbols[bits],
                        *cell_paint);
    }
  }
}

}  // namespace

void draw(const Model& model, const Pose& pose, toolkit::Rect area, toolkit::Buffer& buffer) {
  const toolkit::Rect visible = area.intersection(buffer.area());
  if (area.is_empty() || visible.is_empty()) return;
  RasterDots dots;
  rasterise(model, pose, area, visible, dots);
  paint(dots, visible, buffer);
}

void GlobeRaster::draw(const Model& model, const Pose& pose, toolkit::Rect area,
                       toolkit::Buffer& buffer) {
  const toolkit::Rect visible = area.intersection(buffer.area());
  if (area.is_empty() || visible.is_empty()) return;
  const Key key{&model,
                model.vertices.data(),
                model.vertices.size(),
                model.triangles.data(),
                model.triangles.size(),
                model.contour_indices.data(),
                model.contour_indices.size(),
                model.contour_ends.data(),
                model.contour_ends.size(),
                std::bit_cast<std::array<std::uint32_t, 3>>(pose),
                area,
                visible};
  if (!key_ || !(*key_ == key)) {
    key_.reset();  // the dots are about to change
    rasterise(model, pose, area, visible, dots_);
    key_ = key;
    ++rasterisations_;
  }
  paint(dots_, visible, buffer);
}

void GlobeRaster::forget() noexcept { key_.reset(); }

}  // namespace orbelin::globe
