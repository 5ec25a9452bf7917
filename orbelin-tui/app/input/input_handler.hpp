// What a terminal event does: the key precedence (modal, MTU row, filter
// field, page keys, global bindings), the mouse, and the follow-up rules.
#pragma once

#include <cstdint>     // std::uint8_t
#include <functional>  // std::function
#include <optional>    // std::optional

#include "orbelin-tui/app/actions/dialog.hpp"
#include "orbelin-tui/app/focus/action_ids.hpp"
#include "orbelin-tui/app/input/location_keys.hpp"
#include "orbelin-tui/app/input/mouse_report_filter.hpp"
#include "orbelin-tui/app/logs_page/logs_view.hpp"
#include "orbelin-tui/app/state/app.hpp"
#include "orbelin-tui/tui/modals/modal.hpp"
#include "platform/term/event.hpp"

namespace orbelin::app {

/// The MTU row of the VPN settings page.
inline constexpr ActionId kMtuRowId = 121;

/// What the input handling calls but does not own. Every hook may be left
/// unset: the event then does nothing there.
struct InputHooks {
  /// Performs the action of an item, waited for.
  std::function<void(ActionId, App&, tui::ModalSlot&, Dialog&)> activate;
  /// Takes every key while a modal is open and no dialog is, waited for.
  std::function<void(const term::KeyEvent&, App&, tui::ModalSlot&)> modal_key;
  /// The MTU row's own editing keys (a press without Control or Alt while the
  /// row is focused on the VPN page); true when the key was used.
  std::function<bool(const term::KeyEvent&, App&)> mtu_key;
  /// Submits the typed MTU; called when the focus leaves the MTU row.
  std::function<void(App&)> submit_mtu;
  /// Moves the Logs page's view.
  std::function<void(App&, LogScroll)> scroll_logs;
  /// Left or Right on a row of the location list: opens or closes its node or
  /// walks the tree; true when the key was used, else the focus moves.
  std::function<bool(App&, ActionId, HorizontalKey)> expand_or_collapse;
};

/// Input state the run loop keeps for its lifetime.
struct InputState {
  MouseReportFilter mouse_filter;
  /// The focus to give back when the open modal closes.
  std::optional<ActionId> saved_modal_focus;
};

/// Handles one terminal event completely, hooks included. Only key presses
/// act (an open modal sees every key); resizes do nothing here.
void handle_terminal_event(const term::Event& event, App& app, tui::ModalSlot& modal, Dialog& dialog,
                           InputState& state, const InputHooks& hooks);

}  // namespace orbelin::app
