// Private to the widgets: one line of text drawn as a paragraph.
#pragma once

#include <string_view>

#include "platform/tui/buffer.hpp"
#include "platform/tui/paragraph.hpp"
#include "platform/tui/rect.hpp"
#include "platform/tui/style.hpp"

namespace orbelin::tui::detail {

// `text` on the first line of `area`, left-aligned, cut at its right edge, after `style`
// was laid over the whole area.
inline void draw_text(toolkit::Buffer& buffer, toolkit::Rect area, std::string_view text,
                      const toolkit::Style& style) {
  toolkit::Paragraph{.lines = {toolkit::Line(text)}, .style = style}.render(area, buffer);
}

}  // namespace orbelin::tui::detail
