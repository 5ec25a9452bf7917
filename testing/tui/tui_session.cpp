/*
 * Builds one end-to-end session and tears it down: a fake daemon on a private socket, optionally
 * driven by a demo clock thread, and the program under a pseudo-terminal pointed at that socket.
 * start runs the steps in order: socket folder, scenario, daemon, program, then it waits for the
 * first frame and both stream subscriptions before handing the session over. The waiting helpers
 * poll a condition while pumping the program's output in short rounds, so a program blocked on
 * writing its frame keeps moving. The free helpers read the emulated screen: a row by its text,
 * the last "[" after a label, and the terminal's modes compared with those the program found.
 */
#include "testing/tui/tui_session.hpp"

#include <algorithm>  // std::ranges::equal
#include <ctime>    // std::time
#include <utility>  // std::move

namespace orbelin::e2e {
namespace {

// How often the clock thread ticks the demo daemon with the wall-clock time.
constexpr auto kClockStep = std::chrono::milliseconds{20};
// How long each round of wait_until reads the program's output before it checks the condition
// again.
constexpr auto kPumpStep = std::chrono::milliseconds{10};

}  // namespace

std::expected<std::unique_ptr<TuiSession>, std::string> TuiSession::start(SessionOptions options) {
  // The constructor is private, so std::make_unique cannot reach it.
  std::unique_ptr<TuiSession> session(new TuiSession());
  if (!session->dir_.ok()) return std::unexpected(std::string("cannot make the socket folder"));
  session->socket_path_ = session->dir_.socket();

  testing::DemoScenario scenario = testing::build_demo_scenario(std::time(nullptr), options.start);
  // A behaving daemon needs ticks; the jthread's loop ends once its stop token is requested, which
  // the destructor does.
  if (options.behave) {
    session->demo_ = std::make_unique<testing::DemoDaemon>(session->daemon_, std::move(scenario), options.pace);
    session->clock_ = std::jthread([demo = session->demo_.get()](std::stop_token stop) {
      while (!stop.stop_requested()) {
        demo->tick(std::chrono::system_clock::now());
        std::this_thread::sleep_for(kClockStep);
      }
    });
  } else {
    // Without behaviour the daemon only answers with the scenario's fixed replies and nothing
    // ticks.
    testing::serve_scenario(session->daemon_, scenario);
  }
  // The daemon listens before the program starts, because the program connects at start-up and
  // exits with an error when nothing answers.
  if (auto started = session->daemon_.start(session->socket_path_); !started) {
    return std::unexpected("the daemon did not start: " + started.error());
  }

  // Extra arguments go after the socket option, never before it.
  std::vector<std::string> argv = {ORBELIN_TUI_PROGRAM, "--rpc-socket-path", session->socket_path_};
  argv.insert(argv.end(), options.arguments.begin(), options.arguments.end());
  auto program = pty::PtyProgram::start({.argv = std::move(argv),
                                         .columns = options.columns,
                                         .rows = options.rows,
                                         .environment = std::move(options.environment),
                                         .separate_stderr = options.separate_stderr,
                                         .frame_end = std::string(pty::kFrameEnd)});
  if (!program) return std::unexpected("the program did not start: " + program.error());
  session->program_ = std::move(*program);

  // Events pushed before the program listens would go nowhere: wait for both streams. A
  // start on a loaded machine can be slow, so the first frame gets the daemon's long guard.
  if (!session->program_->wait_for_text("orbelin-tui", orbelin::testing::kWaitGuard)) {
    return std::unexpected("no first frame; " + session->describe_program());
  }
  // The log stream is waited for only once the events stream is followed.
  if (!session->wait_for_subscribers(Method::EventsListen) || !session->wait_for_subscribers(Method::LogListen)) {
    return std::unexpected("the program does not follow the daemon's streams; " + session->describe_program());
  }
  return session;
}

TuiSession::~TuiSession() {
  // The program goes first; then the clock thread is stopped and joined, so it no longer touches
  // demo_ when the members are destroyed.
  program_.reset();
  if (clock_.joinable()) {
    clock_.request_stop();
    clock_.join();
  }
}

std::string TuiSession::describe_program() {
  // A short wait tells an ended program (reaped, with its status) from one that hangs.
  program_->wait_exit(std::chrono::milliseconds{50});
  return "the program: " + program_->process_state() + "; it wrote " +
         std::to_string(program_->output().size()) + " bytes; the screen:\n" + program_->screen() +
         "\nstandard error:\n" + program_->error_output() +
         "\nthe daemon's requests: " + std::to_string(daemon_.request_count());
}

bool TuiSession::wait_until(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    // The condition is checked once more at the deadline, so a state reached during the last pump
    // still counts.
    if (std::chrono::steady_clock::now() >= deadline) return condition();
    program_->pump(kPumpStep);
  }
  return true;
}

bool TuiSession::click_button_of(std::string_view label) {
  std::optional<pty::Position> button;
  // button is rewritten on each check and stays empty when the label or its button never shows
  // before the timeout.
  program_->wait_until([&](const pty::PtyProgram& p) {
    button = last_button_after(p, label);
    return button.has_value();
  });
  if (!button) return false;
  program_->click(*button);
  return true;
}

std::optional<int> TuiSession::quit() {
  program_->type("q");
  return program_->wait_exit();
}

// Scans the rows from the top, so the first row holding the text wins.
std::string row_with(const pty::PtyProgram& program, std::string_view text) {
  for (const std::string& row : program.rows()) {
    if (row.find(text) != std::string::npos) return row;
  }
  return {};
}

// Fails when the attributes cannot be read now; otherwise every mode field and each control
// character must match the initial ones.
bool terminal_given_back(const pty::PtyProgram& program) {
  const std::optional<termios> now = program.attributes();
  const termios& before = program.initial_attributes();
  return now.has_value() && now->c_iflag == before.c_iflag && now->c_oflag == before.c_oflag &&
         now->c_cflag == before.c_cflag && now->c_lflag == before.c_lflag &&
         std::ranges::equal(now->c_cc, before.c_cc) && !program.alternate_screen() && program.cursor_visible();
}

std::optional<pty::Position> last_button_after(const pty::PtyProgram& program,
                                               std::string_view label) {
  const std::optional<pty::Position> at = program.find_text(label);
  if (!at) return std::nullopt;
  std::optional<pty::Position> button;
  // The scan starts at the label's first column and keeps the last "[", so a row "Encrypted DNS
  // proxy  [ ] [Use]" gives the column of "[Use]", and any "[" left of the label is ignored.
  for (int x = at->column; x < program.columns(); ++x) {
    if (program.cell(x, at->row).text == "[") button = pty::Position{.column = x, .row = at->row};
  }
  return button;
}

}  // namespace orbelin::e2e
