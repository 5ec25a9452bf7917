#include "testing/pty/pty_harness.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "platform/term/sequences.hpp"

namespace orbelin::pty {
namespace {

std::unique_ptr<PtyProgram> start_or_fail(const Options& options) {
  auto program = PtyProgram::start(options);
  EXPECT_TRUE(program.has_value()) << (program ? "" : program.error());
  return program ? std::move(*program) : nullptr;
}

// The demo takes over the terminal, shows each decoded key, mouse report and resize, and
// gives the terminal back on "q" with exactly the restore sequences.
TEST(PtyHarness, DemoProgramEndToEnd) {
  auto demo = start_or_fail(
      {.argv = {ORBELIN_PTY_DEMO}, .columns = 80, .rows = 24, .frame_end = std::string(kFrameEnd)});
  ASSERT_NE(demo, nullptr);
  ASSERT_TRUE(demo->wait_for_text("pty demo 80x24")) << demo->screen();
  EXPECT_TRUE(demo->output().starts_with(term::setup_sequence()));
  EXPECT_TRUE(demo->alternate_screen());
  EXPECT_FALSE(demo->cursor_visible());

  EXPECT_EQ(demo->row(1), "green bold");
  EXPECT_EQ(demo->cell(0, 1).foreground, (Color{.is_default = false, .index = 2}));
  EXPECT_TRUE(demo->cell(0, 1).background.is_default);
  EXPECT_FALSE(demo->cell(0, 1).bold);
  EXPECT_TRUE(demo->cell(6, 1).bold);
  EXPECT_TRUE(demo->cell(6, 1).foreground.is_default);

  struct Input {
    std::string bytes;
    const char* shown;
  };
  const Input inputs[] = {
      {"a", "key Char U+0061 'a'"},
      {std::string(keys::kUp), "key Up"},
      {keys::ctrl('c'), "key Char U+0063 'c' +ctrl"},
      {keys::function(5), "key F5"},
      {"\x1bx", "key Char U+0078 'x' +alt"},
      {"\xc3\xa9", "key Char U+00E9"},
      {std::string(keys::kEsc), "key Esc"},
      {mouse_report(MouseEncoding::Sgr, MouseAction::Press, MouseButton::Left, 4, 2),
       "mouse down left 4,2"},
      {mouse_report(MouseEncoding::Sgr, MouseAction::Release, MouseButton::Right, 5, 6),
       "mouse up right 5,6"},
      {mouse_report(MouseEncoding::Urxvt, MouseAction::Drag, MouseButton::Middle, 300, 7),
       "mouse drag middle 300,7"},
      {mouse_report(MouseEncoding::X10, MouseAction::WheelDown, MouseButton::Left, 9, 8),
       "mouse wheel-down none 9,8"},
  };
  for (const Input& input : inputs) {
    demo->type(input.bytes);
    EXPECT_TRUE(demo->wait_for_text(input.shown)) << input.shown << "\n" << demo->screen();
  }

  demo->resize(100, 30);
  EXPECT_TRUE(demo->wait_for_text("resize 100x30")) << demo->screen();
  EXPECT_TRUE(demo->wait_for_text("pty demo 100x30")) << demo->screen();

  demo->type("q");
  EXPECT_EQ(demo->wait_exit(), 0);
  EXPECT_TRUE(demo->output().ends_with(term::restore_sequence() + term::show_cursor_sequence()));
  EXPECT_FALSE(demo->alternate_screen());
  EXPECT_TRUE(demo->cursor_visible());
}

TEST(PtyHarness, ScreenTextWideCharactersAndColours) {
  auto program = start_or_fail(
      {.argv = {"sh", "-c", "printf 'A\\033[38;5;202;48;5;4mX\\033[0m\\344\\270\\255Y'; exit 7"},
       .columns = 20,
       .rows = 3});
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(program->wait_exit(), 7);
  EXPECT_EQ(program->rows(), (std::vector<std::string>{"AX\u4e2dY", "", ""}));
  EXPECT_EQ(program->cell(1, 0).text, "X");
  EXPECT_EQ(program->cell(1, 0).foreground, (Color{.is_default = false, .index = 202}));
  EXPECT_EQ(program->cell(1, 0).background, (Color{.is_default = false, .index = 4}));
  EXPECT_EQ(program->cell(2, 0).width, 2);
  EXPECT_EQ(program->cell(4, 0).text, "Y");
  EXPECT_TRUE(program->cell(4, 0).foreground.is_default);
}

// Text is found by the cells it starts at (a wide character takes two), and a click lands
// there as a press and a release.
TEST(PtyHarness, FindAndClickText) {
  auto demo = start_or_fail(
      {.argv = {ORBELIN_PTY_DEMO}, .columns = 80, .rows = 24, .frame_end = std::string(kFrameEnd)});
  ASSERT_NE(demo, nullptr);
  ASSERT_TRUE(demo->wait_for_text("pty demo 80x24")) << demo->screen();
  EXPECT_EQ(demo->find_text("bold"), (Position{.column = 6, .row = 1}));
  EXPECT_EQ(demo->find_text("o", 1), (Position{.column = 7, .row = 1}));  // pty dem"o", b"o"ld
  EXPECT_EQ(demo->find_text("bold", 1), std::nullopt);
  EXPECT_EQ(demo->find_text(""), std::nullopt);

  EXPECT_TRUE(demo->click_text("bold"));
  EXPECT_TRUE(demo->wait_for_text("mouse down left 6,1")) << demo->screen();
  EXPECT_TRUE(demo->wait_for_text("mouse up left 6,1")) << demo->screen();
  EXPECT_FALSE(demo->click_text("nowhere", 0, std::chrono::milliseconds{50}));

  demo->type("q");
  EXPECT_EQ(demo->wait_exit(), 0);
  EXPECT_TRUE(demo->wait_for_no_text("pty demo")) << demo->screen();

  auto wide = start_or_fail({.argv = {"sh", "-c", "printf '\\344\\270\\255\\344\\270\\255Y'"}, .rows = 2});
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->wait_exit(), 0);
  EXPECT_EQ(wide->find_text("Y"), (Position{.column = 4, .row = 0}));
}

// Characters cut between reads show whole, wherever the cut falls: libvterm decodes a
// character handed to it in two pieces after an ASCII letter wrongly ("a" then U+FFFD).
TEST(PtyHarness, CharactersCutBetweenReadsShowWhole) {
  for (const std::size_t cap : {1, 2, 3, 4, 5, 61}) {
    auto program = start_or_fail(
        {.argv = {"sh", "-c", "printf 'a\\342\\241\\210cd\\303\\251\\360\\237\\230\\200x'"},
         .rows = 2,
         .read_cap = cap});
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->read_cap(), cap);
    EXPECT_EQ(program->wait_exit(), 0);
    EXPECT_EQ(program->row(0), "a\u2848cd\u00e9\U0001f600x") << "read cap " << cap;
  }
}

