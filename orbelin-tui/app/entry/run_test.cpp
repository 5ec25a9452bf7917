/*
 * Drives the whole run against a scripted fake of the OS calls and checks what reaches the
 * terminal. A fake daemon serving the demo scenario listens on the socket the run is pointed at,
 * so start-up gets as far as the terminal. Each table case scripts the input, which descriptors
 * count as terminals and one failing call. It then checks the result, the bytes written to
 * descriptor 1, the attribute calls and that every opened descriptor is closed. The second test
 * leaves the socket missing and expects failure before any OS call.
 */
#include "orbelin-tui/app/entry/run.hpp"

#include <gtest/gtest.h>

#include <algorithm>  // std::ranges::sort
#include <cerrno>     // ENOTTY, EIO, EBADF, ENXIO, EMFILE
#include <ctime>   // std::time
#include <string>  // std::string
#include <vector>  // std::vector

#include "management-interface/test_support/socket_path_env.hpp"
#include "platform/term/error.hpp"
#include "platform/term/fake_system_calls.hpp"
#include "platform/term/sequences.hpp"
#include "platform/tui/terminal.hpp"
#include "testing/fake-daemon/demo_daemon.hpp"
#include "testing/fake-daemon/demo_scenario.hpp"
#include "testing/fake-daemon/fake_daemon.hpp"
#include "testing/fake-daemon/socket_dir.hpp"

