// A scripted SystemCalls for tests: records each call in order and fails the ones asked to.
#pragma once

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/term/system_calls.hpp"

namespace orbelin::term {

// Each override that can fail first appends a Record to log and only then consults the queued
// failures, so failed calls are logged too. The public fields are read at call time and may be
// changed between calls.
class FakeSystemCalls final : public SystemCalls {
 public:
  // One value per logged or failable method; is_terminal has none and is never logged.
  enum class Call {
    GetAttributes,
    SetAttributes,
    Write,
    WindowSize,
    Read,
    Poll,
    OpenTerminal,
    Close,
    OpenResizeSignal
  };

  // fd is -1 for calls without a descriptor (OpenTerminal, OpenResizeSignal, and Poll given no
  // descriptors); OpenTerminal stores its path in bytes.
  struct Record {
    Call call;
    int fd;
    std::string bytes;     // Write
    termios attributes{};  // SetAttributes
  };

  // The next call of this kind fails with `code` (once per entry).
  void fail_next(Call call, int code) { failures_[call].push_back(code); }

  termios initial{};  // what GetAttributes returns
  WindowSize size{80, 24};
  std::deque<std::string> reads;  // one element per read; empty deque reads end of input
  std::vector<Record> log;
  std::vector<short> poll_revents;  // revents to report, per descriptor
  int last_poll_timeout_ms = 0;
  std::vector<int> terminals{0, 1};  // descriptors that are terminals
  int opened_terminal_fd = 20;       // what open_terminal returns
  std::string opened_path;           // the path open_terminal was given
  int resize_signal_fd = 30;         // what open_resize_signal returns

  std::expected<termios, int> get_attributes(int fd) override {
    log.push_back({Call::GetAttributes, fd, {}, {}});
    if (const int e = take(Call::GetAttributes)) return std::unexpected(e);
    return initial;
  }
  std::expected<void, int> set_attributes(int fd, const termios& attributes) override {
    log.push_back({Call::SetAttributes, fd, {}, attributes});
    if (const int e = take(Call::SetAttributes)) return std::unexpected(e);
    return {};
  }
  std::expected<void, int> write_all(int fd, std::string_view bytes) override {
    log.push_back({Call::Write, fd, std::string(bytes), {}});
    if (const int e = take(Call::Write)) return std::unexpected(e);
    return {};
  }
  std::expected<WindowSize, int> window_size(int fd) override {
    log.push_back({Call::WindowSize, fd, {}, {}});
    if (const int e = take(Call::WindowSize)) return std::unexpected(e);
    return size;
  }
  std::expected<std::size_t, int> read(int fd, std::span<char> buffer) override {
    log.push_back({Call::Read, fd, {}, {}});
    if (const int e = take(Call::Read)) return std::unexpected(e);
    if (reads.empty()) return 0;
    std::string next = std::move(reads.front());
    reads.pop_front();
    const std::size_t n = std::min(next.size(), buffer.size());
    next.copy(buffer.data(), n);
    // A scripted read longer than the buffer is split: the rest goes back to the front, so
    // "abcdef" read into a 4-byte buffer returns 4 now and "ef" on the next read.
    if (n < next.size()) reads.push_front(next.substr(n));
    return n;
  }
  std::expected<int, int> poll(std::span<pollfd> fds, int timeout_ms) override {
    // Only the first descriptor is logged. The timeout is recorded before the failure check, so it
    // is kept even when poll is made to fail.
    log.push_back({Call::Poll, fds.empty() ? -1 : fds[0].fd, {}, {}});
    last_poll_timeout_ms = timeout_ms;
    if (const int e = take(Call::Poll)) return std::unexpected(e);
    int ready = 0;
    for (std::size_t i = 0; i < fds.size(); ++i) {
      // revents are assigned by position; descriptors past the end of poll_revents get 0, and only
      // nonzero ones count as ready.
      fds[i].revents = i < poll_revents.size() ? poll_revents[i] : 0;
      if (fds[i].revents != 0) ++ready;
    }
    return ready;
  }

  bool is_terminal(int fd) override { return std::find(terminals.begin(), terminals.end(), fd) != terminals.end(); }
  std::expected<int, int> open_terminal(const char* path) override {
    log.push_back({Call::OpenTerminal, -1, path, {}});
    // Set before the failure check, so a failed open still records the path.
    opened_path = path;
    if (const int e = take(Call::OpenTerminal)) return std::unexpected(e);
    return opened_terminal_fd;
  }
  // close cannot be scripted to fail; it is only logged.
  void close(int fd) override { log.push_back({Call::Close, fd, {}, {}}); }
  std::expected<int, int> open_resize_signal() override {
    log.push_back({Call::OpenResizeSignal, -1, {}, {}});
    if (const int e = take(Call::OpenResizeSignal)) return std::unexpected(e);
    return resize_signal_fd;
  }

  // The bytes written to `fd`, in order.
  [[nodiscard]] std::vector<std::string> writes(int fd) const {
    std::vector<std::string> out;
    for (const Record& r : log) {
      if (r.call == Call::Write && r.fd == fd) out.push_back(r.bytes);
    }
    return out;
  }

 private:
  // Pops the oldest queued code for this call kind, first in first out; a return of 0 means
  // nothing is queued.
  int take(Call call) {
    auto it = failures_.find(call);
    if (it == failures_.end() || it->second.empty()) return 0;
    const int code = it->second.front();
    it->second.erase(it->second.begin());
    return code;
  }

  // Queued codes per call kind, each used up by one matching call.
  std::map<Call, std::vector<int>> failures_;
};

}  // namespace orbelin::term
