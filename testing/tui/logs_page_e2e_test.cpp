// The Logs tab end to end, fed by the fake daemon's log stream: it follows the newest lines as
// they arrive, scrolls back to the program's own first entries and stays there, follows again,
// and wraps anew at a new terminal width.
#include <gtest/gtest.h>

#include <chrono>  // std::chrono::milliseconds
#include <cstdio>  // std::snprintf
#include <string>  // std::string

#include "testing/tui/tui_session.hpp"

namespace orbelin::e2e {
namespace {

void send_lines(testing::FakeDaemon& daemon, int first, int last) {
  for (int n = first; n <= last; ++n) {
    char text[40];
    std::snprintf(text, sizeof text, "\x1b[32mdaemon line %03d\x1b[0m\n", n);
    orbelin_daemon::management_interface::LogMessage line;
    line.set_message(text);
    daemon.broadcast(Method::LogListen, line);
  }
}

TEST(LogsEndToEnd, FollowsDaemonLinesScrollsBackAndFollowsAgain) {
  // Without the demo's behaviour: the only daemon lines are the test's.
  auto started = TuiSession::start({.behave = false});
  ASSERT_TRUE(started.has_value()) << (started ? "" : started.error());
  TuiSession& session = **started;
  const auto shows = [&](const std::string& text) { return session.screen().find(text) != std::string::npos; };

  session.type("4");
  ASSERT_TRUE(session.wait_for("orbelin-tui starting")) << session.screen();
  send_lines(session.daemon(), 1, 120);
  ASSERT_TRUE(session.wait_for("[daemon] daemon line 120")) << session.screen();
  EXPECT_FALSE(shows("daemon line 001"));
  EXPECT_FALSE(shows("orbelin-tui starting"));

  session.type(keys::kHome);  // the oldest entries: the program's own
  ASSERT_TRUE(session.wait_for("orbelin-tui starting")) << session.screen();
  EXPECT_FALSE(shows("daemon line 120"));
  send_lines(session.daemon(), 121, 121);  // a scrolled view stays where it is
  session.program().pump(std::chrono::milliseconds(300));
  EXPECT_TRUE(shows("orbelin-tui starting")) << session.screen();

  session.type(keys::kEnd);  // follow the newest again
  ASSERT_TRUE(session.wait_for("[daemon] daemon line 121")) << session.screen();
  send_lines(session.daemon(), 122, 122);
  ASSERT_TRUE(session.wait_for("[daemon] daemon line 122")) << session.screen();

  // At another width the lines are wrapped anew, and the newest still shows.
  session.program().resize(60, 40);
  send_lines(session.daemon(), 123, 123);
  ASSERT_TRUE(session.wait_for("[daemon] daemon line 123")) << session.screen();

  EXPECT_EQ(session.quit(), 0) << session.screen();
}

// A polling engine gRPC would abort the first call with (unknown, empty, or one that cannot
// wait) is replaced: the program connects, and the warning names the value on the Logs page.
TEST(LogsEndToEnd, AnUnusablePollingEngineIsReplacedWithAWarning) {
  for (const char* value : {"epollex", "", "none"}) {
    SCOPED_TRACE(std::string("GRPC_POLL_STRATEGY=") + value);
    auto started =
        TuiSession::start({.behave = false, .environment = {std::string("GRPC_POLL_STRATEGY=") + value}});
    ASSERT_TRUE(started.has_value()) << (started ? "" : started.error());
    TuiSession& session = **started;
    session.type("4");
    ASSERT_TRUE(session.wait_for("GRPC_POLL_STRATEGY")) << session.screen();
    const std::string warning = session.screen();
    EXPECT_NE(warning.find("WARN"), std::string::npos) << warning;
    EXPECT_NE(warning.find(std::string("\"") + value + "\""), std::string::npos) << warning;
    EXPECT_EQ(session.quit(), 0) << session.screen();
  }
}

}  // namespace
}  // namespace orbelin::e2e
