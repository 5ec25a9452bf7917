/*
 * Runs the program against the daemon. It connects through RpcClient, loads the initial state into
 * the App and starts the optional event and log listeners. It then opens the controlling terminal
 * and the resize signal, starts a terminal session sized to the output, and hands everything to
 * run_loop. A connection failure is reported before the terminal is touched, and each terminal
 * step's error becomes a ProgramError with no causes. The listeners live in local optionals, so
 * they end when run returns.
 */
#include "orbelin-tui/app/entry/run.hpp"

#include <optional>  // std::optional
#include <utility>   // std::move

#include <fmt/format.h>

#include "logging/logging.hpp"
#include "orbelin-tui/app/entry/run_loop.hpp"
#include "orbelin-tui/app/entry/startup.hpp"
#include "orbelin-tui/app/state/client_version.hpp"
#include "orbelin-tui/integration/event_listener.hpp"
#include "orbelin-tui/integration/listener_thread.hpp"
#include "platform/term/resize_signal.hpp"
#include "platform/term/session.hpp"
#include "platform/term/size.hpp"
#include "platform/term/terminal_device.hpp"

namespace orbelin::tui {
namespace {

using app::kStartupLogTarget;

// Only the terminal error's message is kept; unlike the connect failure, no cause chain is
// attached.
app::ProgramError terminal_failure(const term::TermError& error) { return app::ProgramError{error.message(), {}}; }

}  // namespace

std::expected<void, app::ProgramError> run(app::App& app, runtime::BoundedSender<integration::LogEntry> log_sender,
                                           runtime::Receiver<integration::LogEntry> log_receiver, TerminalIo io) {
  logging::info(kStartupLogTarget, fmt::format("orbelin-tui starting (version {})", app::CLIENT_VERSION));

  std::expected<integration::RpcClient, integration::CallError> connected = integration::RpcClient::connect();
  // caused_by keeps the connect error's chain as the causes below kCannotConnectMessage, so the
  // report shows the fixed message first and then the reasons.
  if (!connected) return std::unexpected(app::ProgramError::caused_by(kCannotConnectMessage, connected.error()));
  integration::RpcClient client = std::move(*connected);
  logging::info(kStartupLogTarget, "Connected to orbelin-daemon");

  app::run_initial_resync(app, client);
  // Reads app.daemon_version only after the resync has run on app.
  app::check_daemon_version(app.daemon_version);

  std::optional<integration::EventListener> event_listener;
  // A listener that fails to start is only logged as a warning. The program goes on, and run_loop
  // then gets a null updates receiver in place of the listener's.
  if (auto started = integration::RpcClient::start_event_listener(app.wake)) {
    event_listener.emplace(std::move(*started));
  } else {
    logging::warn(kStartupLogTarget,
                  fmt::format("Daemon event listener failed to start: {}. UI will fall back to manual refresh.",
                              started.error().display()));
  }
  std::optional<integration::ListenerThread> log_listener;
  if (auto started = integration::RpcClient::start_log_listener(std::move(log_sender))) {
    log_listener.emplace(std::move(*started));
  } else {
    logging::warn(kStartupLogTarget,
                  fmt::format("Daemon log listener failed to start: {}. The Logs page will show TUI tracing only.",
                              started.error().display()));
  }

  // Keys come from, and raw mode is set on, the controlling terminal, also
  // when standard input is redirected; frames go to standard output.
  std::expected<term::TerminalDevice, term::TermError> device = term::TerminalDevice::open(*io.os, io.input_fd);
  // Every return before the session starts leaves the terminal as it was found.
  if (!device) return std::unexpected(terminal_failure(device.error()));
  std::expected<term::ResizeSignal, term::TermError> resizes = term::ResizeSignal::open(*io.os);
  if (!resizes) return std::unexpected(terminal_failure(resizes.error()));
  // A failure from here on returns with the session still held, whose
  // destructor gives the terminal back.
  std::expected<term::TerminalSession, term::TermError> session =
      term::TerminalSession::start(*io.os, device->fd(), io.output_fd);
  // The session works on the device's descriptor, not io.input_fd, so raw mode lands on the
  // controlling terminal even when standard input is redirected.
  if (!session) return std::unexpected(terminal_failure(session.error()));
  const std::expected<term::WindowSize, term::TermError> size = term::query_size(*io.os, io.output_fd);
  // The size comes from the output descriptor, where frames are written. The frame buffer starts
  // at that size.
  if (!size) return std::unexpected(terminal_failure(size.error()));
  // input_fd is swapped for the device's descriptor, so the loop reads keys from the controlling
  // terminal.
  Screen screen{.io = TerminalIo{.os = io.os, .input_fd = device->fd(), .output_fd = io.output_fd},
                .resize_fd = resizes->fd(),
                .frames = toolkit::Terminal(toolkit::Rect{0, 0, size->columns, size->rows})};

  std::expected<void, app::ProgramError> result =
      run_loop(screen, app, program_services(client), event_listener ? &event_listener->updates : nullptr,
               log_receiver);

  // The terminal is restored here rather than left to the destructor, so a restore error can be
  // reported. That error replaces even a run loop failure.
  if (const auto restored = session->restore(); !restored) return std::unexpected(terminal_failure(restored.error()));
  return result;
}

}  // namespace orbelin::tui
