// orbelin-tui's Logs page under a pseudo-terminal, fed by the fake daemon's log stream: it
// follows the newest lines as they arrive, scrolls back to the program's own first entries
// and follows again.
#include <gtest/gtest.h>

#include <chrono>  // std::chrono::milliseconds
#include <cstdio>  // std::snprintf
#include <ctime>   // std::time
#include <string>  // std::string

#include "testing/fake-daemon/demo_daemon.hpp"
#include "testing/fake-daemon/demo_scenario.hpp"
#include "testing/fake-daemon/fake_daemon.hpp"
#include "testing/fake-daemon/socket_dir.hpp"
#include "testing/pty/pty_harness.hpp"

namespace orbelin {
namespace {

using orbelin::testing::Method;

void send_lines(orbelin::testing::FakeDaemon& daemon, int first, int last) {
  for (int n = first; n <= last; ++n) {
    char text[40];
    std::snprintf(text, sizeof text, "\x1b[32mdaemon line %03d\x1b[0m\n", n);
    orbelin_daemon::management_interface::LogMessage line;
    line.set_message(text);
    daemon.broadcast(Method::LogListen, line);
  }
}

bool shows(const pty::PtyProgram& program, const std::string& text) {
  return program.screen().find(text) != std::string::npos;
}

TEST(TuiEndToEnd, TheLogsPageFollowsDaemonLinesAndScrollsBack) {
  orbelin::testing::SocketDir dir;
  ASSERT_TRUE(dir.ok());
  orbelin::testing::FakeDaemon daemon;
  orbelin::testing::serve_scenario(daemon, orbelin::testing::build_demo_scenario(std::time(nullptr)));
  ASSERT_TRUE(daemon.start(dir.socket()).has_value());
  auto started = pty::PtyProgram::start(
      {.argv = {ORBELIN_TUI_PROGRAM, "--rpc-socket-path", dir.socket()}, .columns = 80, .rows = 40});
  ASSERT_TRUE(started.has_value()) << started.error();
  pty::PtyProgram& program = **started;
  ASSERT_TRUE(program.wait_for_text("CONNECTED")) << program.screen();
  ASSERT_TRUE(daemon.wait_for_subscribers(Method::LogListen, 1));

  program.type("4");
  ASSERT_TRUE(program.wait_for_text("orbelin-tui starting")) << program.screen();
  send_lines(daemon, 1, 120);
  ASSERT_TRUE(program.wait_for_text("[daemon] daemon line 120")) << program.screen();
  EXPECT_FALSE(shows(program, "daemon line 001"));
  EXPECT_FALSE(shows(program, "orbelin-tui starting"));

  program.type("\x1b[H");  // Home: the oldest entries, the program's own
  ASSERT_TRUE(program.wait_for_text("orbelin-tui starting")) << program.screen();
  EXPECT_FALSE(shows(program, "daemon line 120"));
  send_lines(daemon, 121, 121);  // a scrolled view stays where it is
  program.pump(std::chrono::milliseconds(300));
  EXPECT_TRUE(shows(program, "orbelin-tui starting")) << program.screen();

  program.type("\x1b[F");  // End: follow the newest again
  ASSERT_TRUE(program.wait_for_text("[daemon] daemon line 121")) << program.screen();
  send_lines(daemon, 122, 122);
  ASSERT_TRUE(program.wait_for_text("[daemon] daemon line 122")) << program.screen();

  // Narrower, the lines wrap anew and the newest still shows.
  program.resize(60, 40);
  ASSERT_TRUE(program.wait_until([](const pty::PtyProgram& p) { return p.columns() == 60; }));
  send_lines(daemon, 123, 123);
  ASSERT_TRUE(program.wait_for_text("[daemon] daemon line 123")) << program.screen();

  program.type("q");
  EXPECT_EQ(program.wait_exit(), 0);
}

}  // namespace
}  // namespace orbelin
