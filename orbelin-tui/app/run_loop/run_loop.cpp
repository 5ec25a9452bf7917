/*
 * Runs the interactive loop. Each pass aims the camera, draws and writes a frame and repairs the
 * focus, then takes one item from LoopSources and dispatches it. draw_frame builds a fresh
 * FocusGrid through the optional drawer and writes whatever the frame buffer's flush produces. It
 * returns whether the focus repair moved the focus, and in that case the pass draws once more.
 * Whether the sources' wait may time out for a tick is decided from the app state and the camera
 * flight at that moment.
 */
#include "orbelin-tui/app/run_loop/run_loop.hpp"

#include <type_traits>  // std::decay_t, std::is_same_v
#include <utility>      // std::move
#include <variant>      // std::visit

#include "orbelin-tui/app/focus/focus_navigation.hpp"
#include "orbelin-tui/app/run_loop/loop_sources.hpp"
#include "orbelin-tui/tui/globe/camera.hpp"

namespace orbelin::app {
namespace {

/// Draws and writes one frame, then repairs the focus against its items and
/// installs them. True when the repair moved the focus.
std::expected<bool, term::TermError> draw_frame(const LoopTerminal& terminal, App& app, const tui::ModalSlot& modal,
                                                const Dialog& dialog, const LoopServices& services) {
  // A new grid each frame, so items no longer drawn drop out of the focus order.
  FocusGrid grid;
  if (services.draw) services.draw(app, modal, dialog, terminal.frames->buffer(), grid);
  std::string bytes;
  // When flush reports zero bytes, no write is made.
  if (terminal.frames->flush(bytes) > 0) {
    if (auto written = terminal.os->write_all(terminal.output_fd, bytes); !written) {
      // A failed write becomes a TermError tagged as a write, and the caller ends the loop with
      // it.
      return std::unexpected(term::TermError{term::TermOp::Write, written.error()});
    }
  }
  const std::optional<ActionId> before = app.focus;
  // The repair runs after the write, so the frame just written may still highlight the old focus;
  // the caller redraws when this returns true.
  app.focus = repair_focus(grid, app.focus, tab(app.current_page()));
  app.focus_grid = std::move(grid);
  return app.focus != before;
}

}  // namespace

std::expected<void, term::TermError> run_passes(LoopTerminal terminal, App& app, const LoopServices& services,
                                                runtime::Receiver<integration::DaemonUpdate>* updates,
                                                runtime::Receiver<integration::LogEntry>& logs,
                                                runtime::Receiver<std::string> notifications) {
  tui::ModalSlot modal;
  Dialog dialog;
  InputState input_state;
  // Built once per run. The notification receiver moves into the sources, while the update and log
  // receivers stay owned by the caller.
  LoopSources sources(SourceSetup{
      .os = terminal.os,
      .input_fd = terminal.input_fd,
      .size_fd = terminal.output_fd,
      .resize_fd = terminal.resize_fd,
      .wake = app.wake,
      .updates = updates,
      .logs = &logs,
      .notifications = std::move(notifications),
      .start = LoopClock::now(),
  });

  for (;;) {
    // Checked before drawing, so a quit set while handling the previous item ends the run with no
    // further frame.
    if (app.quit) return {};
    if (services.update_camera) services.update_camera(app);

    auto moved = draw_frame(terminal, app, modal, dialog, services);
    if (!moved) return std::unexpected(moved.error());
    // Drawn again so that the highlighted item is the repaired focus.
    if (*moved) {
      if (auto again = draw_frame(terminal, app, modal, dialog, services); !again) {
        return std::unexpected(again.error());
      }
    }

    // Sampled after drawing. A flight still running keeps the tick wanted, so the sources' wait
    // times out and the next pass draws again.
    const bool camera = tui::globe::in_flight(app.globe_camera, LoopClock::now());
    std::expected<LoopItem, term::TermError> item = sources.next(tick_wanted(app, camera));
    if (!item) return std::unexpected(item.error());

    bool ended = false;
    std::visit(
        [&](auto&& value) {
          using T = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<T, term::Event>) {
            if (const auto* resize = std::get_if<term::ResizeEvent>(&value)) {
              // The frame area follows the reported size, anchored at the origin.
              terminal.frames->resize(toolkit::Rect{0, 0, resize->columns, resize->rows});
              // Repainted in full even at the same size: shrunk and grown back between two
              // looks, the terminal may have dropped the cells it lost.
              terminal.frames->clear();
            }
            handle_terminal_event(value, app, modal, dialog, input_state, services.input);
          } else if constexpr (std::is_same_v<T, integration::DaemonUpdate>) {
            apply_daemon_update(app, std::move(value), services.updates);
          } else if constexpr (std::is_same_v<T, integration::LogEntry>) {
            app.logs.push(std::move(value));
          } else if constexpr (std::is_same_v<T, Notification>) {
            dialog.open_notification(app, std::move(value.text));
          } else if constexpr (std::is_same_v<T, InputEnded>) {
            ended = true;
          }
        },
        std::move(*item));
    // The end of input leaves with success after that item's pass; every other item loops back to
    // draw.
    if (ended) return {};
  }
}

}  // namespace orbelin::app