namespace orbelin::tui {
namespace {

using Call = term::FakeSystemCalls::Call;
using term::restore_sequence;
using term::setup_sequence;
using term::show_cursor_sequence;

// Runs one session with a fresh App and log channel; the fake answers every OS call, with input on
// descriptor 0 and output on descriptor 1.
std::expected<void, app::ProgramError> run_on(term::FakeSystemCalls& os) {
  app::App app;
  auto [log_sender, log_receiver] = runtime::bounded_channel<integration::LogEntry>(integration::kLogChannelCapacity);
  return run(app, std::move(log_sender), std::move(log_receiver), TerminalIo{&os, 0, 1});
}

std::size_t count(const term::FakeSystemCalls& os, Call call) {
  std::size_t n = 0;
  for (const auto& record : os.log) n += record.call == call ? 1 : 0;
  return n;
}

// The terminal steps of the run against a scripted terminal: what is written, and that raw
// mode is left again whenever it was entered.
TEST(RunTest, TheTerminalIsTakenOverAndGivenBackOnEveryWayOut) {
  // The daemon has to be up before the run starts, because the run connects first and only then
  // touches the terminal (see the last test).
  orbelin::testing::SocketDir dir;
  ASSERT_TRUE(dir.ok());
  orbelin::testing::FakeDaemon daemon;
  orbelin::testing::serve_scenario(daemon, orbelin::testing::build_demo_scenario(std::time(nullptr)));
  ASSERT_TRUE(daemon.start(dir.socket()).has_value());
  management::testing::ScopedSocketPathEnv env(dir.socket());

  const std::string given_back = restore_sequence() + show_cursor_sequence();
  // The loop draws one frame before it reads a key: an 80x24 terminal is too
  // small for the box, so it shows the size message. Its bytes are the
  // frame's own business; here only its place between set-up and restore counts.
  const std::string frame = "(the frame)";
  // The writes of a session that takes over the terminal, draws once and gives it back, with the
  // frame replaced by its placeholder.
  const std::vector<std::string> full_session = {setup_sequence(), frame, restore_sequence(),
                                                 show_cursor_sequence()};
  // One scripted session: the reads fed to the fake, an optional call to fail with its errno, the
  // expected error message if any, the expected writes on descriptor 1 and the expected number of
  // attribute sets.
  struct Case {
    const char* label;
    std::vector<std::string> reads;
    std::optional<std::pair<Call, int>> failure;
    std::optional<std::string> error;
    std::vector<std::string> writes;
    std::size_t set_attributes;
    std::vector<int> terminals = {0, 1};  // standard input, standard output
    int raw_fd = 0;                       // where raw mode is switched on and off
  };
  // Two attribute sets mean raw mode was entered and left; cases that fail before raw mode expect
  // no writes and none.
  const Case cases[] = {
      {"q quits", {"aq"}, std::nullopt, std::nullopt, full_session, 2},
      {"input ends", {}, std::nullopt, std::nullopt, full_session, 2},
      {"raw mode refused",
       {"q"},
       std::pair{Call::GetAttributes, ENOTTY},
       term::TermError{term::TermOp::EnterRawMode, ENOTTY}.message(),
       {},
       0},
      {"size query fails",
       {"q"},
       std::pair{Call::WindowSize, EIO},
       term::TermError{term::TermOp::QuerySize, EIO}.message(),
       {setup_sequence(), restore_sequence(), show_cursor_sequence()},
       2},
      // A failed read is dropped and the loop reads on.
      {"reading the terminal fails once", {"q"}, std::pair{Call::Read, EBADF}, std::nullopt, full_session, 2},
      {"standard input is no terminal: keys and raw mode on the controlling terminal",
       {"q"},
       std::nullopt,
       std::nullopt,
       full_session,
       2,
       {1},
       20},
      {"no controlling terminal",
       {"q"},
       std::pair{Call::OpenTerminal, ENXIO},
       "cannot open the terminal /dev/tty: No such device or address",
       {},
       0,
       {1}},
      {"resizes cannot be watched",
       {"q"},
       std::pair{Call::OpenResizeSignal, EMFILE},
       term::TermError{term::TermOp::WatchSize, EMFILE}.message(),
       {},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    term::FakeSystemCalls os;
    os.reads.assign(c.reads.begin(), c.reads.end());
    // Polls report input as ready, so the loop goes straight to the scripted reads.
    os.poll_revents = {POLLIN};
    os.terminals = c.terminals;
    // Makes the next call of that kind fail with the given errno.
    if (c.failure) os.fail_next(c.failure->first, c.failure->second);
    const auto result = run_on(os);
    if (c.error) {
      ASSERT_FALSE(result.has_value());
      EXPECT_EQ(result.error(), (app::ProgramError{*c.error, {}}));
    } else {
      EXPECT_TRUE(result.has_value()) << result.error().message;
    }
    // Only a four-write session whose second write looks like the drawn frame gets the
    // placeholder; any other shape is compared byte for byte.
    std::vector<std::string> writes = os.writes(1);
    if (writes.size() == full_session.size() && writes[1].starts_with("\x1b[?25l\x1b[2J") &&
        writes[1].find("Terminal") != std::string::npos) {
      writes[1] = frame;
    }
    EXPECT_EQ(writes, c.writes);
    EXPECT_EQ(count(os, Call::SetAttributes), c.set_attributes);
    for (const auto& record : os.log) {
      if (record.call == Call::SetAttributes || record.call == Call::GetAttributes || record.call == Call::Read) {
        // Attribute calls and reads must all go to the raw-mode descriptor: 0 normally, 20 in the
        // case whose standard input is no terminal.
        EXPECT_EQ(record.fd, c.raw_fd);
      }
    }
    // Every descriptor the run opened is closed again.
    std::vector<int> opened;
    std::vector<int> closed;
    for (const auto& record : os.log) {
      // A terminal counts as opened only in cases that script no failure, and the resize
      // descriptor only if its own open was not the failing call; sorting both lists makes the
      // order of closing irrelevant.
      if (record.call == Call::OpenTerminal && !c.failure) opened.push_back(os.opened_terminal_fd);
      if (record.call == Call::OpenResizeSignal && !(c.failure && c.failure->first == Call::OpenResizeSignal)) {
        opened.push_back(os.resize_signal_fd);
      }
      if (record.call == Call::Close) closed.push_back(record.fd);
    }
    std::ranges::sort(opened);
    std::ranges::sort(closed);
    EXPECT_EQ(opened, closed);
  }
}

// With the socket path naming a file that does not exist, the run must fail with the connection
// message and its one cause, and the fake must log no call at all.
TEST(RunTest, WithoutADaemonNothingTouchesTheTerminal) {
  orbelin::testing::SocketDir dir;
  ASSERT_TRUE(dir.ok());
  management::testing::ScopedSocketPathEnv env(dir.socket("missing.sock"));
  term::FakeSystemCalls os;
  const auto result = run_on(os);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().message, "Cannot connect to orbelin-daemon. Is the Orbelin daemon running?");
  EXPECT_EQ(result.error().causes,
            (std::vector<std::string>{"daemon RPC error: Management RPC server or client error"}));
  EXPECT_TRUE(os.log.empty());
}

}  // namespace
}  // namespace orbelin::tui
