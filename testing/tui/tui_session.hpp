// One end-to-end session: orbelin-tui under a pseudo-terminal, talking to the fake daemon
// on a private socket. Keys, clicks by text, waiting for texts and the daemon's recorded
// requests decoded, for the page tests.
#pragma once

#include <gtest/gtest.h>

#include <chrono>       // std::chrono::milliseconds
#include <cstddef>      // std::size_t
#include <cstdint>      // std::uint16_t
#include <expected>     // std::expected
#include <functional>   // std::function
#include <memory>       // std::unique_ptr
#include <optional>     // std::optional
#include <string>       // std::string
#include <string_view>  // std::string_view
#include <thread>       // std::jthread
#include <utility>      // std::move
#include <vector>       // std::vector

#include "testing/fake-daemon/demo_daemon.hpp"
#include "testing/fake-daemon/demo_scenario.hpp"
#include "testing/fake-daemon/fake_daemon.hpp"
#include "testing/fake-daemon/socket_dir.hpp"
#include "testing/pty/pty_harness.hpp"

namespace orbelin::e2e {

using testing::Method;
namespace keys = pty::keys;

/// A quick pace for tests: states still pass one by one, but no case waits long for them.
inline constexpr testing::DemoPace kTestPace{.connect_delay = std::chrono::milliseconds{300},
                                             .disconnect_delay = std::chrono::milliseconds{150},
                                             .log_every = std::chrono::milliseconds{200}};

struct SessionOptions {
  testing::DemoStart start = testing::DemoStart::Connected;
  /// The daemon plays its part (setters announce settings, the tunnel moves); without it,
  /// every call gets the scenario's fixed reply and the test scripts the rest.
  bool behave = true;
  testing::DemoPace pace = kTestPace;
  std::uint16_t columns = 80;
  std::uint16_t rows = 40;
  std::vector<std::string> arguments{};    // after "--rpc-socket-path PATH"
  std::vector<std::string> environment{};  // "NAME=value"
  bool separate_stderr = false;
};

/// Everything of one session, torn down in reverse order: the program is hung up (and killed
/// if it lingers), then the daemon's clock stops, then the daemon and its folder go.
class TuiSession {
 public:
  /// Starts the daemon with the demo scenario and the program against it, and waits until the
  /// program drew its first frame and follows both daemon streams. The text says what failed,
  /// with the screen so far.
  [[nodiscard]] static std::expected<std::unique_ptr<TuiSession>, std::string> start(SessionOptions options = {});

  TuiSession(const TuiSession&) = delete;
  TuiSession& operator=(const TuiSession&) = delete;
  ~TuiSession();

  [[nodiscard]] testing::FakeDaemon& daemon() { return daemon_; }
  /// The daemon's behaviour; none when started without it.
  [[nodiscard]] testing::DemoDaemon* demo() { return demo_.get(); }
  [[nodiscard]] pty::PtyProgram& program() { return *program_; }
  [[nodiscard]] const std::string& socket_path() const { return socket_path_; }

  // --- the terminal ---

  /// Types keys (see pty::keys for the named ones).
  void type(std::string_view keys) { program_->type(keys); }
  /// Waits for `text` and clicks its first cell; false when it never showed.
  bool click(std::string_view text, int occurrence = 0) { return program_->click_text(text, occurrence); }
  /// Waits for `label` and clicks the last button ("[") on its row from the label on: a
  /// row's check box or its rightmost button. False when it never showed or has no button.
  bool click_button_of(std::string_view label);
  bool wait_for(std::string_view text) { return program_->wait_for_text(text); }
  bool wait_for_gone(std::string_view text) { return program_->wait_for_no_text(text); }
  /// The screen's rows, for failure messages.
  [[nodiscard]] std::string screen() const { return program_->screen(); }

  /// Types "q" and waits for the program to end; its exit status.
  std::optional<int> quit();

  /// Waits until `condition` holds, taking in the program's output meanwhile: a program whose
  /// terminal is not read blocks on its next frame, so never wait on the daemon any other way.
  bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds timeout = pty::kDefaultTimeout);

  // --- the daemon's records ---

  /// Waits until `method` has been called at least `count` times.
  bool wait_for_request(Method method, std::size_t count = 1) {
    return wait_until([&] { return daemon_.request_count(method) >= count; });
  }
  /// Waits until at least `count` subscriptions of a stream method are open (or none).
  bool wait_for_subscribers(Method method, std::size_t count = 1) {
    return wait_until([&] { return daemon_.subscriber_count(method) >= count; });
  }
  bool wait_for_no_subscribers(Method method) {
    return wait_until([&] { return daemon_.subscriber_count(method) == 0; });
  }
  [[nodiscard]] std::size_t request_count(Method method) const { return daemon_.request_count(method); }
  /// The last request of `method` decoded as `M`; none without one or when it does not decode.
  template <class M>
  [[nodiscard]] std::optional<M> last_request(Method method) const {
    const std::vector<std::string> all = daemon_.requests(method);
    M message;
    if (all.empty() || !message.ParseFromString(all.back())) return std::nullopt;
    return message;
  }

  // --- the daemon's life ---

  /// Stops the daemon as a crash would: the program's calls and streams break.
  void stop_daemon() { daemon_.stop(); }
  /// Serves again on the same socket, with the state it had.
  [[nodiscard]] std::expected<void, std::string> restart_daemon() { return daemon_.restart(); }

 private:
  TuiSession() = default;
  /// The program's state, output and screen, and how far the daemon got, for a failed start.
  std::string describe_program();

  testing::SocketDir dir_;
  std::string socket_path_;
  testing::FakeDaemon daemon_;
  std::unique_ptr<testing::DemoDaemon> demo_;
  std::jthread clock_;  // ticks the demo daemon while the session lives
  std::unique_ptr<pty::PtyProgram> program_;
};

/// The screen row that holds `text`; empty when none does.
[[nodiscard]] std::string row_with(const pty::PtyProgram& program, std::string_view text);

/// The last button ("[") on the row that holds `label`, from the label on; none when the
/// label does not show or has no button after it.
[[nodiscard]] std::optional<pty::Position> last_button_after(const pty::PtyProgram& program,
                                                             std::string_view label);

/// The terminal as `program` found it: the same modes, the main screen, the cursor shown.
[[nodiscard]] bool terminal_given_back(const pty::PtyProgram& program);

/// TuiSession::start inside a test: a session that does not start fails the test, with
/// what went wrong, and gives null.
inline std::unique_ptr<TuiSession> start_or_fail(SessionOptions options = {}) {
  auto session = TuiSession::start(std::move(options));
  EXPECT_TRUE(session.has_value()) << (session ? "" : session.error());
  return session ? std::move(*session) : nullptr;
}

}  // namespace orbelin::e2e
