// Private to the settings pages: the pieces every page is laid out with.
#pragma once

#include <algorithm>    // std::min
#include <cstddef>      // std::size_t
#include <cstdint>      // std::uint16_t
#include <string_view>  // std::string_view
#include <vector>       // std::vector

#include "platform/tui/buffer.hpp"
#include "platform/tui/layout.hpp"
#include "platform/tui/paragraph.hpp"
#include "platform/tui/rect.hpp"

namespace orbelin::tui::settings::detail {

// A help text: unstyled, wrapped at word boundaries, leading blanks kept.
inline toolkit::Paragraph help_paragraph(std::string_view text) {
  return toolkit::Paragraph{.lines = toolkit::lines_from(text),
                            .wrap = toolkit::Wrap{.trim = false}};
}

// The rows `text` wraps to at `width` columns.
inline std::uint16_t help_height(std::string_view text, std::uint16_t width) {
  return static_cast<std::uint16_t>(
      std::min<std::size_t>(help_paragraph(text).line_count(width), 0xFFFF));
}

// `text` unstyled on the first row of `area`, cut at its right edge.
inline void draw_text(toolkit::Buffer& buffer, toolkit::Rect area, std::string_view text) {
  toolkit::Paragraph{.lines = {toolkit::Line(text)}}.render(area, buffer);
}

inline std::vector<toolkit::Rect> rows_of(toolkit::Rect area,
                                          const std::vector<toolkit::Constraint>& constraints) {
  return toolkit::split(area, toolkit::Direction::vertical, constraints);
}

inline std::vector<toolkit::Rect> split_columns(
    toolkit::Rect area, const std::vector<toolkit::Constraint>& constraints) {
  return toolkit::split(area, toolkit::Direction::horizontal, constraints);
}

// The part of `row` `width` columns wide that starts `offset` columns after its first
// `text_width` columns, cut to the row: where a list row's buttons go.
inline toolkit::Rect after_text(toolkit::Rect row, std::uint16_t text_width, std::uint16_t offset,
                                std::uint16_t width) {
  const toolkit::Rect part{
      toolkit::saturating_add(row.x, toolkit::saturating_add(text_width, offset)), row.y, width,
      row.height};
  return part.intersection(row);
}

}  // namespace orbelin::tui::settings::detail
