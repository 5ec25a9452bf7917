// orbelin-tui started under a pseudo-terminal: taking over the terminal and giving it back,
// and the start-up failure when no daemon listens.
#include <fcntl.h>   // O_RDONLY
#include <gtest/gtest.h>
#include <signal.h>    // kill, SIGSTOP, SIGCONT
#include <spawn.h>     // posix_spawn
#include <sys/wait.h>  // waitpid
#include <unistd.h>    // pipe, read, close

#include <algorithm>  // std::erase
#include <ctime>      // std::time
#include <memory>     // std::unique_ptr
#include <string>     // std::string
#include <vector>     // std::vector

#include "platform/term/sequences.hpp"
#include "testing/fake-daemon/demo_daemon.hpp"
#include "testing/fake-daemon/demo_scenario.hpp"
#include "testing/fake-daemon/fake_daemon.hpp"
#include "testing/fake-daemon/socket_dir.hpp"
#include "testing/pty/pty_harness.hpp"
#include "testing/tui/tui_session.hpp"

namespace orbelin {
namespace {

using orbelin::testing::Method;

std::unique_ptr<pty::PtyProgram> start_or_fail(const pty::Options& options) {
  auto program = pty::PtyProgram::start(options);
  EXPECT_TRUE(program.has_value()) << (program ? "" : program.error());
  return program ? std::move(*program) : nullptr;
}

TEST(TuiEndToEnd, QuitGivesTheTerminalBackInOrderAndExitsZero) {
  orbelin::testing::SocketDir dir;
  ASSERT_TRUE(dir.ok());
  orbelin::testing::FakeDaemon daemon;
  orbelin::testing::serve_scenario(daemon, orbelin::testing::build_demo_scenario(std::time(nullptr)));
  ASSERT_TRUE(daemon.start(dir.socket()).has_value());

  // The option wins over an inherited variable naming a socket nobody serves.
  auto program = start_or_fail({.argv = {ORBELIN_TUI_PROGRAM, "--rpc-socket-path", dir.socket()},
                                .columns = 80,
                                .rows = 40,
                                .environment = {"ORBELIN_RPC_SOCKET_PATH=" + dir.socket("nobody.sock")},
                                .frame_end = std::string(pty::kFrameEnd)});
  ASSERT_NE(program, nullptr);
  ASSERT_TRUE(program->wait_until([](const pty::PtyProgram& p) { return p.alternate_screen(); })) << program->output();
  EXPECT_TRUE(program->output().starts_with(term::setup_sequence()));
  // Resynced, and both listeners follow their streams before the loop runs.
  EXPECT_EQ(daemon.request_count(Method::GetRelayLocations), 1U);
  EXPECT_TRUE(daemon.wait_for_subscribers(Method::EventsListen, 1));
  EXPECT_TRUE(daemon.wait_for_subscribers(Method::LogListen, 1));

  // The frame shows the resynced state: the box, its tabs and the status page.
  EXPECT_TRUE(program->wait_for_text("orbelin-tui")) << program->screen();
  EXPECT_TRUE(program->wait_for_text("Status")) << program->screen();
  EXPECT_TRUE(program->wait_for_text("CONNECTED")) << program->screen();

  program->type("x");
  program->type("q");
  EXPECT_EQ(program->wait_exit(), 0);
  const std::string& output = program->output();
  EXPECT_TRUE(output.ends_with(term::restore_sequence() + term::show_cursor_sequence()));
  EXPECT_FALSE(program->alternate_screen());
  EXPECT_TRUE(program->cursor_visible());
  // The listeners were stopped before the program ended.
  EXPECT_TRUE(daemon.wait_for_no_subscribers(Method::EventsListen));
  EXPECT_TRUE(daemon.wait_for_no_subscribers(Method::LogListen));
}

TEST(TuiEndToEnd, WithoutADaemonTheErrorChainGoesToStandardErrorAndTheTerminalIsLeftAlone) {
  orbelin::testing::SocketDir dir;
  ASSERT_TRUE(dir.ok());
  auto program = start_or_fail({.argv = {ORBELIN_TUI_PROGRAM},
                                .environment = {"ORBELIN_RPC_SOCKET_PATH=" + dir.socket("missing.sock")},
                                .separate_stderr = true});
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(program->wait_exit(), 1);

  // Nothing reached the terminal: no set-up, no restore, no text.
  EXPECT_EQ(program->output(), "");
  EXPECT_EQ(program->error_output(),
            "Error: Cannot connect to orbelin-daemon. Is the Orbelin daemon running?\n"
            "\n"
            "Caused by:\n"
            "    daemon RPC error: Management RPC server or client error\n");
  EXPECT_FALSE(program->alternate_screen());
}

// A demo daemon on a fresh socket.
struct DemoDaemonFixture {
  orbelin::testing::SocketDir dir;
  orbelin::testing::FakeDaemon daemon;

