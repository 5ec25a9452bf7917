#include "orbelin-tui/app/entry/run_loop.hpp"

#include <utility>  // std::move

#include "orbelin-tui/integration/tolerant_settings.hpp"

namespace orbelin::tui {

app::LoopServices daemon_services(integration::RpcClient& client) {
  app::LoopServices services;
  services.updates.get_account_data = [&client](std::string_view account_number) {
    return client.get_account_data(account_number);
  };
  services.updates.daemon_has_lwo = [] { return integration::tolerant::daemon_has_lwo(); };
  return services;
}

std::expected<void, app::ProgramError> run_loop(Screen& screen, app::App& app, const app::LoopServices& services,
                                                runtime::Receiver<integration::DaemonUpdate>* updates,
                                                runtime::Receiver<integration::LogEntry>& log_receiver) {
  if (!app.notify_receiver) {
    return std::unexpected(
        app::ProgramError{"App::new creates the notification channel; only the run loop consumes it", {}});
  }
  runtime::Receiver<std::string> notifications = std::move(*app.notify_receiver);
  app.notify_receiver.reset();

  const app::LoopTerminal terminal{screen.io.os, screen.io.input_fd, screen.io.output_fd, &screen.frames};
  if (auto ended = app::run_passes(terminal, app, services, updates, log_receiver, std::move(notifications));
      !ended) {
    return std::unexpected(app::ProgramError{ended.error().message(), {}});
  }
  return {};
}

}  // namespace orbelin::tui
