/*
 * Turns key presses on the focused MTU field into edits of app.mtu_input and, on Enter, into a
 * tracked MtuUpdate operation. submit_mtu parses the typed text and drops a value equal to the
 * held MTU. A number out of range fails locally through record_failure; any other value goes to
 * the daemon through run_operation. Both branches end in the same notify_failure call, so a
 * failure is posted the same way whichever branch produced it.
 */
#include "orbelin-tui/tui/settings/mtu_field.hpp"

#include <expected>
#include <optional>

#include "orbelin-tui/app/settings/mtu_entry.hpp"
#include "orbelin-tui/app/state/tracked_operation.hpp"

namespace orbelin::tui {

void submit_mtu(app::App& app, integration::RpcClient& client) {
  const auto parsed = app::parse_mtu(app.mtu_input.mtu_text());
  if (!parsed) {
    app.notify_str(parsed.error());
    return;
  }
  const std::optional<std::uint16_t> mtu = *parsed;
  // The empty entry parses to no value, so an empty entry against an unset MTU is also unchanged
  // and makes no call.
  if (mtu == app.current_mtu()) return;

  std::expected<void, integration::CallError> result;
  // An empty entry skips the range check and is sent as a clear. A number such as 1500 or 0 is
  // turned into a validation error here, and record_failure marks MtuUpdate Failed without a call.
  if (mtu && !app::mtu_in_range(*mtu)) {
    result = std::unexpected(integration::CallError::validation(app::mtu_out_of_range_text(*mtu)));
    app.record_failure(app::OperationId::MtuUpdate, result.error());
  } else {
    result = app::run_operation(app, app::OperationId::MtuUpdate,
                                [&] { return client.set_wireguard_mtu(mtu); });
  }
  (void)app::notify_failure(app, app::OperationId::MtuUpdate, result);
}

namespace settings {

bool handle_mtu_key(const term::KeyEvent& key, app::App& app, integration::RpcClient& client) {
  switch (key.code) {
    case term::KeyCode::Char:
      // Only ASCII digits belong to the field. Any other character returns false, so it goes on to
      // the global keys.
      if (key.character < U'0' || key.character > U'9') return false;
      app.mtu_input.mtu_push_char(key.character);
      return true;
    case term::KeyCode::Backspace:
      app.mtu_input.mtu_backspace();
      return true;
    case term::KeyCode::Enter:
      submit_mtu(app, client);
      return true;
    case term::KeyCode::Esc:
      // Esc belongs to the field only while the entry differs from the held MTU. After one Esc has
      // restored it, the next Esc falls through.
      if (!app.mtu_input_changed()) return false;
      app.mtu_input.set_mtu_text(app.current_mtu());
      return true;
    default:
      return false;
  }
}

}  // namespace settings

}  // namespace orbelin::tui
