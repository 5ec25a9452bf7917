/*
 * Splits an area along one axis in three passes: each constraint's asked size, then cells taken
 * back when over-full or the leftover handed out, then rectangles placed end to end from the start
 * coordinate. Sizes are summed in 32 bits and narrowed to 16 only when placed.
 */
#include "platform/tui/layout.hpp"

#include <algorithm>

namespace orbelin::toolkit {

std::vector<Rect> split(Rect area, Direction direction, std::span<const Constraint> constraints) {
  const bool vertical = direction == Direction::vertical;
  const std::uint16_t start = vertical ? area.y : area.x;
  // Measured through right(), so an area running past the coordinate range counts only up to its
  // end: x 65530 with width 20 gives 5.
  const std::uint32_t extent = vertical ? static_cast<std::uint16_t>(area.bottom() - area.y)
                                        : static_cast<std::uint16_t>(area.right() - area.x);

  std::vector<std::uint32_t> sizes;
  sizes.reserve(constraints.size());
  std::uint32_t asked = 0;
  std::uint32_t mins = 0;
  for (const Constraint& c : constraints) {
    std::uint32_t size = c.value;
    if (c.kind == Constraint::Kind::percentage)
      size = extent * std::min<std::uint32_t>(c.value, 100) / 100;
    if (c.kind == Constraint::Kind::min) ++mins;
    sizes.push_back(size);
    asked += size;
  }

  if (asked > extent) {
    std::uint32_t excess = asked - extent;
    // in_order constraints never give way here; each pass runs from the last entry back and ends
    // once the excess is gone.
    for (const Constraint::Yield yield : {Constraint::Yield::spare, Constraint::Yield::list}) {
      for (std::size_t i = sizes.size(); i-- > 0 && excess > 0;) {
        if (constraints[i].yield != yield) continue;
        const std::uint32_t given = std::min(sizes[i], excess);
        sizes[i] -= given;
        excess -= given;
      }
    }
    // Whatever still overflows is cut from the end: extent 4 over 3, 3, 1 gives 3, 1, 0.
    std::uint32_t left = extent;
    for (std::uint32_t& size : sizes) {
      size = std::min(size, left);
      left -= size;
    }
  } else if (!sizes.empty()) {
    std::uint32_t spare = extent - asked;
    if (mins == 0) {
      sizes.back() += spare;
    } else {
      // Spare 7 over two mins: share 3, extra 1, so the first gets 4 more and the second 3.
      const std::uint32_t share = spare / mins;
      std::uint32_t extra = spare % mins;
      for (std::size_t i = 0; i < constraints.size(); ++i) {
        if (constraints[i].kind != Constraint::Kind::min) continue;
        sizes[i] += share + (extra > 0 ? 1 : 0);
        if (extra > 0) --extra;
      }
    }
  }

  const auto across_width = static_cast<std::uint16_t>(area.right() - area.x);
  const auto across_height = static_cast<std::uint16_t>(area.bottom() - area.y);
  std::vector<Rect> rects;
  rects.reserve(sizes.size());
  std::uint32_t offset = start;
  for (std::uint32_t size : sizes) {
    const auto pos = static_cast<std::uint16_t>(offset);
    const auto len = static_cast<std::uint16_t>(size);
    rects.push_back(vertical ? Rect{area.x, pos, across_width, len}
                             : Rect{pos, area.y, len, across_height});
    offset += size;
  }
  return rects;
}

std::vector<Rect> split(Rect area, Direction direction,
                        std::initializer_list<Constraint> constraints) {
  return split(area, direction,
               std::span<const Constraint>(constraints.begin(), constraints.size()));
}

}  // namespace orbelin::toolkit
