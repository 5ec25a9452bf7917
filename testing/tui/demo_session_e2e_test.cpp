// The demo's session script: the client runs against the demo daemon in a private folder,
// and whatever way the session ends, no daemon and no folder are left behind, and the
// terminal is as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>  // termios, ICANON, ECHO
#include <unistd.h>

#include <algorithm>   // std::ranges::all_of
#include <cerrno>      // errno
#include <csignal>     // kill, SIGKILL, SIGTERM

#include <chrono>      // std::chrono
#include <filesystem>  // std::filesystem
#include <memory>      // std::unique_ptr
#include <optional>    // std::optional
#include <string>      // std::string
#include <string_view>  // std::string_view
#include <thread>      // std::this_thread
#include <vector>      // std::vector

#include "platform/term/sequences.hpp"
#include "testing/fake-daemon/socket_dir.hpp"
#include "testing/pty/pty_harness.hpp"
#include "testing/tui/tui_session.hpp"

namespace orbelin {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<pty::PtyProgram> start_session(const fs::path& tmpdir, const std::string& daemon,
                                               const std::string& scenario) {
  auto program = pty::PtyProgram::start(
      {.argv = {"bash", ORBELIN_DEMO_SESSION_SCRIPT, ORBELIN_TUI_PROGRAM, daemon, scenario},
       .columns = 80,
       .rows = 40,
       .environment = {"TMPDIR=" + tmpdir.string()},
       .separate_stderr = true,
       .frame_end = std::string(pty::kFrameEnd)});
  EXPECT_TRUE(program.has_value()) << (program ? "" : program.error());
  return program ? std::move(*program) : nullptr;
}

// The command line of the process whose /proc entry is `entry`; empty when it cannot be read
// (a process that ends while it is read fails the read with ESRCH).
std::string read_command_line(const fs::path& entry) {
  std::string cmdline;
  const int fd = ::open((entry / "cmdline").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return cmdline;
  char chunk[4096];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    cmdline.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return cmdline;
}

struct Process {
  pid_t pid = 0;
  std::string command_line;  // arguments separated by NUL bytes
};

// Processes whose command line names something inside `dir` (the demo daemon serves there, and
// the client connects there).
std::vector<Process> processes_using(const fs::path& dir) {
  std::vector<Process> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || !std::ranges::all_of(name, [](char c) { return c >= '0' && c <= '9'; })) continue;
    std::string cmdline = read_command_line(entry.path());
    if (cmdline.find(dir.string() + "/") != std::string::npos) {
      found.push_back({static_cast<pid_t>(std::stol(name)), std::move(cmdline)});
    }
  }
  return found;
}

// The client the session script started against the daemon in `dir`.
std::optional<pid_t> client_using(const fs::path& dir) {
  const std::string program = std::string(ORBELIN_TUI_PROGRAM) + '\0';
  for (const Process& process : processes_using(dir)) {
    if (process.command_line.starts_with(program)) return process.pid;
  }
  return std::nullopt;
}

