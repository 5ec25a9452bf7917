/*
 * Draws the open modal and rebuilds the focus grid from what it draws. The one-field dialogs share
 * render_input_dialog, each with its own texts from texts_of, while the override form has a taller
 * layout of its own. draw_modal clears the grid first; each text field and button then adds itself
 * as it is drawn, and each screen row closes a grid row. The grid's rows therefore follow the
 * dialog from top to bottom. An empty slot draws nothing and leaves the grid as it was.
 */
#include "orbelin-tui/tui/modals/modal_view.hpp"

#include <algorithm>    // std::max, std::min
#include <cstddef>      // std::size_t
#include <string>       // std::string
#include <type_traits>  // std::decay_t, std::is_same_v

#include <fmt/format.h>

#include "orbelin-tui/app/focus/action_ranges.hpp"
#include "orbelin-tui/tui/widgets/button.hpp"
#include "orbelin-tui/tui/widgets/palette.hpp"
#include "orbelin-tui/tui/widgets/popup.hpp"
#include "platform/tui/layout.hpp"
#include "platform/tui/paragraph.hpp"

namespace orbelin::tui {
namespace {

using toolkit::Constraint;
using toolkit::Direction;
using toolkit::Rect;

// Both percentages go to centered_rect; the override form is larger because it has three fields.
constexpr std::uint16_t kInputDialogPercent = 30;
constexpr std::uint16_t kOverrideDialogPercent = 50;
constexpr std::string_view kCancelLabel = "Cancel";
// Six letters plus the two brackets; submit_width below adds 2 for the same pair.
constexpr std::uint16_t kCancelWidth = 8;  // "[Cancel]"
constexpr std::uint16_t kButtonGap = 2;
constexpr std::string_view kOverrideDescription = "Override the IPv4/IPv6 in-address for a specific relay.";

// Wraps the text at the area's width and trims whitespace at the wrap points.
toolkit::Paragraph wrapped(std::string_view text) {
  return toolkit::Paragraph{.lines = {toolkit::Line(text)}, .wrap = toolkit::Wrap{.trim = true}};
}

// "> " and the text on one row, cut at the right edge; a text field of the grid.
void draw_input_line(toolkit::Buffer& buffer, Rect row, std::string_view text, bool focused, app::ActionId id,
                     app::FocusGrid& grid) {
  const std::string line = fmt::format("> {}", text);
  toolkit::Paragraph{.lines = {toolkit::Line(line)}, .style = focus_style(focused)}.render(row, buffer);
  // Each input line is its own grid row, so Up and Down in the grid step between fields.
  grid.push_item({id, row, app::FocusKind::TextField});
  grid.begin_row();
}

// "Cancel" and the submit button centred on `row` with a gap of two columns; the odd free
// column goes to the right.
void draw_buttons(toolkit::Buffer& buffer, Rect row, std::string_view submit_label, bool cancel_focused,
                  bool submit_focused, app::FocusGrid& grid) {
  // The label's size in bytes plus the bracket pair, capped at 0xFFFF so the cast cannot wrap.
  const auto submit_width = static_cast<std::uint16_t>(std::min<std::size_t>(submit_label.size() + 2, 0xFFFF));
  // Capped at the row's width, so the centring offset below can never go negative.
  const auto width = static_cast<std::uint16_t>(
      std::min<std::size_t>(std::size_t{kCancelWidth} + kButtonGap + submit_width, row.width));
  // For "Save", width = 8 + 2 + 6 = 16; in a 41-column row the offset is (41 - 16) / 2 = 12, which
  // leaves 13 free columns on the right.
  const Rect buttons{toolkit::saturating_add(row.x, static_cast<std::uint16_t>((row.width - width) / 2)), row.y,
                     width, row.height};
  // parts[1] is the two-column gap and stays blank.
  const auto parts = toolkit::split(buttons, Direction::horizontal,
                                    {Constraint::length(kCancelWidth), Constraint::length(kButtonGap),
                                     Constraint::length(submit_width)});
  render_button_alt(buffer, parts[0], kCancelLabel, cancel_focused, app::modal_cancel_id, grid);
  render_button_alt(buffer, parts[2], submit_label, submit_focused, app::modal_submit_id, grid);
  // Both buttons form one grid row, so Left and Right move between them.
  grid.begin_row();
}

// The title and submit label point to string literals; the prompt is owned because the Port modal
// formats it.
struct InputDialogTexts {
  std::string_view title;
  std::string prompt;
  std::string_view submit_label;
};

InputDialogTexts texts_of(const Modal::Account&) {
  return {"Account login", "Enter Orbelin account number (16 digits):", "Log in"};
}
InputDialogTexts texts_of(const Modal::Port& modal) {
  return {"Port",
          fmt::format("Enter port for anti-censorship mode '{}' ({}-{}, blank for any):", types::display(modal.mode), 1,
                      65535),
          "Submit"};
}
InputDialogTexts texts_of(const Modal::Voucher&) { return {"Redeem voucher", "Enter voucher code:", "Redeem"}; }
InputDialogTexts texts_of(const Modal::CustomDns& modal) {
  // A present edit_index means an existing server is being replaced, so the button reads "Save"
  // instead of "Add".
  return {"Custom DNS server", "Enter custom DNS server (IPv4 or IPv6):", modal.edit_index ? "Save" : "Add"};
}
InputDialogTexts texts_of(const Modal::SplitTunnelPid&) {
  return {"Add split-tunnel PID", "Enter process ID (positive integer):", "Add"};
}

void draw_override(toolkit::Buffer& buffer, Rect area, const RelayOverrideModal& modal, app::FocusGrid& grid) {
  const Rect inner = draw_popup(buffer, centered_rect(kOverrideDialogPercent, area), "Set server IP override");
  const toolkit::Paragraph description = wrapped(kOverrideDescription);
  // Counts the description's wrapped lines at the popup's inner width, with at least one row and
  // at most 0xFFFF.
  const auto description_rows =
      static_cast<std::uint16_t>(std::min<std::size_t>(std::max<std::size_t>(description.line_count(inner.width), 1), 0xFFFF));
  const Constraint one = Constraint::length(1);
  const Constraint blank = Constraint::blank();
  // Rows: 0 description, 2 and 3 hostname, 5 and 6 IPv4, 8 and 9 IPv6, 11 spare space, 12 buttons;
  // rows 1, 4, 7 and 10 are blank.
  const auto rows = toolkit::split(inner, Direction::vertical,
                                   {Constraint::length(description_rows), blank, one, one, blank, one, one, blank, one,
                                    one, blank, Constraint::spare(1), one});
  description.render(rows[0], buffer);
  const auto label = [&](std::size_t row, std::string_view text) {
    toolkit::Paragraph{.lines = {toolkit::Line(text)}}.render(rows[row], buffer);
  };
  label(2, "Hostname:");
  draw_input_line(buffer, rows[3], modal.hostname, modal.focus == RelayOverrideFocus::Hostname,
                  app::modal_first_field_id, grid);
  label(5, "IPv4 in-address (leave blank to skip):");
  // The IPv4 and IPv6 lines take the second and third ids of modal_fields, matching the field
  // numbers focus_field receives.
  draw_input_line(buffer, rows[6], modal.ipv4, modal.focus == RelayOverrideFocus::Ipv4, app::modal_fields.at(1),
                  grid);
  label(8, "IPv6 in-address (leave blank to skip):");
  draw_input_line(buffer, rows[9], modal.ipv6, modal.focus == RelayOverrideFocus::Ipv6, app::modal_fields.at(2),
                  grid);
  // The buttons sit on the last row, below the spare space that pushes them to the popup's bottom.
  draw_buttons(buffer, rows[12], "Save", modal.focus == RelayOverrideFocus::Cancel,
               modal.focus == RelayOverrideFocus::Save, grid);
}

}  // namespace

void render_input_dialog(toolkit::Buffer& buffer, Rect area, std::string_view title, std::string_view prompt,
                         std::string_view input, std::string_view submit_label, DialogFocus focus,
                         app::FocusGrid& grid) {
  const Rect inner = draw_popup(buffer, centered_rect(kInputDialogPercent, area), title);
  // Prompt, input line, spare space, buttons: the prompt has one row, so a long prompt shows only
  // its first wrapped line.
  const auto rows = toolkit::split(
      inner, Direction::vertical,
      {Constraint::length(1), Constraint::length(1), Constraint::spare(1), Constraint::length(1)});
  wrapped(prompt).render(rows[0], buffer);
  draw_input_line(buffer, rows[1], input, focus == DialogFocus::Input, app::modal_input_id, grid);
  draw_buttons(buffer, rows[3], submit_label, focus == DialogFocus::Cancel, focus == DialogFocus::Submit, grid);
}

void draw_modal(toolkit::Buffer& buffer, Rect area, const ModalSlot& slot, app::FocusGrid& grid) {
  if (!slot) return;
  // The grid is cleared only when a modal is open, so it then holds only the modal's own items.
  grid.clear();
  std::visit(
      [&](const auto& modal) {
        if constexpr (std::is_same_v<std::decay_t<decltype(modal)>, RelayOverrideModal>) {
          draw_override(buffer, area, modal, grid);
        } else {
          const InputDialogTexts texts = texts_of(modal);
          render_input_dialog(buffer, area, texts.title, texts.prompt, modal.input, texts.submit_label, modal.focus,
                              grid);
        }
      },
      slot->value);
}

}  // namespace orbelin::tui
