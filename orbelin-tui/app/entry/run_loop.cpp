/*
 * Turns the program's pages, drawing and input handlers into the LoopServices that the generic run
 * passes call, and runs those passes. program_services first registers every page drawer in the
 * shared page_drawers() table, then fills in the callbacks. Most callbacks capture the RpcClient
 * by reference, so the client must outlive both the services and the loop. run_loop takes the
 * App's notification receiver once, packs the Screen into a LoopTerminal and turns a failed pass
 * into a ProgramError.
 */
#include "orbelin-tui/app/entry/run_loop.hpp"

#include <utility>  // std::move

#include "orbelin-tui/app/actions/activate.hpp"
#include "orbelin-tui/app/actions/dialog_view.hpp"
#include "orbelin-tui/app/frame/frame.hpp"
#include "orbelin-tui/app/frame/page_bodies.hpp"
#include "orbelin-tui/app/logs_page/logs_page.hpp"
#include "orbelin-tui/integration/lwo_flag.hpp"
#include "orbelin-tui/tui/account_page/account_actions.hpp"
#include "orbelin-tui/tui/account_page/account_page.hpp"
#include "orbelin-tui/tui/globe/camera.hpp"
#include "orbelin-tui/tui/globe/target.hpp"
#include "orbelin-tui/tui/location_actions/location_actions.hpp"
#include "orbelin-tui/tui/location_page/location_page.hpp"
#include "orbelin-tui/tui/modals/modal_keys.hpp"
#include "orbelin-tui/tui/modals/modal_view.hpp"
#include "orbelin-tui/tui/settings/mtu_field.hpp"
#include "orbelin-tui/tui/settings/settings_actions.hpp"
#include "orbelin-tui/tui/settings/settings_pages.hpp"
#include "orbelin-tui/tui/status_page/status_page.hpp"

namespace orbelin::tui {

namespace {

// The services that reach the daemon: the account-data follow-up and the LWO flag.
app::LoopServices daemon_services(integration::RpcClient& client) {
  app::LoopServices services;
  // The client is captured by reference, so every account-data request goes through the caller's
  // client.
  services.updates.get_account_data = [&client](std::string_view account_number) {
    return client.get_account_data(account_number);
  };
  // The LWO check does not use the client; it calls integration::tolerant directly.
  services.updates.daemon_has_lwo = [] { return integration::tolerant::daemon_has_lwo(); };
  return services;
}

}  // namespace

void register_program_pages(PageDrawers& pages) {
  register_status_page(pages);
  register_location_pages(pages);
  account::register_account_pages(pages);
  settings::register_settings_pages(pages);
  app::register_logs_page(pages);
}

void draw_program_frame(app::App& app, const ModalSlot& modal, const app::Dialog& dialog, toolkit::Buffer& buffer,
                        app::FocusGrid& grid, const PageDrawers* pages) {
  ModalLayer modal_layer;
  if (modal) {
    // The lambda captures modal by reference, so the layer is valid only during this call's draw.
    modal_layer = [&modal](toolkit::Buffer& frame, toolkit::Rect area, app::FocusGrid& items) {
      draw_modal(frame, area, modal, items);
    };
  }
  // mtu_input_changed is read from app on each frame, so the frame reflects the current field
  // state.
  const DrawContext context{.app = app,
                            .grid = grid,
                            .modal = std::move(modal_layer),
                            .dialog = &dialog,
                            .draw_dialog = draw_dialog,
                            .mtu_input_changed = app.mtu_input_changed(),
                            .pages = pages};
  draw(context, buffer, buffer.area());
}

app::LoopServices program_services(integration::RpcClient& client) {
  // Fills the process-wide table, so later draws without a pages pointer find these drawers.
  // Calling it again puts back the same drawers.
  register_program_pages(page_drawers());
  app::LoopServices services = daemon_services(client);
  services.draw = [](app::App& app, const ModalSlot& modal, const app::Dialog& dialog, toolkit::Buffer& buffer,
                     app::FocusGrid& grid) { draw_program_frame(app, modal, dialog, buffer, grid); };
  services.update_camera = [](app::App& app) {
    // The camera target is recomputed from the tunnel state and settings, at the current
    // steady-clock time, each time the loop calls this.
    globe::update_camera_target(app.globe_camera, app.tunnel_state, app.settings, std::chrono::steady_clock::now());
  };
  services.input.scroll_logs = [](app::App& app, app::LogScroll move) { app::scroll(app.logs_view, move); };
  services.input.expand_or_collapse = select_location::expand_or_collapse;
  services.input.mtu_key = [&client](const term::KeyEvent& key, app::App& app) {
    return settings::handle_mtu_key(key, app, client);
  };
  services.input.submit_mtu = [&client](app::App& app) { submit_mtu(app, client); };
  services.input.activate = [&client](app::ActionId id, app::App& app, ModalSlot& modal,
                                      app::Dialog& dialog) {
    // This table is static, so it is built on the first activation and shared by every later one.
    // It holds only free functions and captures nothing, client included.
    static const ActionRoutes routes{.select_location = select_location::handle_key,
                                     .reveal_selection = select_location::reveal_selection,
                                     .account = account::handle_key,
                                     .settings = settings::handle_key};
    activate(id, app, client, modal, dialog, routes);
  };
  services.input.modal_key = [&client](const term::KeyEvent& key, app::App& app, ModalSlot& modal) {
    handle_modal_key(modal, app, client, key);
  };
  return services;
}

std::expected<void, app::ProgramError> run_loop(Screen& screen, app::App& app, const app::LoopServices& services,
                                                runtime::Receiver<integration::DaemonUpdate>* updates,
                                                runtime::Receiver<integration::LogEntry>& log_receiver) {
  // A second run_loop on the same App finds the receiver already taken and fails here, so it is
  // never consumed twice.
  if (!app.notify_receiver) {
    return std::unexpected(
        app::ProgramError{"App::new creates the notification channel; only the run loop consumes it", {}});
  }
  runtime::Receiver<std::string> notifications = std::move(*app.notify_receiver);
  // Resetting after the move leaves app with an empty optional; from here the loop alone owns the
  // receiver.
  app.notify_receiver.reset();

  // frames points into screen, so screen must outlive run_passes.
  const app::LoopTerminal terminal{.os = screen.io.os,
                                   .input_fd = screen.io.input_fd,
                                   .output_fd = screen.io.output_fd,
                                   .resize_fd = screen.resize_fd,
                                   .frames = &screen.frames};
  if (auto ended = app::run_passes(terminal, app, services, updates, log_receiver, std::move(notifications));
      !ended) {
    // Only the pass error's message is kept, with no causes, so the report shows a single line.
    return std::unexpected(app::ProgramError{ended.error().message(), {}});
  }
  return {};
}

}  // namespace orbelin::tui