// With a frame end given, the screen only ever shows whole frames: the second frame stays
// off the screen until its end comes, however long that takes. Without one, output shows as
// it comes; either way, what is left shows when the program's side closes.
TEST(PtyHarness, AFrameShowsOnlyOnceWhole) {
  const char* script =
      "stty -echo; printf 'one\\033[0m\\rtwo'; read x; printf ' three\\033[0m'; read x; "
      "printf '\\r\\nlast'";
  auto framed = start_or_fail(
      {.argv = {"sh", "-c", script}, .rows = 3, .frame_end = std::string(kFrameEnd)});
  ASSERT_NE(framed, nullptr);
  EXPECT_TRUE(framed->wait_for_text("one")) << framed->screen();
  EXPECT_FALSE(framed->wait_for_text("two", std::chrono::milliseconds{200})) << framed->screen();
  EXPECT_EQ(framed->row(0), "one");
  framed->type("\r");
  EXPECT_TRUE(framed->wait_for_text("two three")) << framed->screen();
  framed->type("\r");
  EXPECT_EQ(framed->wait_exit(), 0);
  EXPECT_EQ(framed->row(1), "last");

  auto unframed = start_or_fail({.argv = {"sh", "-c", script}, .rows = 3});
  ASSERT_NE(unframed, nullptr);
  EXPECT_TRUE(unframed->wait_for_text("two")) << unframed->screen();
  unframed->type("\r\r");
  EXPECT_EQ(unframed->wait_exit(), 0);
  EXPECT_EQ(unframed->rows(), (std::vector<std::string>{"two three", "last", ""}));
}