  bool start() {
    orbelin::testing::serve_scenario(daemon, orbelin::testing::build_demo_scenario(std::time(nullptr)));
    return dir.ok() && daemon.start(dir.socket()).has_value();
  }
};

// The program at 80 x 40 against `fixture`'s daemon, once it shows the connected state; null
// (and the test failed) when it does not get there.
std::unique_ptr<pty::PtyProgram> start_connected(const DemoDaemonFixture& fixture) {
  auto program = start_or_fail({.argv = {ORBELIN_TUI_PROGRAM, "--rpc-socket-path", fixture.dir.socket()},
                                .columns = 80,
                                .rows = 40,
                                .frame_end = std::string(pty::kFrameEnd)});
  if (program != nullptr && !program->wait_for_text("CONNECTED", orbelin::testing::kWaitGuard)) {
    ADD_FAILURE() << program->process_state() << "\n" << program->output();
    return nullptr;
  }
  return program;
}

TEST(TuiEndToEnd, WithInputFromDevNullKeysStillComeFromTheTerminal) {
  DemoDaemonFixture fixture;
  ASSERT_TRUE(fixture.start());
  auto program = start_or_fail({.argv = {ORBELIN_TUI_PROGRAM, "--rpc-socket-path", fixture.dir.socket()},
                                .columns = 80,
                                .rows = 40,
                                .stdin_null = true,
                                .frame_end = std::string(pty::kFrameEnd)});
  ASSERT_NE(program, nullptr);
  EXPECT_TRUE(program->wait_for_text("CONNECTED")) << program->output();
  // Raw mode is on the terminal, not on /dev/null.
  const std::optional<termios> during = program->attributes();
  ASSERT_TRUE(during.has_value());
  EXPECT_EQ(during->c_lflag & (ICANON | ECHO), 0U);

  program->type("4");  // the Logs tab
  EXPECT_TRUE(program->wait_for_no_text("CONNECTED")) << program->screen();
  program->type("q");
  EXPECT_EQ(program->wait_exit(), 0);
  EXPECT_TRUE(program->output().ends_with(term::restore_sequence() + term::show_cursor_sequence()));
  EXPECT_TRUE(e2e::terminal_given_back(*program));
}

TEST(TuiEndToEnd, AResizeRedrawsAtTheNewSizeAtOnce) {
  DemoDaemonFixture fixture;
  ASSERT_TRUE(fixture.start());
  auto program = start_connected(fixture);
  ASSERT_NE(program, nullptr);

  // Nothing animates once the start-up flight is over, so only the signal can bring these.
  program->pump(std::chrono::milliseconds{1500});
  program->resize(40, 30);
  EXPECT_TRUE(program->wait_for_text("Currently 40 x 30", std::chrono::milliseconds{5000})) << program->screen();
  program->resize(70, 36);
  EXPECT_TRUE(program->wait_until(
      [](const pty::PtyProgram& p) {
        return p.screen().find("CONNECTED") != std::string::npos &&
               p.screen().find("Terminal too small") == std::string::npos;
      },
      std::chrono::milliseconds{5000}, pty::Check::Absence))
      << program->screen();
  // The box is centred in the new width: its title row starts 10 columns in.
  const std::string top = program->row(0);
  EXPECT_EQ(top.find_first_not_of(' '), 10U) << program->screen();
  program->type("q");
  EXPECT_EQ(program->wait_exit(), 0);
}

// A terminal that drops the cells it loses when it shrinks (libvterm does) and is grown back
// before the program looks at its size: the size is the one drawn last, and yet the whole
// frame comes back. Stopped meanwhile, the program sees the two resizes as one signal.
TEST(TuiEndToEnd, ResizesBackToTheSameSizeRepaintTheWholeFrame) {
  DemoDaemonFixture fixture;
  ASSERT_TRUE(fixture.start());
  auto program = start_connected(fixture);
  ASSERT_NE(program, nullptr);
  // Nothing animates once the start-up flight is over, so only the signal can bring a frame.
  program->pump(std::chrono::milliseconds{1500});
  const std::vector<std::string> whole = program->rows();
  const auto back_whole = [&](const pty::PtyProgram& p) { return p.rows() == whole; };

  program->resize(20, 5);
  program->resize(80, 40);
  EXPECT_TRUE(program->wait_until(back_whole, std::chrono::milliseconds{5000})) << program->screen();

  ASSERT_EQ(::kill(program->pid(), SIGSTOP), 0);
  program->resize(20, 5);
  program->resize(80, 40);
  ASSERT_NE(program->rows(), whole) << "the emulator keeps only what fitted the small size";
  ASSERT_EQ(::kill(program->pid(), SIGCONT), 0);
  EXPECT_TRUE(program->wait_until(back_whole, std::chrono::milliseconds{5000})) << program->screen();

  program->type("q");
  EXPECT_EQ(program->wait_exit(), 0);
}

// A terminal 0 columns wide, then a usable size again: the program lives through it and
// draws its frame again.
TEST(TuiEndToEnd, AZeroColumnTerminalIsLivedThrough) {
  DemoDaemonFixture fixture;
  ASSERT_TRUE(fixture.start());
  auto program = start_connected(fixture);
  ASSERT_NE(program, nullptr);
  program->resize(0, 40);
  program->pump(std::chrono::milliseconds{300});
  program->resize(80, 40);
  EXPECT_TRUE(program->wait_for_text("CONNECTED", std::chrono::milliseconds{5000})) << program->screen();
  program->type("q");
  EXPECT_EQ(program->wait_exit(), 0);
}

// Started in a session of its own with input that is no terminal: nothing to read keys from.
TEST(TuiEndToEnd, WithoutAControllingTerminalTheSetUpFailsNamingTheTerminal) {
  DemoDaemonFixture fixture;
  ASSERT_TRUE(fixture.start());
  int out[2];
  int err[2];
  ASSERT_EQ(::pipe(out), 0);
  ASSERT_EQ(::pipe(err), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  std::string socket = fixture.dir.socket();
  std::string program = ORBELIN_TUI_PROGRAM;
  std::string option = "--rpc-socket-path";
  char* argv[] = {program.data(), option.data(), socket.data(), nullptr};
  pid_t pid = -1;
  ASSERT_EQ(::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(out[1]);
  ::close(err[1]);
  const auto read_all = [](int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return text;
  };
  const std::string error = read_all(err[0]);
  const std::string output = read_all(out[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(error, "Error: cannot open the terminal /dev/tty: No such device or address\n");
  EXPECT_EQ(output, "");
  // It connected first: terminal set-up comes after the resync.
  EXPECT_EQ(fixture.daemon.request_count(Method::GetRelayLocations), 1U);
}

TEST(TuiEndToEnd, WithoutADaemonTheErrorChainIsPrintedAndTheTerminalIsLeftAlone) {
  orbelin::testing::SocketDir dir;
  ASSERT_TRUE(dir.ok());
  auto program = start_or_fail({.argv = {ORBELIN_TUI_PROGRAM},
                                .environment = {"ORBELIN_RPC_SOCKET_PATH=" + dir.socket("missing.sock")}});
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(program->wait_exit(), 1);

  std::string output = program->output();
  // The terminal still turns each line feed into CR LF: it never left its normal mode.
  EXPECT_NE(output.find("\r\n"), std::string::npos) << output;
  std::erase(output, '\r');
  EXPECT_EQ(output,
            "Error: Cannot connect to orbelin-daemon. Is the Orbelin daemon running?\n"
            "\n"
            "Caused by:\n"
            "    daemon RPC error: Management RPC server or client error\n");
  EXPECT_FALSE(program->alternate_screen());
}

}  // namespace
}  // namespace orbelin
