// The globe widget: land and coastlines drawn as braille dots into cells.
#pragma once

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

}  // namespace orbelin::globe