// True once `dir` is empty and nothing runs from it (the script cleans up as it ends).
bool left_nothing(const fs::path& dir) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    if (fs::is_empty(dir) && processes_using(dir).empty()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

TEST(DemoSession, TheClientRunsAgainstTheDemoDaemonAndQuittingLeavesNothing) {
  testing::SocketDir tmp;
  ASSERT_TRUE(tmp.ok());
  auto session = start_session(tmp.dir(), ORBELIN_FAKE_DAEMON_PROGRAM, "disconnected");
  ASSERT_NE(session, nullptr);
  ASSERT_TRUE(session->wait_for_text("DISCONNECTED")) << session->screen() << session->error_output();
  EXPECT_FALSE(fs::is_empty(tmp.dir()));  // the private folder with the daemon's socket
  session->type("q");
  EXPECT_EQ(session->wait_exit(), 0);
  EXPECT_TRUE(left_nothing(tmp.dir()));
}

TEST(DemoSession, AHangUpEndsTheSessionAndLeavesNothing) {
  testing::SocketDir tmp;
  ASSERT_TRUE(tmp.ok());
  auto session = start_session(tmp.dir(), ORBELIN_FAKE_DAEMON_PROGRAM, "connected");
  ASSERT_NE(session, nullptr);
  ASSERT_TRUE(session->wait_for_text("CONNECTED")) << session->screen() << session->error_output();
  session.reset();  // hangs up the terminal, as closing the window does
  EXPECT_TRUE(left_nothing(tmp.dir()));
}

// The client installs no signal handler: killed, it leaves the terminal raw, on the alternate
// screen, with mouse reporting on and the cursor hidden. The script outlives it and gives the
// terminal back: the modes it saved before the client started, then the bytes the client
// writes when it quits.
TEST(DemoSession, AClientKilledByASignalGetsTheTerminalPutBack) {
  testing::SocketDir tmp;
  ASSERT_TRUE(tmp.ok());
  auto session = start_session(tmp.dir(), ORBELIN_FAKE_DAEMON_PROGRAM, "connected");
  ASSERT_NE(session, nullptr);
  ASSERT_TRUE(session->wait_for_text("CONNECTED")) << session->screen() << session->error_output();
  const std::optional<termios> raw = session->attributes();
  ASSERT_TRUE(raw.has_value());
  ASSERT_EQ(raw->c_lflag & (ICANON | ECHO), 0U);
  ASSERT_TRUE(session->alternate_screen());
  ASSERT_FALSE(session->cursor_visible());

  const std::optional<pid_t> client = client_using(tmp.dir());
  ASSERT_TRUE(client.has_value());
  ASSERT_EQ(::kill(*client, SIGKILL), 0);
  EXPECT_EQ(session->wait_exit(), 128 + SIGKILL);

  EXPECT_TRUE(session->output().ends_with(term::restore_sequence() + term::show_cursor_sequence()));
  EXPECT_TRUE(e2e::terminal_given_back(*session));
  EXPECT_TRUE(left_nothing(tmp.dir()));
}

std::size_t count_of(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + part.size())) {
    ++count;
  }
  return count;
}

// Bash holds the script's trap until the client ends. A client that then quits gave the
// terminal back itself; the bytes again would move the cursor on the main screen. A client
// killed still needs them.
TEST(DemoSession, ASignalToTheScriptPutsTheTerminalBackOnceHoweverTheClientThenEnds) {
  struct Case {
    std::string name;
    bool killed;  // the client is killed rather than told to quit
  };
  const Case cases[] = {{"the client quits", false}, {"the client is killed", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::SocketDir tmp;
    ASSERT_TRUE(tmp.ok());
    auto session = start_session(tmp.dir(), ORBELIN_FAKE_DAEMON_PROGRAM, "connected");
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(session->wait_for_text("CONNECTED"))
        << session->screen() << session->error_output();
    const std::optional<pid_t> client = client_using(tmp.dir());
    ASSERT_TRUE(client.has_value());

    ASSERT_EQ(::kill(session->pid(), SIGTERM), 0);
    if (c.killed) {
      ASSERT_EQ(::kill(*client, SIGKILL), 0);
    } else {
      session->type("q");
    }
    EXPECT_EQ(session->wait_exit(), 128 + SIGTERM);

    EXPECT_EQ(count_of(session->output(), "\x1b[?1049l"), 1U);
    EXPECT_TRUE(e2e::terminal_given_back(*session));
    EXPECT_TRUE(left_nothing(tmp.dir()));
  }
}

TEST(DemoSession, RefusesToStartWithAOneLineReasonAndLeavesNothing) {
  testing::SocketDir tmp;
  ASSERT_TRUE(tmp.ok());
  struct Case {
    fs::path tmpdir;
    std::string daemon;
    std::string scenario;
    std::string reason;
  };
  const Case cases[] = {
      {tmp.dir() / "missing" / "folder", ORBELIN_FAKE_DAEMON_PROGRAM, "connected",
       "demo: cannot make a socket folder in " + (tmp.dir() / "missing" / "folder").string()},
      {tmp.dir(), "/bin/false", "connected", "demo: the demo daemon did not start: no reason given"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    auto session = start_session(c.tmpdir, c.daemon, c.scenario);
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->wait_exit(), 1);
    EXPECT_EQ(session->error_output(), c.reason + "\n");
    EXPECT_FALSE(session->alternate_screen());
    EXPECT_TRUE(left_nothing(tmp.dir()));
  }
}

}  // namespace
}  // namespace orbelin
