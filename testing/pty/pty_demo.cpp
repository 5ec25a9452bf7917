// A small full-screen program for the harness's own tests: takes over the terminal as
// orbelin-tui does, shows every decoded event on its own row, and quits on "q".
#include <fmt/format.h>

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "platform/term/event.hpp"
#include "platform/term/input_stream.hpp"
#include "platform/term/resize_signal.hpp"
#include "platform/term/session.hpp"
#include "platform/term/size.hpp"
#include "platform/term/terminal_device.hpp"
#include "platform/tui/frame_end.hpp"

namespace {

using namespace orbelin::term;

// Frames are written to, and the size is queried on, descriptor 1, while input is read from the
// terminal device main opens on descriptor 0.
constexpr int kOutput = 1;

// Builds the whole screen on every redraw: a header row with the current size, a fixed styled
// sample on row 2, then one event description per row starting at row 3 (cursor rows are 1-based).
std::string frame(WindowSize size, const std::deque<std::string>& lines) {
  std::string out = "\x1b[?25l\x1b[H\x1b[2J";
  out += fmt::format("pty demo {}x{}", size.columns, size.rows);
  out += "\x1b[2;1H\x1b[38;5;2mgreen\x1b[39m \x1b[1mbold\x1b[22m";
  int row = 3;
  for (const std::string& line : lines) out += fmt::format("\x1b[{};1H{}", row++, line);
  // Ends like a frame of the toolkit's writer, so the harness can tell a whole frame.
  out += orbelin::toolkit::kFrameEnd;
  return out;
}

// Only a key event equal to a plain 'q' quits; for any other event type get_if yields null and the
// check fails.
bool is_quit(const Event& event) {
  const auto* k = std::get_if<KeyEvent>(&event);
  return k != nullptr && *k == char_key(U'q');
}

// Returns 0 on 'q', 1 when any system call fails and 3 when the input ends; the screen is redrawn
// only after something was added.
int run(SystemCalls& os, int input_fd, int resize_fd) {
  const auto size = query_size(os, kOutput);
  if (!size) return 1;
  SizeWatcher watcher(*size);
  InputStream input(os, input_fd);
  std::deque<std::string> lines;
  bool dirty = true;
  for (;;) {
    if (dirty && !os.write_all(kOutput, frame(watcher.size(), lines))) return 1;
    dirty = false;
    // The timeout comes from the input stream's settle_timeout, so settle below also runs when the
    // wait ends with nothing ready.
    const auto ready =
        wait_for_input(os, {.input = input_fd, .wake = -1, .resize = resize_fd}, input.settle_timeout(Clock::now()));
    if (!ready) return 1;
    std::vector<Event> events;
    if (ready->input) {
      const auto more = input.read(Clock::now(), events);
      if (!more) return 1;
      if (!*more) return 3;
    }
    input.settle(Clock::now(), events);
    // A resize event is added only when check reports an actual change of size; it is then listed
    // like any other event.
    if (ready->resize && drain_resize_signal(os, resize_fd)) {
      if (const auto resized = watcher.check(os, kOutput); resized && *resized) events.emplace_back(**resized);
    }
    for (const Event& event : events) {
      if (is_quit(event)) return 0;
      lines.push_back(describe(event));
      while (lines.size() + 3 > watcher.size().rows && !lines.empty()) lines.pop_front();
      dirty = true;
    }
  }
}

}  // namespace

int main() {
  block_resize_signal();
  SystemCalls& os = system_calls();
  auto device = TerminalDevice::open(os, 0);
  if (!device) {
    std::fprintf(stderr, "%s\n", device.error().message().c_str());
    return 1;
  }
  auto resizes = ResizeSignal::open(os);
  if (!resizes) {
    std::fprintf(stderr, "%s\n", resizes.error().message().c_str());
    return 1;
  }
  auto session = TerminalSession::start(os, device->fd(), kOutput);
  if (!session) {
    std::fprintf(stderr, "%s\n", session.error().message().c_str());
    return 1;
  }
  // The status is returned only after the terminal is restored; a failed restore returns 1
  // instead.
  const int status = run(os, device->fd(), resizes->fd());
  if (const auto restored = session->restore(); !restored) {
    std::fprintf(stderr, "%s\n", restored.error().message().c_str());
    return 1;
  }
  return status;
}
