/*
 * Routes each terminal key or mouse event to the open modal, an edited field, log scrolling, focus
 * movement or a global binding, then applies follow-up effects. handle_terminal_event bundles its
 * arguments into a Context and drops other event kinds and keys the mouse filter swallows. It
 * notes whether a modal is open and the MTU row focused, dispatches the event, and lets follow_up
 * compare the state after. Keys try, in order: the modal, the MTU entry, the location filter, the
 * drop of non-presses, the "/" shortcut, then the global bindings. Side effects go through
 * optional InputHooks, and an unset hook makes its action do nothing.
 */
#include "orbelin-tui/app/input/input_handler.hpp"

#include <string>   // std::string
#include <variant>  // std::get_if

#include "orbelin-tui/app/focus/action_ranges.hpp"
#include "orbelin-tui/app/focus/focus_navigation.hpp"
#include "orbelin-tui/app/input/location_keys.hpp"
#include "platform/unicode/utf8.hpp"

namespace orbelin::app {
namespace {

using term::KeyCode;
using term::KeyEvent;

// References only, built fresh for each event and never stored.
struct Context {
  App& app;
  tui::ModalSlot& modal;
  Dialog& dialog;
  InputState& state;
  const InputHooks& hooks;
};

bool is_char(const KeyEvent& key, char32_t c) { return key.code == KeyCode::Char && key.character == c; }
bool is_press(const KeyEvent& key) { return key.kind == term::KeyKind::Press; }
bool without_control_or_alt(const KeyEvent& key) { return !key.modifiers.control && !key.modifiers.alt; }

// Counts only on the Vpn page, so leaving that page also counts as leaving the row.
bool mtu_row_focused(const App& app) { return app.current_page() == Page::Vpn && app.focus == kMtuRowId; }

void scroll_logs(const Context& ctx, LogScroll how) {
  if (ctx.hooks.scroll_logs) ctx.hooks.scroll_logs(ctx.app, how);
}

void activate(const Context& ctx, ActionId id) {
  if (ctx.hooks.activate) ctx.hooks.activate(id, ctx.app, ctx.modal, ctx.dialog);
}

/// Typing into the location filter; false for keys that go on down the list.
bool filter_field_key(const KeyEvent& key, std::string& filter) {
  // Esc on an empty filter returns false, so the global Esc still closes a dialog or pops the
  // page. With text, it only clears the filter.
  switch (key.code) {
    case KeyCode::Char:
      unicode::append_utf8(filter, key.character);
      return true;
    case KeyCode::Backspace:
      unicode::pop_back_code_point(filter);
      return true;
    case KeyCode::Esc:
      if (filter.empty()) return false;
      filter.clear();
      return true;
    default:
      return false;
  }
}

void move_focus(const Context& ctx, NavigationKey key) {
  const ActionId current_tab = tab(ctx.app.current_page());
  // navigate gets the current tab. When it gives no target, focus stays where it is.
  if (const std::optional<ActionId> next = navigate(ctx.app.focus_grid, ctx.app.focus, key, current_tab)) {
    ctx.app.focus = next;
  }
}

/// Home, End, PageUp and PageDown: the log view on the Logs page without a
/// dialog, the focus everywhere else.
void log_or_focus(const Context& ctx, LogScroll log, NavigationKey key) {
  // With a dialog open, these keys move focus even on the Logs page.
  if (ctx.app.current_page() == Page::Logs && !ctx.dialog.is_open()) {
    scroll_logs(ctx, log);
  } else {
    move_focus(ctx, key);
  }
}

void global_binding(const Context& ctx, const KeyEvent& key) {
  App& app = ctx.app;
  const bool on_logs = app.current_page() == Page::Logs;
  switch (key.code) {
    case KeyCode::Enter:
      // Enter with nothing focused does nothing.
      if (app.focus) activate(ctx, *app.focus);
      return;
    case KeyCode::Up:
    case KeyCode::Down:
      // The log view scrolls even under a dialog.
      if (on_logs) {
        scroll_logs(ctx, key.code == KeyCode::Up ? LogScroll::LineUp : LogScroll::LineDown);
      } else {
        move_focus(ctx, key.code == KeyCode::Up ? NavigationKey::Up : NavigationKey::Down);
      }
      return;
    case KeyCode::Left:
    case KeyCode::Right: {
      const bool left = key.code == KeyCode::Left;
      // On location tree rows, Left and Right go first to the expand_or_collapse hook. Only when
      // it is unset or returns false do they move focus.
      if (app.current_page() == Page::SelectLocation && app.focus &&
          location_page_ids::tree_rows.contains(*app.focus) && ctx.hooks.expand_or_collapse &&
          ctx.hooks.expand_or_collapse(app, *app.focus, left ? HorizontalKey::Left : HorizontalKey::Right)) {
        return;
      }
      move_focus(ctx, left ? NavigationKey::Left : NavigationKey::Right);
      return;
    }
    case KeyCode::Home:
      log_or_focus(ctx, LogScroll::Top, NavigationKey::Home);
      return;
    case KeyCode::End:
      // End makes the log view follow its tail, not just jump once.
      log_or_focus(ctx, LogScroll::Follow, NavigationKey::End);
      return;
    case KeyCode::PageUp:
      log_or_focus(ctx, LogScroll::PageUp, NavigationKey::PageUp);
      return;
    case KeyCode::PageDown:
      log_or_focus(ctx, LogScroll::PageDown, NavigationKey::PageDown);
      return;
    case KeyCode::Tab:
      // Shift+Tab arriving as Tab with shift is handled like BackTab.
      move_focus(ctx, key.modifiers.shift ? NavigationKey::BackTabKey : NavigationKey::TabKey);
      return;
    case KeyCode::BackTab:
      move_focus(ctx, NavigationKey::BackTabKey);
      return;
    case KeyCode::Esc:
      // Esc closes a dialog first, and pops the page only when no dialog is open.
      if (ctx.dialog.is_open()) {
        ctx.dialog.close(app);
      } else {
        app.pop_page();
      }
      return;
    case KeyCode::Char:
      // Digits 1 to 4 select tabs 0 to 3 and focus the tab's header, whose action id is its tab
      // number. They are ignored under a dialog, but "q" still quits.
      if (key.character >= U'1' && key.character <= U'4') {
        if (ctx.dialog.is_open()) return;
        const auto tab_number = static_cast<Tab>(key.character - U'1');
        app.switch_tab(tab_number);
        app.focus = ActionId{tab_number};
      } else if (key.character == U'q') {
        app.quit = true;
      }
      return;
    default:
      return;
  }
}

void handle_key(const Context& ctx, const KeyEvent& key) {
  App& app = ctx.app;
  // The open modal takes every key, "q" and the tab digits included, unless a dialog is above it.
  if (ctx.modal && !ctx.dialog.is_open()) {
    if (ctx.hooks.modal_key) ctx.hooks.modal_key(key, app, ctx.modal);
    return;
  }
  // Only presses without Ctrl or Alt count as typing, so those combinations fall through to the
  // bindings.
  const bool editable = is_press(key) && without_control_or_alt(key);
  // A true result from the hook means the MTU entry used the key.
  if (editable && mtu_row_focused(app) && ctx.hooks.mtu_key && ctx.hooks.mtu_key(key, app)) return;
  // Checked before the "/" shortcut, so "/" typed in the focused filter becomes text.
  if (editable && app.current_page() == Page::SelectLocation && app.focus == location_page_ids::filter_field &&
      filter_field_key(key, app.select_location.filter)) {
    return;
  }
  if (!is_press(key)) return;
  // On this page "/" is always used up. With Ctrl or Alt held it does nothing.
  if (app.current_page() == Page::SelectLocation && is_char(key, U'/')) {
    if (without_control_or_alt(key)) app.focus = location_page_ids::filter_field;
    return;
  }
  global_binding(ctx, key);
}

void handle_mouse(const Context& ctx, const term::MouseEvent& mouse) {
  App& app = ctx.app;
  // Recorded for every mouse event, before the kind is checked.
  app.pointer = PointerPosition{mouse.column, mouse.row};
  switch (mouse.kind) {
    case term::MouseKind::WheelDown:
    case term::MouseKind::WheelUp: {
      // The wheel does nothing under a modal or dialog.
      if (ctx.modal || ctx.dialog.is_open()) return;
      const bool down = mouse.kind == term::MouseKind::WheelDown;
      if (app.current_page() == Page::Logs) {
        scroll_logs(ctx, down ? LogScroll::WheelDown : LogScroll::WheelUp);
      } else if (app.current_page() == Page::SelectLocation) {
        scroll_location_list(app.select_location.current(), down);
      }
      return;
    }
    case term::MouseKind::Down:
      if (mouse.button != term::MouseButton::Left) return;
      // A left click on a registered region both focuses and activates it.
      if (const std::optional<ClickRegion> hit = app.focus_grid.hit_test(mouse.column, mouse.row)) {
        app.focus = hit->id;
        activate(ctx, hit->id);
      }
      return;
    default:
      return;
  }
}

/// Leaving the MTU row submits it; opening a modal saves the focus that
/// closing it gives back.
void follow_up(const Context& ctx, bool modal_before, bool mtu_before) {
  // Fires when the MTU row lost focus during this event, through a focus move or a page change.
  if (mtu_before && !mtu_row_focused(ctx.app) && ctx.hooks.submit_mtu) ctx.hooks.submit_mtu(ctx.app);
  const bool modal_after = ctx.modal.has_value();
  if (!modal_before && modal_after) {
    // Saves the focus as it stands after the event that opened the modal.
    ctx.state.saved_modal_focus = ctx.app.focus;
  } else if (modal_before && !modal_after) {
    // When the modal closes, the saved focus comes back if there is one, and the slot is cleared
    // either way.
    if (ctx.state.saved_modal_focus) ctx.app.focus = ctx.state.saved_modal_focus;
    ctx.state.saved_modal_focus.reset();
  }
}

}  // namespace

void handle_terminal_event(const term::Event& event, App& app, tui::ModalSlot& modal, Dialog& dialog,
                           InputState& state, const InputHooks& hooks) {
  const Context ctx{app, modal, dialog, state, hooks};
  const auto* key = std::get_if<KeyEvent>(&event);
  const auto* mouse = std::get_if<term::MouseEvent>(&event);
  if (key == nullptr && mouse == nullptr) return;
  // Swallowed presses return before any state is read, so they have no follow-up.
  if (key != nullptr && is_press(*key) && state.mouse_filter.swallow(*key)) return;

  // Both are taken before dispatch so follow_up can see what the event changed.
  const bool modal_before = modal.has_value();
  const bool mtu_before = mtu_row_focused(app);
  if (key != nullptr) {
    handle_key(ctx, *key);
  } else {
    handle_mouse(ctx, *mouse);
  }
  follow_up(ctx, modal_before, mtu_before);
}

}  // namespace orbelin::app
