// The two-line key-hint footer: which keys the current page explains, and their columns.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "orbelin-tui/app/state/page.hpp"
#include "orbelin-tui/tui/widgets/palette.hpp"
#include "platform/tui/buffer.hpp"
#include "platform/tui/rect.hpp"

namespace orbelin::tui {

struct KeyHint {
  std::string_view key;
  std::string_view description;
};

enum class HintSet : std::uint8_t { Root, Logs, SubPage, Filter, MtuEdit };

// The pairs of a set, in display order.
[[nodiscard]] std::span<const KeyHint> key_hints(HintSet set) noexcept;

// What decides the footer besides the page.
struct HintInputs {
  app::Page page = app::Page::Status;
  Focus focus{};
  bool filter_empty = true;        // the location filter's text is empty
  bool mtu_input_changed = false;  // an MTU entry differs from the held value
};

// Sub-pages: MTU edit while an MTU entry is changed, else Filter while the location filter
// field is focused and holds text, else SubPage. Logs: Logs. Other root pages: Root.
[[nodiscard]] HintSet hint_set_for(const HintInputs& inputs) noexcept;

// Places columns of `widths` across `row` with equal gaps between them and half a gap
// before the first and after the last; with no room to spare they touch.
[[nodiscard]] std::vector<toolkit::Rect> spread_columns(toolkit::Rect row,
                                                        std::span<const std::uint16_t> widths);

// Draws the hints into the two rows of `area`: keys (white on dark grey, their own cells
// only) centred in their columns above the descriptions.
void draw_key_hints(toolkit::Buffer& buffer, toolkit::Rect area, std::span<const KeyHint> hints);

}  // namespace orbelin::tui
