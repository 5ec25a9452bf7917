// The status page's globe: the globe at the camera's pose and the location marker.
#pragma once

#include <optional>  // std::optional

#include "orbelin-tui/tui/globe/camera.hpp"
#include "orbelin-tui/tui/globe/globe_model.hpp"
#include "platform/globe/model.hpp"
#include "platform/tui/buffer.hpp"
#include "platform/tui/rect.hpp"
#include "tunnel-types/tunnel_state.hpp"

namespace orbelin::tui::globe {

// Sets the background of the cell of `area` that shows the marker's point for `pose`
// (symbol and foreground stay); nothing for no marker, a point on the far side or
// outside the area, or a cell outside the buffer.
void draw_location_marker(toolkit::Buffer& buffer, toolkit::Rect area, const CameraPose& pose,
                          const std::optional<tunnel::TunnelState>& state);

// Draws the globe for the camera at `now` into `area`, then the location marker of
// `state`; nothing at all when the area is empty.
void draw_globe(toolkit::Buffer& buffer, toolkit::Rect area, const GlobeCamera& camera,
                Instant now, const std::optional<tunnel::TunnelState>& state);

}  // namespace orbelin::tui::globe
