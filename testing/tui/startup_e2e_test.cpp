// orbelin-tui started under a pseudo-terminal: taking over the terminal and giving it back,
// and the start-up failure when no daemon listens.
#include <gtest/gtest.h>

#include <algorithm>  // std::erase
#include <ctime>      // std::time
#include <memory>     // std::unique_ptr
#include <string>     // std::string

#include "platform/term/sequences.hpp"
#include "testing/fake-daemon/demo_daemon.hpp"
#include "testing/fake-daemon/demo_scenario.hpp"
#include "testing/fake-daemon/fake_daemon.hpp"
#include "testing/fake-daemon/socket_dir.hpp"
#include "testing/pty/pty_harness.hpp"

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
                                .environment = {"ORBELIN_RPC_SOCKET_PATH=" + dir.socket("nobody.sock")}});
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
