// A block: a plain border on all four sides with an optional title on the top border.
#pragma once

#include "platform/tui/buffer.hpp"
#include "platform/tui/rect.hpp"
#include "platform/tui/style.hpp"
#include "platform/tui/text.hpp"

namespace orbelin::toolkit {

struct Block {
  // Drawn on the top border from the second column, cut before the top-right corner. It
  // takes the border's style with its own laid over it.
  Line title{};
  Style border_style{};  // laid over the border cells
  Style style{};         // laid over the whole area before the border

  // The area less its border: one cell on each side (empty when nothing is left).
  [[nodiscard]] static constexpr Rect inner(Rect area) noexcept { return area.shrink(1, 1); }

  // Draws the border (┌ ┐ └ ┘ │ ─) along the edges of `area` and the title; cells of
  // `area` outside the buffer are left out. The inside is not touched beyond `style`.
  void render(Rect area, Buffer& buffer) const;
};

// Makes every cell of an area blank (space, default colours, no attributes), e.g. under a
// popup before it is drawn.
struct Clear {
  void render(Rect area, Buffer& buffer) const { buffer.clear(area); }
};

}  // namespace orbelin::toolkit
