/*
 * Checks the exact setup and restore bytes, which termios bits make_raw clears and which it keeps,
 * the order of the calls TerminalSession makes in start, restore, the destructor and after a move,
 * and the size queries. The fake's log records each call with its descriptor and attributes, and
 * fail_next makes the next call of a kind fail with the given errno.
 */
#include "platform/term/session.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "platform/term/fake_system_calls.hpp"
#include "platform/term/sequences.hpp"
#include "platform/term/size.hpp"

namespace orbelin::term {
namespace {

using Call = FakeSystemCalls::Call;

constexpr int kIn = 0;
constexpr int kOut = 1;

// Exactly the bytes the terminal must see, in this order.
constexpr std::string_view kSetup =
    "\x1b[?1049h"
    "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1015h\x1b[?1006h";
constexpr std::string_view kRestore =
    "\x1b[?1006l\x1b[?1015l\x1b[?1003l\x1b[?1002l\x1b[?1000l"
    "\x1b[?1049l";
constexpr std::string_view kShowCursor = "\x1b[?25h";

// Cooked settings that mix bits make_raw must clear (ECHO, ICANON, ICRNL, PARENB) with bits it
// must keep (IUTF8, ONLCR, CREAD, the VINTR character), and VMIN and VTIME values it must replace.
termios cooked() {
  termios t{};
  t.c_iflag = ICRNL | IXON | BRKINT | IUTF8;
  t.c_oflag = OPOST | ONLCR;
  t.c_cflag = CS7 | PARENB | CREAD;
  t.c_lflag = ECHO | ICANON | ISIG | IEXTEN | ECHOE;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 5;
  t.c_cc[VINTR] = 3;
  return t;
}

// Compares only the flag words and the control characters; line speeds are not part of the check.
bool same(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// Reduces the log to its call kinds, for checks on order.
std::vector<Call> calls(const FakeSystemCalls& os) {
  std::vector<Call> out;
  for (const auto& r : os.log) out.push_back(r.call);
  return out;
}

TEST(Sequences, ExactBytes) {
  EXPECT_EQ(setup_sequence(), kSetup);
  EXPECT_EQ(restore_sequence(), kRestore);
  EXPECT_EQ(show_cursor_sequence(), kShowCursor);
}

TEST(RawMode, MakeRawClearsLineDisciplineAndKeepsTheRest) {
  const termios raw = make_raw(cooked());
  EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
  EXPECT_EQ(raw.c_iflag & (ICRNL | IXON | BRKINT), 0u);
  EXPECT_EQ(raw.c_oflag & OPOST, 0u);
  // CS7 and PARENB in cooked() must leave the size field holding exactly CS8, with no parity.
  EXPECT_EQ(raw.c_cflag & (CSIZE | PARENB), static_cast<tcflag_t>(CS8));
  EXPECT_EQ(raw.c_cc[VMIN], 1);
  EXPECT_EQ(raw.c_cc[VTIME], 0);
  // Unrelated settings survive.
  EXPECT_NE(raw.c_iflag & IUTF8, 0u);
  EXPECT_NE(raw.c_oflag & ONLCR, 0u);
  EXPECT_NE(raw.c_cflag & CREAD, 0u);
  EXPECT_EQ(raw.c_cc[VINTR], 3);
}

TEST(TerminalSession, SetUpAndRestoreInOrder) {
  FakeSystemCalls os;
  os.initial = cooked();
  {
    auto session = TerminalSession::start(os, kIn, kOut);
    ASSERT_TRUE(session.has_value());
    ASSERT_EQ(calls(os), (std::vector{Call::GetAttributes, Call::SetAttributes, Call::Write}));
    EXPECT_EQ(os.log[1].fd, kIn);
    // The second logged call sets raw attributes, derived from the cooked ones, on the input
    // descriptor.
    EXPECT_TRUE(same(os.log[1].attributes, make_raw(cooked())));
    EXPECT_EQ(os.writes(kOut), std::vector<std::string>{std::string(kSetup)});

    os.log.clear();
    ASSERT_TRUE(session->restore().has_value());
    ASSERT_EQ(calls(os), (std::vector{Call::SetAttributes, Call::Write, Call::Write}));
    EXPECT_TRUE(same(os.log[0].attributes, cooked()));
    EXPECT_EQ(os.writes(kOut),
              (std::vector<std::string>{std::string(kRestore), std::string(kShowCursor)}));

    os.log.clear();
    // A second restore succeeds without any calls, and the destructor at the end of the block adds
    // none either.
    EXPECT_TRUE(session->restore().has_value());
  }
  EXPECT_TRUE(os.log.empty()) << "restored twice";
}

TEST(TerminalSession, SetUpFailures) {
  struct Case {
    const char* name;
    Call failing;
    TermOp op;
    std::vector<Call> expected_calls;
  };
  const Case cases[] = {
      {"settings unreadable", Call::GetAttributes, TermOp::EnterRawMode, {Call::GetAttributes}},
      {"raw mode refused",
       Call::SetAttributes,
       TermOp::EnterRawMode,
       {Call::GetAttributes, Call::SetAttributes}},
      // Raw mode is switched off again when the sequences cannot be written.
      {"write fails",
       Call::Write,
       TermOp::Write,
       {Call::GetAttributes, Call::SetAttributes, Call::Write, Call::SetAttributes}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSystemCalls os;
    os.initial = cooked();
    // ENOTTY goes to the chosen call; each case lists the calls that ran before start gave up.
    os.fail_next(c.failing, ENOTTY);
    {
      auto session = TerminalSession::start(os, kIn, kOut);
      ASSERT_FALSE(session.has_value());
      EXPECT_EQ(session.error(), (TermError{c.op, ENOTTY}));
    }
    EXPECT_EQ(calls(os), c.expected_calls);
    if (c.failing == Call::Write) {
      // The last SetAttributes puts back the cooked settings read at the start.
      EXPECT_TRUE(same(os.log.back().attributes, cooked()));
    }
  }
}

TEST(TerminalSession, RestoreStopsAtTheFirstFailure) {
  struct Case {
    const char* name;
    Call failing;
    int skip_writes;  // successful writes before the failing one
    TermOp op;
    std::vector<std::string> written;
  };
  const Case cases[] = {
      {"settings", Call::SetAttributes, 0, TermOp::RestoreMode, {}},
      {"restore sequence", Call::Write, 0, TermOp::Write, {std::string(kRestore)}},
      {"show cursor",
       Call::Write,
       1,
       TermOp::Write,
       {std::string(kRestore), std::string(kShowCursor)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSystemCalls os;
    {
      auto session = TerminalSession::start(os, kIn, kOut);
      ASSERT_TRUE(session.has_value());
      os.log.clear();
      // A fail_next with errno 0 lets one write succeed, so the EIO that follows lands on the
      // show-cursor write.
      if (c.skip_writes > 0) os.fail_next(Call::Write, 0);
      os.fail_next(c.failing, EIO);
      const auto restored = session->restore();
      ASSERT_FALSE(restored.has_value());
      EXPECT_EQ(restored.error(), (TermError{c.op, EIO}));
    }
    // The failed attempt is the only one: the destructor does not try again.
    EXPECT_EQ(os.writes(kOut), c.written);
  }
}

TEST(TerminalSession, DestructorRestoresEverythingItCan) {
  FakeSystemCalls os;
  os.initial = cooked();
  {
    auto session = TerminalSession::start(os, kIn, kOut);
    ASSERT_TRUE(session.has_value());
    os.log.clear();
    // Only the first step of the destructor's restore fails; it still writes both sequences.
    os.fail_next(Call::SetAttributes, EIO);
  }
  ASSERT_EQ(calls(os), (std::vector{Call::SetAttributes, Call::Write, Call::Write}));
  EXPECT_EQ(os.writes(kOut),
            (std::vector<std::string>{std::string(kRestore), std::string(kShowCursor)}));
}

TEST(TerminalSession, MovedFromSessionDoesNothing) {
  FakeSystemCalls os;
  {
    auto session = TerminalSession::start(os, kIn, kOut);
    ASSERT_TRUE(session.has_value());
    os.log.clear();
    // The moved-to session is destroyed first, inside the block, and does the restore; the
    // moved-from one in session then does nothing.
    TerminalSession moved = std::move(*session);
  }
  // Exactly one restore, by the session it moved to.
  EXPECT_EQ(calls(os), (std::vector{Call::SetAttributes, Call::Write, Call::Write}));
}

TEST(Size, QueryAndWatch) {
  FakeSystemCalls os;
  os.size = {120, 40};
  EXPECT_EQ(query_size(os, kOut), (WindowSize{120, 40}));

  SizeWatcher watcher(WindowSize{120, 40});
  // The watcher starts at 120x40, the size the fake reports, so there is no event.
  EXPECT_EQ(*watcher.check(os, kOut), std::nullopt);
  os.size = {100, 30};
  // A change to 100x30 gives one event and becomes the watcher's size, so the next check is quiet
  // again.
  EXPECT_EQ(*watcher.check(os, kOut), (ResizeEvent{100, 30}));
  EXPECT_EQ(watcher.size(), (WindowSize{100, 30}));
  EXPECT_EQ(*watcher.check(os, kOut), std::nullopt);

  // A failed query is a QuerySize error whose message adds the strerror text of ENOTTY.
  os.fail_next(Call::WindowSize, ENOTTY);
  const auto failed = watcher.check(os, kOut);
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error(), (TermError{TermOp::QuerySize, ENOTTY}));
  EXPECT_EQ(failed.error().message(),
            "cannot query the terminal size: Inappropriate ioctl for device");
}

}  // namespace
}  // namespace orbelin::term
