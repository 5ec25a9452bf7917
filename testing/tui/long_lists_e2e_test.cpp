// orbelin-tui on the smallest terminal it draws for, with a list longer than its page: what
// does not fit is neither shown nor reachable, and the page's own button stays.
#include <google/protobuf/wrappers.pb.h>
#include <gtest/gtest.h>

#include <cstddef>   // std::size_t
#include <memory>    // std::unique_ptr
#include <optional>  // std::optional
#include <string>    // std::string
#include <utility>   // std::pair

#include "testing/tui/tui_session.hpp"

namespace orbelin::e2e {
namespace {

constexpr pty::Color kYellow{.is_default = false, .index = 3};

// The number and text of the screen row that shows the focus (the focused item is drawn
// yellow); none when nothing on the screen is.
std::optional<std::pair<int, std::string>> focused_row(const pty::PtyProgram& program) {
  for (int y = 0; y < program.row_count(); ++y) {
    for (int x = 0; x < program.columns(); ++x) {
      if (program.cell(x, y).foreground == kYellow) return std::pair{y, program.row(y)};
    }
  }
  return std::nullopt;
}

// Split tunneling at 46 x 30 with more processes than rows: "[Add PID]" is clicked again and
// again while the list grows past the page; then Up and Down walk every drawn row and stop at
// the last one shown, so Enter removes a process the user can see.
TEST(LongListsEndToEnd, SplitTunnelingOnTheSmallestTerminal) {
  const std::unique_ptr<TuiSession> session = start_or_fail({.columns = 46, .rows = 30});
  ASSERT_NE(session, nullptr);
  pty::PtyProgram& program = session->program();
  session->type("3");
  ASSERT_TRUE(session->click("[Split tunneling]")) << session->screen();
  ASSERT_TRUE(session->wait_for("    31337")) << session->screen();

  // Three processes to start with; twelve more are more than a 22-row page holds.
  for (int pid = 101; pid <= 112; ++pid) {
    SCOPED_TRACE(pid);
    ASSERT_TRUE(session->click("[Add PID]")) << session->screen();
    ASSERT_TRUE(session->wait_for("Enter process ID")) << session->screen();
    session->type(std::to_string(pid));
    session->type(keys::kEnter);
    ASSERT_TRUE(session->wait_for_request(Method::AddSplitTunnelProcess,
                                          static_cast<std::size_t>(pid - 100)));
    ASSERT_TRUE(session->wait_for_gone("Enter process ID")) << session->screen();
  }
  ASSERT_TRUE(session->wait_for("    101 ")) << session->screen();
  EXPECT_TRUE(session->wait_for_gone("    112 ")) << "the last rows give way\n"
                                                  << session->screen();
  EXPECT_TRUE(session->wait_for("[Add PID]")) << session->screen();

  // The focus came back to "[Add PID]" when the modal closed.
  ASSERT_TRUE(program.wait_until([](const pty::PtyProgram& p) {
    const auto focused = focused_row(p);
    return focused && focused->second.find("[Add PID]") != std::string::npos;
  })) << session->screen();

  // Each key moves the focus to another drawn row, or the test waits in vain.
  const auto press = [&](std::string_view key) {
    const int before = focused_row(program).value_or(std::pair{-1, std::string()}).first;
    session->type(key);
    EXPECT_TRUE(program.wait_until([&](const pty::PtyProgram& p) {
      const auto focused = focused_row(p);
      return focused && focused->first != before;
    })) << session->screen();
    return focused_row(program).value_or(std::pair{-1, std::string()}).second;
  };

  const std::string last_shown = press(keys::kUp);
  ASSERT_NE(last_shown.find("[Remove]"), std::string::npos) << session->screen();
  int remove_rows = 1;
  std::string focused = last_shown;
  while (remove_rows < 30) {
    focused = press(keys::kUp);
    if (focused.find("[Remove]") == std::string::npos) break;
    ++remove_rows;
  }
  EXPECT_NE(focused.find("Status:"), std::string::npos) << session->screen();
  // Every drawn process row was reached, and only those.
  int drawn = 0;
  for (const std::string& row : program.rows())
    drawn += row.find("[Remove]") != std::string::npos ? 1 : 0;
  EXPECT_EQ(remove_rows, drawn);
  EXPECT_LT(drawn, 15);

  for (int i = 0; i < drawn; ++i) press(keys::kDown);
  EXPECT_NE(press(keys::kDown).find("[Add PID]"), std::string::npos) << session->screen();
  EXPECT_EQ(press(keys::kUp), last_shown);

  session->type(keys::kEnter);
  const auto removed = [&] {
    EXPECT_TRUE(session->wait_for_request(Method::RemoveSplitTunnelProcess)) << session->screen();
    return session->last_request<google::protobuf::Int32Value>(Method::RemoveSplitTunnelProcess);
  }();
  ASSERT_TRUE(removed.has_value());
  EXPECT_NE(last_shown.find("    " + std::to_string(removed->value()) + " "), std::string::npos)
      << "removed " << removed->value() << ", shown: " << last_shown;
  EXPECT_EQ(session->quit(), 0) << session->screen();
}

}  // namespace
}  // namespace orbelin::e2e
