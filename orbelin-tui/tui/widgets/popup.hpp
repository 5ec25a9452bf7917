// Popup placement and the popup's frame: the dimmed backdrop and the bordered block that
// text-input modals and dialogs draw themselves in.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/tui/buffer.hpp"
#include "platform/tui/paragraph.hpp"
#include "platform/tui/rect.hpp"

namespace orbelin::tui {

// The middle of `area` split into rows of q%, p%, q% (q = (100 - p) / 2) and that row into
// columns of 20%, 60%, 20%: p sets the height only, the width is always 60%.
[[nodiscard]] toolkit::Rect centered_rect(std::uint16_t percent, toolkit::Rect area);

// A rectangle centred in `area` that fits `text` as `paragraph` draws it: as wide as the
// longest line (in characters) plus 2, clamped to [min(30, area width), min(60, area width)];
// as high as the paragraph's rows at that width less 2 (at least one) plus 4, at most the
// area's height.
[[nodiscard]] toolkit::Rect popup_rect_for_text(toolkit::Rect area, std::string_view text,
                                                const toolkit::Paragraph& paragraph);

// Dims every cell of the buffer outside `popup`: dark grey foreground, default background
// and underline colour, no attributes; symbols stay. Cells inside are untouched.
void dim_outside(toolkit::Buffer& buffer, toolkit::Rect popup);

// Lays a popup over the frame: dims everything outside it, clears it and draws its border
// in light green with `title` (default colours) on the top border. Returns the area inside
// the border.
toolkit::Rect draw_popup(toolkit::Buffer& buffer, toolkit::Rect popup, std::string_view title);

}  // namespace orbelin::tui
