// A terminal for loop tests: input arrives as scripted, a wait that would
// block runs the next scripted step instead, and without steps left the input
// ends (or, when asked, the wait sleeps its timeout so that ticks come due).
#pragma once

#include <algorithm>   // std::min
#include <chrono>      // std::chrono
#include <deque>       // std::deque
#include <functional>  // std::function
#include <string>      // std::string
#include <thread>      // std::this_thread

#include "platform/term/system_calls.hpp"

namespace orbelin::app::testing {

class ScriptedTerminal final : public term::SystemCalls {
 public:
  static constexpr int kInputFd = 10;
  static constexpr int kOutputFd = 11;

  std::deque<std::string> reads;               // each element is one read's bytes
  std::deque<std::function<void()>> script;    // run one per wait that would block
  bool sleep_when_idle = false;
  term::WindowSize size{80, 24};
  std::string written;
  int write_error = 0;  // when set, every write fails with it
  int blocking_waits = 0;

  std::expected<termios, int> get_attributes(int) override { return termios{}; }
  std::expected<void, int> set_attributes(int, const termios&) override { return {}; }
  std::expected<void, int> write_all(int, std::string_view bytes) override {
    if (write_error != 0) return std::unexpected(write_error);
    written.append(bytes);
    return {};
  }
  std::expected<term::WindowSize, int> window_size(int) override { return size; }
  std::expected<std::size_t, int> read(int, std::span<char> buffer) override {
    if (reads.empty()) return 0;
    std::string next = std::move(reads.front());
    reads.pop_front();
    const std::size_t n = std::min(next.size(), buffer.size());
    next.copy(buffer.data(), n);
    if (n < next.size()) reads.push_front(next.substr(n));
    return n;
  }
  std::expected<int, int> poll(std::span<pollfd> fds, int timeout_ms) override {
    for (pollfd& fd : fds) fd.revents = 0;
    if (reads.empty() && !ended_ && timeout_ms != 0) {
      ++blocking_waits;
      if (!script.empty()) {
        auto step = std::move(script.front());
        script.pop_front();
        step();
      } else if (sleep_when_idle) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(timeout_ms, 50)));
      } else {
        ended_ = true;
      }
    }
    if (!reads.empty() || ended_) {
      fds[0].revents = POLLIN;
      return 1;
    }
    return 0;
  }

 private:
  bool ended_ = false;  // reads then return 0
};

}  // namespace orbelin::app::testing
