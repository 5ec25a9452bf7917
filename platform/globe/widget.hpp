// The globe widget: land and coastlines drawn as braille dots into cells.
#pragma once

#include <array>     // std::array
#include <cstddef>   // std::size_t
#include <cstdint>   // std::uint8_t, std::uint32_t, std::uint64_t
#include <optional>  // std::optional
#include <vector>    // std::vector

#include "platform/globe/model.hpp"
#include "platform/globe/projection.hpp"
#include "platform/tui/buffer.hpp"
#include "platform/tui/rect.hpp"
#include "platform/tui/style.hpp"

namespace orbelin::globe {

// Foreground of cells with coastline dots, and of the land stipple.
inline constexpr toolkit::Color coast_color = toolkit::Color::indexed(74);
inline constexpr toolkit::Color land_color = toolkit::Color::indexed(28);

// Draws `model` seen with `pose` into `area` of `buffer` (parts outside the buffer are
// clipped). Triangles facing away are skipped. A cell with coastline dots shows them as
// a braille character in coast_color; a cell with only land dots shows, in land_color,
// those of them at braille dots 4 and 7 (top right, bottom left), and stays as it was when
// neither is land; a cell with no dots stays as it was. No background is changed. Draws
// nothing for an empty area or a pose that cannot be projected.
void draw(const Model& model, const Pose& pose, toolkit::Rect area, toolkit::Buffer& buffer);

// The land and coastline dots of a drawn globe, one byte of braille dot bits per cell.
struct RasterDots {
  std::vector<std::uint8_t> land;
  std::vector<std::uint8_t> coast;
};

// Draws as draw() does, and keeps the globe's dots: while the model, the pose and the
// rectangle (with the part of it inside the buffer) stay the same, the next draw paints the
// kept dots again instead of projecting and filling the whole world, so a still globe costs
// next to nothing. A model is known by its address and its arrays: one changed in place
// (its arrays neither moved nor resized) must be followed by forget().
class GlobeRaster {
 public:
  void draw(const Model& model, const Pose& pose, toolkit::Rect area, toolkit::Buffer& buffer);
  // Drops the kept dots; the next draw rasterises again.
  void forget() noexcept;
  // How many times this raster projected and filled the world.
  [[nodiscard]] std::uint64_t rasterisations() const noexcept { return rasterisations_; }

 private:
  struct Key {
    const Model* model;
    const Vec3* vertices;
    std::size_t vertex_count;
    const std::array<std::uint32_t, 3>* triangles;
    std::size_t triangle_count;
    const std::uint32_t* contour_indices;
    std::size_t contour_index_count;
    const std::uint32_t* contour_ends;
    std::size_t contour_count;
    std::array<std::uint32_t, 3> pose_bits;  // bit for bit: NaN matches NaN, -0 is not 0
    toolkit::Rect area;
    toolkit::Rect visible;

    friend bool operator==(const Key&, const Key&) = default;
  };

  std::optional<Key> key_;
  RasterDots dots_;
  std::uint64_t rasterisations_ = 0;
};

}  // namespace orbelin::globe