// A program that never pauses is still judged, on each new whole frame: a count that
// keeps going up passes any mark. Frames cut between reads hold bytes back only for a
// moment, so an absence check passes too, once a read ends at a frame end.
TEST(PtyHarness, AProgramThatKeepsWritingIsStillJudged) {
  for (const std::size_t cap : {0, 7}) {
    SCOPED_TRACE("read cap " + std::to_string(cap));
    auto program = start_or_fail(
        {.argv = {"sh", "-c", "i=0; while :; do i=$((i+1)); printf '\\r%d\\033[0m' $i; done"},
         .rows = 2,
         .frame_end = std::string(kFrameEnd),
         .read_cap = cap});
    ASSERT_NE(program, nullptr);
    const auto count = [](const PtyProgram& p) { return std::atoi(p.row(0).c_str()); };
    int first = 0;
    ASSERT_TRUE(program->wait_until([&](const PtyProgram& p) { return (first = count(p)) > 0; }))
        << program->screen();
    EXPECT_TRUE(program->wait_until([&](const PtyProgram& p) { return count(p) > first + 100; },
                                    std::chrono::milliseconds{5000}))
        << program->screen();
    EXPECT_TRUE(program->wait_until([&](const PtyProgram& p) { return count(p) > first + 200; },
                                    std::chrono::milliseconds{5000}, Check::Absence))
        << program->screen();
  }
}

// A program that pauses inside a frame: the screen keeps its last whole frame, which
// presence checks are judged on, but no absence check passes on it, as the program has
// replaced it already. The failed wait says why; once the frame ends, all is judged again.
TEST(PtyHarness, AnAbsenceCheckNeverPassesWhileAFrameIsUnfinished) {
  const char* script =
      "stty -echo; printf 'one\\033[0m'; read x; printf '\\033[2J\\033[Htwo'; read x; "
      "printf '\\033[0m'; read x";
  auto program = start_or_fail(
      {.argv = {"sh", "-c", script}, .rows = 2, .frame_end = std::string(kFrameEnd)});
  ASSERT_NE(program, nullptr);
  ASSERT_TRUE(program->wait_for_text("one")) << program->screen();
  program->type("\r");
  const auto deadline = std::chrono::steady_clock::now() + kDefaultTimeout;
  while (!program->output().ends_with("two") && std::chrono::steady_clock::now() < deadline) {
    program->pump(std::chrono::milliseconds{10});
  }
  ASSERT_TRUE(program->output().ends_with("two")) << program->output();
  EXPECT_TRUE(program->wait_for_text("one"));

  const std::string note = "(the program's last frame never ended: 10 bytes it wrote never showed)\n";
  EXPECT_FALSE(program->wait_for_no_text("two", std::chrono::milliseconds{400}));
  EXPECT_EQ(program->screen(), "one\n\n" + note);
  EXPECT_FALSE(program->wait_until([](const PtyProgram& p) { return !p.find_text("two"); },
                                   std::chrono::milliseconds{400}, Check::Absence));
  EXPECT_EQ(program->screen(), "one\n\n" + note);
  // A wait that passes takes the note away.
  EXPECT_TRUE(program->wait_for_text("one", std::chrono::milliseconds{100}));
  EXPECT_EQ(program->screen(), "one\n\n");

  program->type("\r");
  EXPECT_TRUE(program->wait_for_no_text("one")) << program->screen();
  EXPECT_EQ(program->screen(), "two\n\n");
}

// The read cap comes from the options, else from the environment.
TEST(PtyHarness, ReadCapFromOptionsOrEnvironment) {
  struct Case {
    const char* variable;  // null: unset
    std::size_t option;
    std::size_t cap;
  };
  const Case cases[] = {{nullptr, 0, 0}, {nullptr, 7, 7}, {"61", 0, 61},
                        {"61", 7, 7},    {"x", 0, 0},     {"", 0, 0}};
  const char* inherited = std::getenv(kReadCapVariable);
  const std::optional<std::string> saved =
      inherited != nullptr ? std::optional<std::string>(inherited) : std::nullopt;
  for (const Case& c : cases) {
    if (c.variable != nullptr) {
      ::setenv(kReadCapVariable, c.variable, 1);
    } else {
      ::unsetenv(kReadCapVariable);
    }
    auto program = start_or_fail({.argv = {"true"}, .read_cap = c.option});
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->read_cap(), c.cap)
        << (c.variable != nullptr ? c.variable : "unset") << " " << c.option;
  }
  if (saved) {
    ::setenv(kReadCapVariable, saved->c_str(), 1);
  } else {
    ::unsetenv(kReadCapVariable);
  }
}

