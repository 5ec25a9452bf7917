#include "orbelin-tui/app/entry/run_loop.hpp"

#include <vector>  // std::vector

#include "platform/term/event.hpp"
#include "platform/term/input_stream.hpp"

namespace orbelin::tui {
namespace {

bool is_quit_key(const term::Event& event) {
  const auto* key = std::get_if<term::KeyEvent>(&event);
  return key != nullptr && key->kind == term::KeyKind::Press && key->code == term::KeyCode::Char &&
         key->character == U'q' && !key->modifiers.control && !key->modifiers.alt;
}

app::ProgramError terminal_failure(const term::TermError& error) { return app::ProgramError{error.message(), {}}; }

}  // namespace

std::expected<void, app::ProgramError> run_loop(Screen& screen, app::App& app, integration::RpcClient& /*client*/,
                                                runtime::Receiver<integration::DaemonUpdate>* /*updates*/,
                                                runtime::Receiver<integration::LogEntry>& /*log_receiver*/) {
  const std::optional<runtime::Receiver<std::string>> notifications = std::move(app.notify_receiver);
  app.notify_receiver.reset();

  term::SystemCalls& os = *screen.io.os;
  term::InputStream input(os, screen.io.input_fd);
  std::vector<term::Event> events;
  while (!app.quit) {
    const auto ready = term::wait_for_input(os, screen.io.input_fd, -1, input.settle_timeout(term::Clock::now()));
    if (!ready) return std::unexpected(terminal_failure(ready.error()));
    if (ready->input) {
      const std::expected<bool, term::TermError> more = input.read(term::Clock::now(), events);
      if (!more) return std::unexpected(terminal_failure(more.error()));
      if (!*more) return {};
    }
    input.settle(term::Clock::now(), events);
    for (const term::Event& event : events) {
      if (is_quit_key(event)) app.quit = true;
    }
    events.clear();
  }
  return {};
}

}  // namespace orbelin::tui
