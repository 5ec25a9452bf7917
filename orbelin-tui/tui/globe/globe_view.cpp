#include "orbelin-tui/tui/globe/globe_view.hpp"

#include <string>   // std::string
#include <utility>  // std::move

#include "logging/logging.hpp"
#include "orbelin-tui/tui/globe/target.hpp"
#include "platform/globe/projection.hpp"
#include "platform/globe/widget.hpp"

namespace orbelin::tui::globe {
namespace {

orbelin::globe::Model load_model() {
  auto model = orbelin::globe::decode_model(orbelin::globe::embedded_world());
  if (model) return std::move(*model);
  logging::error("orbelin_tui::tui",
                 "Globe geometry could not be decoded: " +
                     std::string(orbelin::globe::describe(model.error())));
  return {};
}

}  // namespace

const orbelin::globe::Model& globe_model() {
  // A function-local static: initialised once, safely against concurrent first use.
  static const orbelin::globe::Model model = load_model();
  return model;
}

void draw_location_marker(toolkit::Buffer& buffer, toolkit::Rect area, const CameraPose& pose,
                          const std::optional<tunnel::TunnelState>& state) {
  const auto marker = location_marker(state);
  if (!marker) return;
  const auto cell =
      orbelin::globe::cell_showing(pose, area, marker->at.latitude_deg, marker->at.longitude_deg);
  if (!cell) return;
  if (toolkit::Cell* target = buffer.cell(cell->x, cell->y)) target->bg = marker->background;
}

void draw_globe(toolkit::Buffer& buffer, toolkit::Rect area, const GlobeCamera& camera,
                Instant now, const std::optional<tunnel::TunnelState>& state) {
  if (area.is_empty()) return;
  const CameraPose pose = camera_at(camera, now);
  orbelin::globe::draw(globe_model(), pose, area, buffer);
  draw_location_marker(buffer, area, pose, state);
}

}  // namespace orbelin::tui::globe
