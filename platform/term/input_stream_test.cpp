/*
 * Tests the terminal wait and InputStream against FakeSystemCalls, whose poll_revents, reads and
 * fail_next set what each call returns, then repeats the path on a real pseudo-terminal. The last
 * test shows the run loop's order: wait_for_input reports readiness, read decodes the bytes into
 * events, and settle with settle_timeout finishes an escape sequence left unfinished.
 */
#include "platform/term/input_stream.hpp"

#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/term/fake_system_calls.hpp"
#include "platform/term/raw_mode.hpp"

namespace orbelin::term {
namespace {

using namespace std::chrono_literals;
using Call = FakeSystemCalls::Call;

TEST(WaitForInput, PassesTimeoutsAndReportsReadiness) {
  FakeSystemCalls os;
  ASSERT_TRUE(wait_for_input(os, {0, -1}, std::nullopt).has_value());
  EXPECT_EQ(os.last_poll_timeout_ms, -1);
  ASSERT_TRUE(wait_for_input(os, {0, 7}, 250ms).has_value());
  EXPECT_EQ(os.last_poll_timeout_ms, 250);
  // A negative timeout is passed on as 0, so poll returns at once instead of waiting without
  // limit, which is what -1 means.
  ASSERT_TRUE(wait_for_input(os, {0, 7}, -5ms).has_value());
  EXPECT_EQ(os.last_poll_timeout_ms, 0);

  // poll_revents gives the fake's answer for each watched descriptor in order: the terminal first,
  // then the wake-up descriptor.
  os.poll_revents = {0, POLLIN};
  EXPECT_EQ(wait_for_input(os, {0, 7}, 10ms), (Readiness{.input = false, .wake = true}));
  // A hang-up counts as input, so that the read that follows sees the end.
  os.poll_revents = {POLLHUP, 0};
  EXPECT_EQ(wait_for_input(os, {0, 7}, 10ms), (Readiness{.input = true, .wake = false}));
  // Without a wake-up descriptor only the terminal is watched.
  os.poll_revents = {POLLIN, POLLIN};
  EXPECT_EQ(wait_for_input(os, {0, -1}, 10ms), (Readiness{.input = true, .wake = false}));

  // A pending resize signal, with and without a wake-up descriptor before it.
  os.poll_revents = {0, 0, POLLIN};
  EXPECT_EQ(wait_for_input(os, {0, 7, 9}, 10ms), (Readiness{.input = false, .wake = false, .resize = true}));
  os.poll_revents = {0, POLLIN};
  // With no wake-up descriptor, the resize descriptor moves up to the second slot, so the same
  // second entry now means a resize.
  EXPECT_EQ(wait_for_input(os, {0, -1, 9}, 10ms), (Readiness{.input = false, .wake = false, .resize = true}));

  // EINTR yields an empty Readiness rather than an error; other errno values, such as EBADF, come
  // back as TermOp::Wait errors.
  os.fail_next(Call::Poll, EINTR);
  EXPECT_EQ(wait_for_input(os, {0, 7}, 10ms), Readiness{});
  os.fail_next(Call::Poll, EBADF);
  const auto failed = wait_for_input(os, {0, 7}, 10ms);
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error(), (TermError{TermOp::Wait, EBADF}));
}

TEST(InputStream, DecodesReadsAndSettlesALoneEscape) {
  FakeSystemCalls os;
  InputStream input(os, 0, 50ms);
  const Clock::time_point t0{};
  std::vector<Event> out;

  // The first read leaves the sequence start after 'a' unfinished; the second completes it as Up
  // and leaves a lone ESC pending.
  os.reads = {"a\x1b[", "A\x1b"};
  ASSERT_EQ(input.read(t0, out), true);
  EXPECT_EQ(out, std::vector<Event>{char_key(U'a')});
  ASSERT_EQ(input.read(t0 + 10ms, out), true);
  EXPECT_EQ(out, (std::vector<Event>{char_key(U'a'), key(KeyCode::Up)}));
  out.clear();

  // The timeout counts from the read at t0+10ms, so the lone ESC settles at t0+60ms: 50ms remain
  // at t0+10ms, 30ms at t0+30ms and 1ms at t0+59ms.
  EXPECT_EQ(input.settle_timeout(t0 + 10ms), 50ms);
  EXPECT_EQ(input.settle_timeout(t0 + 30ms), 30ms);
  input.settle(t0 + 59ms, out);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(input.settle_timeout(t0 + 59ms), 1ms);
  // A clock reading earlier than the last one counts as no time passed.
  input.settle(t0, out);
  EXPECT_TRUE(out.empty());
  input.settle(t0 + 60ms, out);
  EXPECT_EQ(out, std::vector<Event>{key(KeyCode::Esc)});
  EXPECT_EQ(input.settle_timeout(t0 + 60ms), std::nullopt);
}

TEST(InputStream, EndOfInputAndErrors) {
  FakeSystemCalls os;
  InputStream input(os, 0);
  std::vector<Event> out;
  // With nothing queued, the fake read returns 0, which read() reports as the end of input.
  EXPECT_EQ(input.read({}, out), false) << "end of file";
  os.fail_next(Call::Read, EIO);
  EXPECT_EQ(input.read({}, out), false) << "terminal gone";
  // EAGAIN means nothing to read yet, so read() reports the input as still open.
  os.fail_next(Call::Read, EAGAIN);
  os.reads = {"x"};
  EXPECT_EQ(input.read({}, out), true) << "nothing to read yet";
  os.fail_next(Call::Read, EBADF);
  const auto failed = input.read({}, out);
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error(), (TermError{TermOp::Read, EBADF}));
  EXPECT_TRUE(out.empty());
}

