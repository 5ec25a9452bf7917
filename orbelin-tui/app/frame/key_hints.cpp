/*
 * Chooses the footer's key hints from the page, focus and edit state, and draws them as evenly
 * spread columns with each key above its description. hint_set_for picks a HintSet, and key_hints
 * maps it to one of five constexpr tables, so the returned spans stay valid for the whole program.
 * draw_key_hints measures each pair, gets column positions from spread_columns, and centres both
 * texts in their column.
 */
#include "orbelin-tui/app/frame/key_hints.hpp"

#include <algorithm>
#include <array>

#include "orbelin-tui/app/frame/page_bodies.hpp"
#include "orbelin-tui/app/focus/action_ranges.hpp"
#include "platform/unicode/properties.hpp"

namespace orbelin::tui {
namespace {

using toolkit::Rect;

constexpr std::array root_hints = {KeyHint{"1-4", "Tabs"}, KeyHint{"↑↓←→", "Move"},
                                   KeyHint{"Enter", "Activate"}, KeyHint{"q", "Quit"}};
constexpr std::array logs_hints = {KeyHint{"1-4", "Tabs"}, KeyHint{"↑↓", "Line"},
                                   KeyHint{"PgUp/PgDn", "Page"}, KeyHint{"Home/End", "Top/Tail"},
                                   KeyHint{"q", "Quit"}};
constexpr std::array sub_page_hints = {KeyHint{"Esc", "Back"}, KeyHint{"↑↓←→", "Move"},
                                       KeyHint{"Enter", "Activate"}, KeyHint{"q", "Quit"}};
constexpr std::array filter_hints = {KeyHint{"Esc", "Clear"}, KeyHint{"↑↓←→", "Move"},
                                     KeyHint{"Enter", "Activate"}, KeyHint{"q", "Quit"}};
constexpr std::array mtu_edit_hints = {KeyHint{"Esc", "Abort"}, KeyHint{"↑↓←→", "Move"},
                                       KeyHint{"Enter", "Activate"}, KeyHint{"q", "Quit"}};

// Uses display cells, not UTF-8 bytes, so the multi-byte arrow keys measure by what they occupy on
// screen. The clamp stops the narrowing cast from wrapping.
std::uint16_t width_of(std::string_view text) {
  return static_cast<std::uint16_t>(std::min<std::size_t>(unicode::display_width(text), 0xFFFF));
}

// Where text of `width` starts when centred in `column`.
std::uint16_t centred_x(Rect column, std::uint16_t width) {
  // Example: column x 13, width 4 and text width 1 give 13 + 3/2 = 14. Text wider than the column
  // starts at column.x, because the subtraction saturates at zero.
  return toolkit::saturating_add(
      column.x, static_cast<std::uint16_t>(toolkit::saturating_sub(column.width, width) / 2));
}

}  // namespace

std::span<const KeyHint> key_hints(HintSet set) noexcept {
  switch (set) {
    case HintSet::Root:
      return root_hints;
    case HintSet::Logs:
      return logs_hints;
    case HintSet::SubPage:
      return sub_page_hints;
    case HintSet::Filter:
      return filter_hints;
    case HintSet::MtuEdit:
      return mtu_edit_hints;
  }
  // The switch names all five enumerators, so this is reached only by a value outside the enum.
  return root_hints;
}

HintSet hint_set_for(const HintInputs& inputs) noexcept {
  // Logs counts as a root page, so it must be tested before is_root_page.
  if (inputs.page == app::Page::Logs) return HintSet::Logs;
  // Root pages return here, before the MTU check, so a changed MTU entry never changes a root
  // page's footer.
  if (is_root_page(inputs.page)) return HintSet::Root;
  // This comes before the filter check, so an MTU edit wins over a focused filter with text.
  if (inputs.mtu_input_changed) return HintSet::MtuEdit;
  if (inputs.page == app::Page::SelectLocation && is_focused(inputs.focus, app::location_page_ids::filter_field) &&
      !inputs.filter_empty) {
    return HintSet::Filter;
  }
  return HintSet::SubPage;
}

std::vector<Rect> spread_columns(Rect row, std::span<const std::uint16_t> widths) {
  std::vector<Rect> columns;
  if (widths.empty()) return columns;
  std::size_t used = 0;
  for (const std::uint16_t w : widths) used += w;
  // When the widths fill or exceed the row, free is 0: the columns touch and can run past the
  // row's end.
  const std::size_t free = row.width > used ? row.width - used : 0;
  // n columns share the free space as n gaps: n - 1 between them and two halves at the
  // ends, so column k starts (2k + 1) half-gaps in.
  const std::size_t halves = 2 * widths.size();
  std::size_t x = row.x;
  for (std::size_t k = 0; k < widths.size(); ++k) {
    // Each start is computed from the total, so rounding never builds up. Example: row x 10, width
    // 48, widths 4, 4, 8, 4 leave 28 free over 8 halves. Starts are 10+3 = 13, 14+10 = 24, 18+17 =
    // 35 and 26+24 = 50.
    const std::size_t offset = (2 * k + 1) * free / halves;
    // The clamp keeps a far-right column from wrapping when narrowed to uint16_t.
    const std::size_t left = std::min<std::size_t>(x + offset, 0xFFFF);
    columns.push_back(Rect{static_cast<std::uint16_t>(left), row.y, widths[k], row.height});
    x += widths[k];
  }
  return columns;
}

void draw_key_hints(toolkit::Buffer& buffer, Rect area, std::span<const KeyHint> hints) {
  if (area.height == 0) return;
  std::vector<std::uint16_t> widths;
  widths.reserve(hints.size());
  for (const KeyHint& hint : hints) {
    // A column is as wide as the wider of its two texts, so both fit when centred.
    widths.push_back(std::max(width_of(hint.key), width_of(hint.description)));
  }
  // Only x and width of the columns are used; the rows come from area.y.
  const auto columns = spread_columns(Rect{area.x, area.y, area.width, 1}, widths);
  const auto key_style = toolkit::fg(toolkit::Color::white).with_bg(toolkit::Color::dark_grey);
  const std::uint16_t limit = area.right();
  for (std::size_t k = 0; k < hints.size(); ++k) {
    const Rect column = columns[k];
    // The cells left before the area's right edge, passed to set_string as its limit. This is zero
    // once x reaches the edge, so text stops at the edge instead of spilling over.
    const auto room = [&](std::uint16_t x) { return toolkit::saturating_sub(limit, x); };
    const std::uint16_t key_x = centred_x(column, width_of(hints[k].key));
    buffer.set_string(key_x, area.y, hints[k].key, key_style, room(key_x));
    // A one-row area shows the keys only.
    if (area.height < 2) continue;
    const std::uint16_t description_x = centred_x(column, width_of(hints[k].description));
    // Drawn with the default style, so only key cells carry the grey background.
    buffer.set_string(description_x, static_cast<std::uint16_t>(area.y + 1), hints[k].description,
                      {}, room(description_x));
  }
}

}  // namespace orbelin::tui
