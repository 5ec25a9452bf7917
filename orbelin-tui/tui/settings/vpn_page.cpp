/*
 * Draws the VPN settings page. draw_vpn_page first resyncs the MTU entry with the daemon unless
 * the field is being edited. It then splits the body into one-line rows, builds the row data with
 * vpn_rows, and hands each variant to its row renderer, which draws the row and registers its
 * focusable items in the grid. render_mtu_row right-aligns a bracketed field as wide as the longer
 * of the typed text plus cursor and the placeholder, and field_spans fills the field's inside.
 */
#include "orbelin-tui/tui/settings/vpn_page.hpp"

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "orbelin-tui/app/focus/action_ranges.hpp"
#include "orbelin-tui/tui/settings/vpn_rows.hpp"
#include "orbelin-tui/tui/widgets/settings_rows.hpp"
#include "platform/tui/layout.hpp"
#include "platform/tui/paragraph.hpp"
#include "platform/tui/text.hpp"
#include "platform/unicode/properties.hpp"
#include "types/overloaded.hpp"

namespace orbelin::tui::settings {
namespace {

using toolkit::Color;
using toolkit::Rect;
using toolkit::Span;
using toolkit::Style;

constexpr std::string_view kCursor = "█";

// Clamps the display width to 65535 before narrowing, so a huge width saturates instead of
// wrapping around.
std::uint16_t columns_of(std::string_view text) {
  return static_cast<std::uint16_t>(std::min<std::size_t>(unicode::display_width(text), 0xFFFF));
}

// The field's spans between its brackets, `inner_width` columns in all.
std::vector<Span> field_spans(std::string_view text, std::string_view placeholder, bool focused,
                              std::uint16_t inner_width) {
  const Style bracket = toolkit::fg(focused ? focus_color : Color::white);
  std::vector<Span> spans{Span{"[", bracket}};
  std::uint16_t used = 0;
  if (text.empty()) {
    std::string_view rest = placeholder;
    if (focused && !placeholder.empty()) {
      // The cursor sits on the placeholder's first letter, dark on yellow.
      spans.push_back(Span{std::string(placeholder.substr(0, 1)),
                           toolkit::fg(mtu_field_background).with_bg(focus_color)});
      rest.remove_prefix(1);
    }
    spans.push_back(Span{std::string(rest), toolkit::fg(dimmed_color)});
    // Counts the whole placeholder, highlighted first character included, because the cursor
    // covers that character instead of adding a column.
    used = columns_of(placeholder);
  } else {
    spans.push_back(Span{std::string(text), bracket});
    used = columns_of(text);
    if (focused) {
      spans.push_back(Span{std::string(kCursor), bracket});
      ++used;
    }
  }
  // Pads with spaces up to inner_width so the closing bracket always lands in the same column;
  // e.g. focused "14" with placeholder "Default" uses 3 of 7 columns and gets 4 spaces.
  if (used < inner_width) spans.push_back(Span{std::string(inner_width - used, ' '), {}});
  spans.push_back(Span{"]", bracket});
  return spans;
}

}  // namespace

void render_mtu_row(toolkit::Buffer& buffer, Rect area, std::string_view label,
                    std::string_view text, std::string_view placeholder, app::ActionId id,
                    Focus focus, app::FocusGrid& grid) {
  const bool focused = is_focused(focus, id);
  const bool cursor = focused && !text.empty();
  const std::uint16_t inner_width =
      std::max<std::uint16_t>(columns_of(text) + (cursor ? 1 : 0), columns_of(placeholder));
  const auto field_width = toolkit::saturating_add(inner_width, 2);
  const std::uint16_t height = std::min<std::uint16_t>(area.height, 1);
  // The field's offset from the left of `area`. It is 0 when the field is wider than the area; the
  // label then gets no width and the field is clipped to the area.
  const auto start = toolkit::saturating_sub(area.width, field_width);
  // One empty column between the label and the field.
  toolkit::Paragraph{.lines = {toolkit::Line(label)}}.render(
      Rect{area.x, area.y, toolkit::saturating_sub(start, 1), height}, buffer);
  const Rect field{toolkit::saturating_add(area.x, start), area.y,
                   std::min(field_width, area.width), height};
  // Paints the background over the whole field first, so the padding and any unwritten cells share
  // it.
  buffer.set_style(field, toolkit::bg(mtu_field_background));
  if (field.height > 0) {
    buffer.set_line(field.x, field.y,
                    toolkit::Line(field_spans(text, placeholder, focused, inner_width)),
                    field.width);
  }
  // begin_row closes this grid row, so the next page row's items start a new one.
  grid.push_item({id, field, app::FocusKind::TextField});
  grid.begin_row();
}

void draw_vpn_page(const PageBody& body) {
  app::App& app = body.app;
  // While the field holds focus the entry is left alone, so typed text is not overwritten every
  // frame.
  if (app.focus != app::settings_ids::mtu_field) app.mtu_input.set_mtu_text(app.current_mtu());

  // One line per row plus a trailing min(0) filler that takes any leftover height, so `areas` has
  // one more entry than there are rows.
  std::vector<toolkit::Constraint> constraints(kVpnRowCount, toolkit::Constraint::length(1));
  constraints.push_back(toolkit::Constraint::min(0));
  const std::vector<Rect> areas =
      toolkit::split(body.area, toolkit::Direction::vertical, constraints);

  // Reads the MTU text after the resync above, so an unfocused field shows the daemon's value.
  const auto rows = vpn_rows(app.settings, app.mtu_input.mtu_text());
  const Focus focus = app.focus;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Rect area = areas[i];
    std::visit(types::Overloaded{
                   [&](const ToggleRow& row) {
                     render_toggle_row(body.buffer, area, row.label, row.ticked, row.id,
                                       row.info_id, focus, body.grid);
                   },
                   [&](const LinkRow& row) {
                     render_owned_value_row(body.buffer, area, row.label, row.value, row.id, focus,
                                            body.grid);
                   },
                   [&](const RadioRow& row) {
                     render_radio_row(body.buffer, area, row.label, row.selected, row.id, focus,
                                      body.grid);
                   },
                   [&](const MtuFieldRow& row) {
                     render_mtu_row(body.buffer, area, row.label, row.text, row.placeholder, row.id,
                                    focus, body.grid);
                   },
                   [&](const NoteRow& row) { render_note_row(body.buffer, area, row.text); },
               },
               rows[i]);
  }
}

}  // namespace orbelin::tui::settings
