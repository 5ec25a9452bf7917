/*
 * Draws the Account and Devices pages from App state into a PageBody's buffer. Each button is
 * registered in the focus grid as it is drawn, so the grid's rows follow the drawing order. The
 * Account page draws either a short logged-out or revoked view or a fixed logged-in layout with
 * blank rows between lines. The Devices page stacks a header paragraph, the key-rotation button,
 * an "Other devices:" title and two rows per other device, with at most one Remove button per id
 * in the range. register_account_pages binds both drawers to their page ids.
 */
#include "orbelin-tui/tui/account_page/account_page.hpp"

#include <algorithm>  // std::min
#include <cstddef>    // std::size_t
#include <string>     // std::string
#include <vector>     // std::vector

#include <fmt/format.h>

#include "orbelin-tui/app/focus/action_ranges.hpp"
#include "orbelin-tui/tui/account_page/other_devices.hpp"
#include "orbelin-tui/tui/dates/local_dates.hpp"
#include "orbelin-tui/tui/widgets/button.hpp"
#include "platform/tui/layout.hpp"
#include "platform/tui/paragraph.hpp"
#include "platform/unicode/utf8.hpp"
#include "types/title_case.hpp"

namespace orbelin::tui::account {
namespace {

using toolkit::Constraint;
using toolkit::Direction;
using toolkit::Rect;

// Content sits on the even rows 0 to 16, with single blank rows between them.
constexpr std::size_t kLoggedInRows = 17;

void draw_line(toolkit::Buffer& buffer, Rect row, std::string_view text) {
  toolkit::Paragraph{.lines = {toolkit::Line(text)}}.render(row, buffer);
}

// rows[1] is left blank as a gap, and the last constraint takes whatever height remains below the
// button.
void draw_not_logged_in(const PageBody& body, bool revoked) {
  const auto rows = toolkit::split(body.area, Direction::vertical,
                                   {Constraint::length(1), Constraint::length(1), Constraint::length(1),
                                    Constraint::min(1)});
  draw_line(body.buffer, rows[0],
            revoked ? "Device was revoked from this account. Log in to register a new one."
                    : "Not logged in. Press the button below to enter your account number.");
  centered_button_row(body.buffer, rows[2], "Log in", app::account_log_in_id, body.app.focus, body.grid);
}

void draw_logged_in(const PageBody& body, const types::AccountAndDevice& logged_in) {
  const app::App& app = body.app;
  std::vector<Constraint> constraints(kLoggedInRows, Constraint::length(1));
  constraints[15] = Constraint::min(1);  // pushes "Log out" onto the bottom line
  const auto rows = toolkit::split(body.area, Direction::vertical, constraints);

  label_button_row(body.buffer, rows[0], "Device name", "Manage devices", app::account_manage_devices_id, app.focus,
                   body.grid);
  draw_line(body.buffer, rows[2], types::title_case(logged_in.device.name));
  draw_line(body.buffer, rows[4], "Account number");
  label_button_row(body.buffer, rows[6], account_number_as_shown(logged_in.account_number, app.account_number_shown),
                   app.account_number_shown ? "Hide" : "Show", app::account_show_number_id, app.focus, body.grid);
  draw_line(body.buffer, rows[8], "Paid until");
  // Until account data arrives the expiry line shows a placeholder instead of a date.
  draw_line(body.buffer, rows[10],
            app.account.account_data ? format_local_date_time(app.account.account_data->expiry) : "(loading…)");
  centered_button_row(body.buffer, rows[12], "Buy more credit...", app::account_buy_credit_id, app.focus, body.grid);
  centered_button_row(body.buffer, rows[14], "Redeem voucher", app::account_redeem_voucher_id, app.focus, body.grid);
  centered_danger_button_row(body.buffer, rows[16], "Log out", app::account_log_out_id, app.focus, body.grid);
}

// The error lines appear only while devices_error is set. Without a login, the current device is
// shown as unknown. The header's height is taken from its line count.
std::vector<toolkit::Line> devices_header(const app::App& app, const types::AccountAndDevice* logged_in) {
  std::vector<toolkit::Line> lines = {"Manage devices", "", "You can have up to 5 devices on one account.", ""};
  if (app.devices_error) {
    lines.emplace_back(fmt::format("Could not load devices: {}", *app.devices_error));
    lines.emplace_back("");
  }
  lines.emplace_back("Current device:");
  lines.emplace_back("");
  if (logged_in != nullptr) {
    lines.emplace_back(fmt::format("  - {}", types::title_case(logged_in->device.name)));
    lines.emplace_back(fmt::format("    Created: {}", format_local_day(logged_in->device.created)));
  } else {
    lines.emplace_back("    (unknown)");
  }
  return lines;
}

}  // namespace

// Positions count code points, not bytes, so multi-byte characters take one place each. For
// "123456789a", spaces are inserted before positions 4 and 8, giving "1234 5678 9a". An empty
// number yields an empty string.
std::string account_number_as_shown(std::string_view number, bool shown) {
  if (!shown) return "**** **** **** ****";
  std::string grouped;
  std::size_t position = 0;
  unicode::for_each_code_point(number, [&](char32_t c) {
    if (position > 0 && position % 4 == 0) grouped += ' ';
    unicode::append_utf8(grouped, c);
    ++position;
  });
  return grouped;
}

void draw(const PageBody& body) {
  const types::DeviceState& state = body.app.account.device_state;
  if (const types::AccountAndDevice* logged_in = state.logged_in()) {
    draw_logged_in(body, *logged_in);
  } else {
    draw_not_logged_in(body, std::holds_alternative<types::DeviceState::Revoked>(state.value));
  }
}

void draw_devices(const PageBody& body) {
  const app::App& app = body.app;
  const types::AccountAndDevice* logged_in = app.account.device_state.logged_in();
  std::vector<toolkit::Line> header = devices_header(app, logged_in);
  const std::vector<const types::Device*> others = other_devices(app);

  // The rows are: the header, the rotate button, a blank, the title, a blank, then two rows per
  // other device, and finally spare space.
  std::vector<Constraint> constraints = {Constraint::length(static_cast<std::uint16_t>(header.size())),
                                         Constraint::length(1), Constraint::blank(), Constraint::length(1),
                                         Constraint::blank()};
  // Rows are laid out for every other device, even those beyond the buttons' range, which stay
  // blank.
  constraints.insert(constraints.end(), 2 * others.size(), Constraint::list_row());
  constraints.push_back(Constraint::spare(0));
  const auto rows = toolkit::split(body.area, Direction::vertical, constraints);

  toolkit::Paragraph{.lines = std::move(header)}.render(rows[0], body.buffer);
  // Without a login, the button's row stays empty and no focus item is added.
  if (logged_in != nullptr) {
    centered_button_row(body.buffer, rows[1], "Rotate WireGuard key", app::devices_rotate_key_id, app.focus,
                        body.grid);
  }
  draw_line(body.buffer, rows[3], "Other devices:");
  // For example, with 20 other devices, 40 rows are laid out but only as many devices as the
  // Remove range holds get drawn.
  const std::size_t drawn = std::min<std::size_t>(others.size(), app::device_remove_buttons.size());
  for (std::size_t i = 0; i < drawn; ++i) {
    const types::Device& device = *others[i];
    // Device i uses rows 5 + 2i for its name and button and 6 + 2i for its creation day.
    label_button_row(body.buffer, rows[5 + 2 * i], fmt::format("  - {}", types::title_case(device.name)), "Remove",
                     app::device_remove_buttons.at(static_cast<std::uint32_t>(i)), app.focus, body.grid);
    draw_line(body.buffer, rows[6 + 2 * i], fmt::format("    Created: {}", format_local_day(device.created)));
  }
}

void register_account_pages(PageDrawers& pages) {
  pages.add(app::Page::Account, draw);
  pages.add(app::Page::Devices, draw_devices);
}

}  // namespace orbelin::tui::account
