// The run loop: everything between taking over the terminal and giving it back.
#pragma once

#include <expected>  // std::expected

#include "orbelin-tui/app/actions/dialog.hpp"
#include "orbelin-tui/app/entry/error_report.hpp"
#include "orbelin-tui/app/entry/screen.hpp"
#include "orbelin-tui/app/focus/focus_grid.hpp"
#include "orbelin-tui/app/frame/page_bodies.hpp"
#include "orbelin-tui/app/run_loop/run_loop.hpp"
#include "orbelin-tui/app/state/app.hpp"
#include "orbelin-tui/integration/daemon_update.hpp"
#include "orbelin-tui/integration/log_entry.hpp"
#include "orbelin-tui/integration/rpc.hpp"
#include "orbelin-tui/tui/modals/modal.hpp"
#include "platform/runtime/channel.hpp"
#include "platform/tui/buffer.hpp"

namespace orbelin::tui {

/// Fills `pages` with the drawer of every page the program has; registering again only
/// puts the same drawers back.
void register_program_pages(PageDrawers& pages);

/// One frame as the program draws it into the whole of `buffer`: the page, then the open
/// modal and the open dialog over it, registering their items in `grid`. The page
/// drawers come from `pages`, or from page_drawers() when it is null.
void draw_program_frame(app::App& app, const ModalSlot& modal, const app::Dialog& dialog,
                        toolkit::Buffer& buffer, app::FocusGrid& grid,
                        const PageDrawers* pages = nullptr);

/// Everything the program's loop uses: the daemon services, the frame with the
/// pages built so far and the dialog, the globe camera and item activation.
[[nodiscard]] app::LoopServices program_services(integration::RpcClient& client);

/// Takes the notification receiver out of `app` and runs the loop's passes
/// on `screen` with `services` until the user quits or the input ends.
/// `updates` is null when the event listener did not start. Fails when a
/// frame cannot be written or waiting on the terminal fails.
[[nodiscard]] std::expected<void, app::ProgramError> run_loop(Screen& screen, app::App& app,
                                                              const app::LoopServices& services,
                                                              runtime::Receiver<integration::DaemonUpdate>* updates,
                                                              runtime::Receiver<integration::LogEntry>& log_receiver);

}  // namespace orbelin::tui