// Standard error can have a pipe of its own, so a test tells it from the terminal's output.
TEST(PtyHarness, SeparateStandardError) {
  auto program = start_or_fail({.argv = {"sh", "-c", "echo out; echo err >&2; exit 3"}, .separate_stderr = true});
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(program->wait_exit(), 3);
  EXPECT_EQ(program->output(), "out\r\n");
  EXPECT_EQ(program->error_output(), "err\n");

  auto shared = start_or_fail({.argv = {"sh", "-c", "echo err >&2"}});
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->wait_exit(), 0);
  EXPECT_EQ(shared->output(), "err\r\n");
  EXPECT_EQ(shared->error_output(), "");
}

TEST(PtyHarness, SizeEnvironmentAndSignals) {
  auto program =
      start_or_fail({.argv = {"sh", "-c", "stty size; echo \"$TERM $EXTRA\"; kill -TERM $$"},
                     .columns = 33,
                     .rows = 11,
                     .environment = {"EXTRA=here"}});
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(program->wait_exit(), 128 + 15);
  EXPECT_EQ(program->row(0), "11 33");
  EXPECT_EQ(program->row(1), "xterm-256color here");
}

TEST(PtyHarness, StartFailures) {
  const auto missing = PtyProgram::start({.argv = {"orbelin-no-such-program"}});
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error(), "program not found: orbelin-no-such-program");
  EXPECT_FALSE(PtyProgram::start({}).has_value());

  // A path that cannot be run: the child reports 127.
  auto program = start_or_fail({.argv = {"/nonexistent/program"}});
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(program->wait_exit(), 127);
  EXPECT_EQ(program->process_state(), "ended with status 127");
}

TEST(PtyHarness, DestructorEndsAProgramThatKeepsRunning) {
  auto program = start_or_fail({.argv = {"sleep", "600"}});
  ASSERT_NE(program, nullptr);
  program.reset();  // hangs up; sleep ends with SIGHUP, and nothing is left behind
}

// A running program shows as its threads with their names (its own once exec is done, not
// the test's), states and kernel waits; an ended one as its status (see StartFailures).
TEST(PtyHarness, ProcessStateNamesTheThreads) {
  auto program = start_or_fail({.argv = {"sleep", "600"}});
  ASSERT_NE(program, nullptr);
  const std::string expected = "pid " + std::to_string(program->pid()) + ", threads: [sleep S ";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds{10};
  while (!program->process_state().starts_with(expected) &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds{10});
  }
  EXPECT_TRUE(program->process_state().starts_with(expected)) << program->process_state();
}

TEST(PtyHarness, MouseReportBytes) {
  struct Case {
    MouseEncoding encoding;
    MouseAction action;
    MouseButton button;
    int column;
    int row;
    std::string bytes;
  };
  const Case cases[] = {
      {MouseEncoding::Sgr, MouseAction::Press, MouseButton::Left, 0, 0, "\x1b[<0;1;1M"},
      {MouseEncoding::Sgr, MouseAction::Release, MouseButton::Right, 9, 4, "\x1b[<2;10;5m"},
      {MouseEncoding::Sgr, MouseAction::Drag, MouseButton::Middle, 1, 2, "\x1b[<33;2;3M"},
      {MouseEncoding::Sgr, MouseAction::Move, MouseButton::Left, 1, 2, "\x1b[<35;2;3M"},
      {MouseEncoding::Sgr, MouseAction::WheelUp, MouseButton::Left, 1, 2, "\x1b[<64;2;3M"},
      {MouseEncoding::Urxvt, MouseAction::Press, MouseButton::Left, 299, 0, "\x1b[32;300;1M"},
      {MouseEncoding::Urxvt, MouseAction::Release, MouseButton::Left, 0, 0, "\x1b[35;1;1M"},
      {MouseEncoding::X10, MouseAction::Press, MouseButton::Left, 0, 0, "\x1b[M !!"},
      {MouseEncoding::X10, MouseAction::WheelDown, MouseButton::Left, 2, 3, "\x1b[Ma#$"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mouse_report(c.encoding, c.action, c.button, c.column, c.row), c.bytes);
  }
}

}  // namespace
}  // namespace orbelin::pty
