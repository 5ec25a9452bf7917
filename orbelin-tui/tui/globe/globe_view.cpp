/*
 * Draws the status page's globe into a terminal buffer. The pose is computed once from the camera
 * at `now` and is used both for the raster and for placing the location marker, so the marker
 * stays on its point during a flight. The marker only recolours the background of one cell, after
 * the globe is drawn.
 */
#include "orbelin-tui/tui/globe/globe_view.hpp"

#include "orbelin-tui/tui/globe/globe_model.hpp"
#include "orbelin-tui/tui/globe/target.hpp"
#include "platform/globe/projection.hpp"
#include "platform/globe/widget.hpp"

namespace orbelin::tui::globe {

void draw_location_marker(toolkit::Buffer& buffer, toolkit::Rect area, const CameraPose& pose,
                          const std::optional<tunnel::TunnelState>& state) {
  const auto marker = location_marker(state);
  if (!marker) return;
  const auto cell =
      orbelin::globe::cell_showing(pose, area, marker->at.latitude_deg, marker->at.longitude_deg);
  if (!cell) return;
  // A null cell means the point lies outside the buffer, and then the marker is dropped.
  if (toolkit::Cell* target = buffer.cell(cell->x, cell->y)) target->bg = marker->background;
}

void draw_globe(toolkit::Buffer& buffer, toolkit::Rect area, const GlobeCamera& camera,
                Instant now, const std::optional<tunnel::TunnelState>& state) {
  if (area.is_empty()) return;
  const CameraPose pose = camera_at(camera, now);
  // Frames are drawn on one thread; its raster keeps a still globe's dots between frames.
  thread_local orbelin::globe::GlobeRaster raster;
  raster.draw(globe_model(), pose, area, buffer);
  draw_location_marker(buffer, area, pose, state);
}

}  // namespace orbelin::tui::globe