// The real calls on a pseudo-terminal: raw mode on and back, input through poll and read,
// the wake-up pipe, and the end of input once the other side closes.
TEST(SystemCalls, RealPseudoTerminal) {
  int master = -1;
  int slave = -1;
  winsize ws{.ws_row = 24, .ws_col = 80, .ws_xpixel = 0, .ws_ypixel = 0};
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, &ws), 0) << std::strerror(errno);
  int wake[2];
  ASSERT_EQ(::pipe(wake), 0);
  SystemCalls& os = system_calls();

  const termios before = *os.get_attributes(slave);
  // openpty was given 24 rows by 80 columns; WindowSize lists columns first, hence {80, 24}.
  EXPECT_EQ(os.window_size(slave), (WindowSize{80, 24}));
  {
    // Raw mode lasts until this block ends, when RawMode's destructor puts the saved settings back
    // for the checks that follow.
    auto raw = RawMode::enable(os, slave);
    ASSERT_TRUE(raw.has_value());
    const termios during = *os.get_attributes(slave);
    EXPECT_EQ(during.c_lflag & (ICANON | ECHO | ISIG), 0u);

    ASSERT_TRUE(os.write_all(master, "q\x1b[<0;3;4M").has_value());
    InputStream input(os, slave);
    std::vector<Event> out;
    // The bytes may arrive in more than one read.
    while (out.size() < 2) {
      const auto ready = wait_for_input(os, {slave, wake[0]}, 10s);
      ASSERT_TRUE(ready.has_value());
      ASSERT_EQ(*ready, (Readiness{.input = true, .wake = false}));
      ASSERT_EQ(input.read(Clock::now(), out), true);
    }
    // The mouse report's 3 and 4 come back as column 2 and row 3, one less than the numbers in the
    // bytes.
    EXPECT_EQ(out, (std::vector<Event>{char_key(U'q'), MouseEvent{.kind = MouseKind::Down,
                                                                  .button = MouseButton::Left,
                                                                  .column = 2,
                                                                  .row = 3,
                                                                  .modifiers = {}}}));

    // One byte in the pipe makes only the wake-up descriptor ready, because the terminal has no
    // bytes left.
    ASSERT_EQ(::write(wake[1], "!", 1), 1);
    EXPECT_EQ(wait_for_input(os, {slave, wake[0]}, 10s), (Readiness{.input = false, .wake = true}));
  }
  const termios after = *os.get_attributes(slave);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);

  ::close(master);
  // Once the master side is closed, the slave reports a hang-up, which counts as input, and the
  // read that follows returns false.
  const auto hung_up = wait_for_input(os, {slave, -1}, 10s);
  ASSERT_TRUE(hung_up.has_value());
  EXPECT_TRUE(hung_up->input);
  InputStream input(os, slave);
  std::vector<Event> out;
  EXPECT_EQ(input.read(Clock::now(), out), false);
  ::close(slave);
  ::close(wake[0]);
  ::close(wake[1]);
}

}  // namespace
}  // namespace orbelin::term
