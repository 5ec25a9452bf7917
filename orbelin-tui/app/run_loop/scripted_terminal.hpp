// A terminal for loop tests: input arrives as scripted, a wait that would
// block runs the next scripted step instead, and without steps left the input
// ends (or, when asked, the wait sleeps its timeout so that ticks come due).
#pragma once

#include <algorithm>   // std::min
#include <cerrno>      // EAGAIN
#include <chrono>      // std::chrono
#include <deque>       // std::deque
#include <functional>  // std::function
#include <string>      // std::string
#include <thread>      // std::this_thread
#include <vector>      // std::vector

#include "platform/term/fake_system_calls.hpp"

namespace orbelin::app::testing {

class ScriptedTerminal final : public term::SystemCalls {
 public:
  static constexpr int kInputFd = 10;
  static constexpr int kOutputFd = 11;
  static constexpr int kResizeFd = 12;

  /// Reads, size, failures and the record of writes; only waiting is scripted here.
  term::FakeSystemCalls base;
  std::deque<std::function<void()>> script;  // run one per wait that would block
  bool sleep_when_idle = false;
  /// A resize signal waits on kResizeFd (a script step sets it with the new size).
  bool resize_pending = false;
  /// The time limit of every wait that could block (-1: none), in order.
  std::vector<int> waits;

  /// Everything written to the output, in order.
  [[nodiscard]] std::string written() const {
    std::string out;
    for (const std::string& bytes : base.writes(kOutputFd)) out += bytes;
    return out;
  }

  std::expected<termios, int> get_attributes(int fd) override { return base.get_attributes(fd); }
  std::expected<void, int> set_attributes(int fd, const termios& attributes) override {
    return base.set_attributes(fd, attributes);
  }
  std::expected<void, int> write_all(int fd, std::string_view bytes) override { return base.write_all(fd, bytes); }
  std::expected<term::WindowSize, int> window_size(int fd) override { return base.window_size(fd); }
  std::expected<std::size_t, int> read(int fd, std::span<char> buffer) override {
    if (fd != kResizeFd) return base.read(fd, buffer);
    if (!resize_pending) return std::unexpected(EAGAIN);
    resize_pending = false;
    return std::min<std::size_t>(buffer.size(), 128);  // one signal record
  }
  bool is_terminal(int fd) override { return base.is_terminal(fd); }
  std::expected<int, int> open_terminal(const char* path) override { return base.open_terminal(path); }
  void close(int fd) override { base.close(fd); }
  std::expected<int, int> open_resize_signal() override { return kResizeFd; }
  std::expected<int, int> poll(std::span<pollfd> fds, int timeout_ms) override {
    for (pollfd& fd : fds) fd.revents = 0;
    if (base.reads.empty() && !ended_ && timeout_ms != 0 && !resize_pending) {
      waits.push_back(timeout_ms);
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
    int ready = 0;
    for (pollfd& fd : fds) {
      const bool readable = fd.fd == kResizeFd ? resize_pending : fd.fd == kInputFd && (!base.reads.empty() || ended_);
      fd.revents = readable ? POLLIN : 0;
      ready += readable ? 1 : 0;
    }
    return ready;
  }

 private:
  bool ended_ = false;  // reads then return 0
};

}  // namespace orbelin::app::testing
