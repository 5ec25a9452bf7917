/*
 * Starts a program on a pseudo-terminal with fork and exec, passes its output through libvterm,
 * and answers tests' questions about the resulting screen. Output is read only inside take_output,
 * which appends each read to output_ and held_; show then hands the emulator held_ up to the last
 * frame end, or the last whole character, so a half-written frame never reaches the screen. The
 * wait functions all run judge_until, which uses the timing in last_output_ and burst_start_
 * (quiet, busy) to decide when the screen may be judged, and polls the master until the next such
 * moment. The Emulator's callbacks send replies to the program's queries back through type and
 * record alternate-screen and cursor changes. The destructor closes the master and reaps the
 * child.
 */
#include "testing/pty/pty_harness.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <utmp.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/unicode/utf8.hpp"

// The process's own environment, which child_environment copies before applying overrides.
extern char** environ;

namespace orbelin::pty {
namespace {

using Clock = std::chrono::steady_clock;

// How long the output must pause before the screen counts as written out.
constexpr std::chrono::milliseconds kSettle{15};
// A screen unsettled for this long (a program that keeps writing, or stalls inside a frame)
// is judged as it stands: its last whole frame.
constexpr std::chrono::milliseconds kBusyJudge{250};

// Callers build this text before calling close, because close could change errno.
std::string errno_text(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// A name containing a slash is returned as given, without checking that it exists; otherwise each
// PATH entry is tried in order and the first executable candidate is used, with "/usr/bin:/bin"
// when PATH is unset.
std::optional<std::string> find_program(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  const char* path = std::getenv("PATH");
  std::string_view dirs = path != nullptr ? path : "/usr/bin:/bin";
  while (!dirs.empty()) {
    const std::size_t colon = std::min(dirs.find(':'), dirs.size());
    std::string candidate(dirs.substr(0, colon));
    candidate += '/';
    candidate += name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    // Walks entries without overrunning: for "a:b", colon is 1 and two bytes are dropped; then
    // find fails, colon clamps to 1, and one byte is dropped, leaving dirs empty.
    dirs.remove_prefix(std::min(colon + 1, dirs.size()));
  }
  return std::nullopt;
}

// This process's environment with `overrides` ("NAME=value") added or replacing entries.
std::vector<std::string> child_environment(const std::vector<std::string>& overrides) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  // TERM goes first so that an override naming TERM is applied after it and replaces it.
  std::vector<std::string> all = {"TERM=xterm-256color"};
  all.insert(all.end(), overrides.begin(), overrides.end());
  for (const std::string& entry : all) {
    // The name keeps its '=' so that removing "TERM=" does not also remove "TERMINFO=..." entries;
    // the new entry is then appended.
    const std::string name = entry.substr(0, entry.find('=') + 1);
    std::erase_if(env, [&](const std::string& e) { return e.starts_with(name); });
    env.push_back(entry);
  }
  return env;
}

// The read cap from the environment; 0 when unset or not a positive number.
std::size_t read_cap_from_environment() {
  const char* value = std::getenv(kReadCapVariable);
  if (value == nullptr) return 0;
  std::size_t cap = 0;
  const std::string_view text(value);
  // The whole text must parse: "12x", "-1" and an empty value all yield 0.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), cap);
  return error == std::errc{} && end == text.data() + text.size() ? cap : 0;
}

// The length of `bytes` without a character cut short at its end: libvterm decodes a
// character split between two writes wrongly, so its first bytes wait for the rest.
std::size_t whole_characters(std::string_view bytes) {
  // Looks back over at most three trailing bytes for a non-continuation byte; if decode_next takes
  // everything from it to the end as one invalid sequence, the cut is made before it. For example,
  // a tail of E2 82 (a three-byte character missing its last byte) returns the length before E2,
  // while a trailing ASCII byte returns the full length.
  for (std::size_t back = 1; back <= std::min<std::size_t>(bytes.size(), 3); ++back) {
    const std::size_t start = bytes.size() - back;
    if ((static_cast<unsigned char>(bytes[start]) & 0xC0) == 0x80) continue;  // a continuation byte
    const std::string_view tail = bytes.substr(start);
    const unicode::Decoded decoded = unicode::decode_next(tail);
    return !decoded.valid && decoded.length == tail.size() ? start : bytes.size();
  }
  return bytes.size();
}

// The first line of a /proc file; empty when it cannot be read (the process is gone).
std::string proc_line(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::string line;
  // When the file is missing, getline fails and the line stays empty.
  std::getline(in, line);
  return line;
}

// The pointers point into the strings' own buffers, so `strings` must stay alive and unchanged
// until execve; the list ends with the null execve needs.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Only default versus palette index is recorded; a direct colour sets is_rgb and leaves index at
// 0.
Color color_of(const VTermColor& c, bool background) {
  Color out;
  out.is_default = background ? VTERM_COLOR_IS_DEFAULT_BG(&c) : VTERM_COLOR_IS_DEFAULT_FG(&c);
  if (out.is_default) return out;
  if (VTERM_COLOR_IS_INDEXED(&c)) {
    out.index = c.indexed.idx;
  } else {
    out.is_rgb = true;
  }
  return out;
}

}  // namespace

// The Emulator itself is libvterm's user pointer for both callbacks; it stays at one heap address
// when the unique_ptr moves into the program, so the registered pointers remain valid.
struct PtyProgram::Emulator {
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  PtyProgram* owner = nullptr;
  VTermScreenCallbacks callbacks{};

  ~Emulator() {
    if (vt != nullptr) vterm_free(vt);
  }

  // Only the alternate-screen and cursor-visibility properties are recorded; every property is
  // answered with 1.
  static int on_property(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<Emulator*>(user);
    if (prop == VTERM_PROP_ALTSCREEN) self->owner->alternate_screen_ = value->boolean != 0;
    if (prop == VTERM_PROP_CURSORVISIBLE) self->owner->cursor_visible_ = value->boolean != 0;
    return 1;
  }

  // Answers the program's queries (device attributes, cursor position) as a terminal would.
  static void on_reply(const char* bytes, std::size_t length, void* user) {
    // Replies are written to the master like typed input; once the master is closed, type drops
    // them.
    static_cast<Emulator*>(user)->owner->type(std::string_view(bytes, length));
  }
};

std::expected<std::unique_ptr<PtyProgram>, std::string> PtyProgram::start(const Options& options) {
  if (options.argv.empty()) return std::unexpected(std::string("no program given"));
  const std::optional<std::string> path = find_program(options.argv.front());
  if (!path) return std::unexpected("program not found: " + options.argv.front());

  // Everything the child needs is prepared before fork: after it only exec is called.
  std::vector<std::string> argv = options.argv;
  std::vector<std::string> env = child_environment(options.environment);
  std::vector<char*> argv_ptrs = pointers(argv);
  std::vector<char*> env_ptrs = pointers(env);

  // The constructor is private, so make_unique cannot be used here.
  std::unique_ptr<PtyProgram> program(new PtyProgram());
  program->columns_ = options.columns;
  program->rows_ = options.rows;
  program->frame_end_ = options.frame_end;
  // A cap given in the options takes precedence over the environment variable.
  program->read_cap_ = options.read_cap != 0 ? options.read_cap : read_cap_from_environment();
  auto emulator = std::make_unique<Emulator>();
  emulator->owner = program.get();
  // libvterm takes rows before columns.
  emulator->vt = vterm_new(options.rows, options.columns);
  if (emulator->vt == nullptr) return std::unexpected(std::string("cannot create the emulator"));
  vterm_set_utf8(emulator->vt, 1);
  vterm_output_set_callback(emulator->vt, &Emulator::on_reply, emulator.get());
  emulator->screen = vterm_obtain_screen(emulator->vt);
  emulator->callbacks.settermprop = &Emulator::on_property;
  vterm_screen_set_callbacks(emulator->screen, &emulator->callbacks, emulator.get());
  // With the alternate screen enabled, the program's switches are both honoured and reported
  // through on_property.
  vterm_screen_enable_altscreen(emulator->screen, 1);
  vterm_screen_reset(emulator->screen, 1);
  program->emulator_ = std::move(emulator);

  // When standard error is not separated, both ends stay -1, so each later check on error_pipe[1]
  // skips the pipe.
  std::array<int, 2> error_pipe{-1, -1};
  if (options.separate_stderr) {
    // Both ends are close-on-exec; the child's dup2 onto descriptor 2 produces a descriptor
    // without that flag. The read end is non-blocking so that take_error_output never waits.
    if (::pipe2(error_pipe.data(), O_CLOEXEC) != 0) return std::unexpected(errno_text("pipe2"));
    ::fcntl(error_pipe[0], F_SETFL, O_NONBLOCK);
    program->error_pipe_ = error_pipe[0];
  }

  winsize ws{};
  ws.ws_col = options.columns;
  ws.ws_row = options.rows;
  int master = -1;
  int slave = -1;
  // The window size is set at creation, so the program's first size query already sees
  // options.columns by options.rows.
  if (::openpty(&master, &slave, nullptr, nullptr, &ws) != 0) {
    std::string failure = errno_text("openpty");
    // Only the write end is closed here; the read end already belongs to the program and the
    // destructor's reap closes it.
    if (error_pipe[1] >= 0) ::close(error_pipe[1]);
    return std::unexpected(std::move(failure));
  }
  // Read before the program runs, so that restore checks compare with what it found.
  ::tcgetattr(slave, &program->initial_attributes_);
  const pid_t pid = ::fork();
  if (pid < 0) {
    std::string failure = errno_text("fork");
    ::close(master);
    ::close(slave);
    if (error_pipe[1] >= 0) ::close(error_pipe[1]);
    return std::unexpected(std::move(failure));
  }
  if (pid == 0) {
    ::close(master);
    // A new session whose controlling terminal is the pty, on descriptors 0 to 2.
    if (::login_tty(slave) != 0) ::_exit(127);
    if (options.stdin_null) {
      const int null_fd = ::open("/dev/null", O_RDONLY);
      if (null_fd < 0 || ::dup2(null_fd, 0) < 0) ::_exit(127);
      // After login_tty descriptor 0 is the terminal, so open normally returns a higher number;
      // the check keeps descriptor 0 open in any case.
      if (null_fd != 0) ::close(null_fd);
    }
    if (error_pipe[1] >= 0) ::dup2(error_pipe[1], STDERR_FILENO);
    ::execve(path->c_str(), argv_ptrs.data(), env_ptrs.data());
    ::_exit(127);
  }
  ::close(slave);
  if (error_pipe[1] >= 0) ::close(error_pipe[1]);
  ::fcntl(master, F_SETFD, FD_CLOEXEC);
  program->master_ = master;
  program->pid_ = pid;
  return program;
}

// Gives the program two seconds to end after the hangup before killing it.
PtyProgram::~PtyProgram() { reap(std::chrono::milliseconds{2000}); }

// Checks every 5 ms until the deadline, then sends SIGKILL and waits without a limit. A signal
// becomes 128 plus its number, so SIGKILL gives 137.
void PtyProgram::reap(std::chrono::milliseconds timeout) {
  // Closing our side hangs up the terminal, which ends a program that does not read it.
  if (master_ >= 0) {
    ::close(master_);
    master_ = -1;
  }
  if (error_pipe_ >= 0) {
    ::close(error_pipe_);
    error_pipe_ = -1;
  }
  // A status already set means wait_exit reaped the child, and waiting on it again would fail.
  if (pid_ < 0 || exit_status_) return;
  const auto deadline = Clock::now() + timeout;
  int status = 0;
  while (::waitpid(pid_, &status, WNOHANG) == 0) {
    if (Clock::now() >= deadline) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds{5});
  }
  exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Loops over partial writes and retries on EINTR; stops silently on any other error, on a
// zero-byte write, and once the master is closed.
void PtyProgram::type(std::string_view bytes) {
  while (!bytes.empty() && master_ >= 0) {
    const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Reads until the non-blocking pipe is empty or at end of file; the pipe stays open, so later
// calls just read end of file again.
void PtyProgram::take_error_output() {
  std::array<char, 4096> buffer{};
  while (error_pipe_ >= 0) {
    const ssize_t n = ::read(error_pipe_, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    error_output_.append(buffer.data(), static_cast<std::size_t>(n));
  }
}

// Error output is collected first on every call. Each call does a single poll and at most one read
// of up to 64 KiB, or the cap; the poll timeout is clamped to between 0 and INT_MAX milliseconds.
PtyProgram::Taken PtyProgram::take_output(std::chrono::milliseconds timeout) {
  take_error_output();
  if (closed_ || master_ < 0) return Taken::Closed;
  pollfd p{.fd = master_, .events = POLLIN, .revents = 0};
  const int timeout_ms = static_cast<int>(std::clamp<long long>(timeout.count(), 0, INT_MAX));
  const int ready = ::poll(&p, 1, timeout_ms);
  if (ready <= 0) return Taken::Nothing;
  std::array<char, 65536> buffer{};
  // With a cap of 1, every byte is a separate read, so frames and multi-byte characters arrive
  // split at every possible point.
  const std::size_t size = read_cap_ != 0 ? std::min(read_cap_, buffer.size()) : buffer.size();
  const ssize_t n = ::read(master_, buffer.data(), size);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return Taken::Nothing;
  // End of file or an error such as EIO counts as closed; show(true) flushes held bytes, even an
  // unfinished frame, since nothing more can complete them.
  if (n <= 0) {
    // EIO: every process closed the other side; nothing more will finish what is held.
    closed_ = true;
    show(true);
    return Taken::Closed;
  }
  const auto now = Clock::now();
  // A burst starts only when output follows a settled screen (nothing held and a pause of at least
  // kSettle), so steady writing keeps the old start and busy() turns true 250 ms after it.
  if (held_.empty() && now - last_output_ >= kSettle) burst_start_ = now;
  last_output_ = now;
  output_.append(buffer.data(), static_cast<std::size_t>(n));
  held_.append(buffer.data(), static_cast<std::size_t>(n));
  show(false);
  return Taken::Output;
}

// With a frame end, everything up to and including its last occurrence is shown: held "AB<end>C"
// shows "AB<end>" and keeps "C", while held bytes without any frame end show nothing. shown_
// totals every byte handed over, and judge_until uses it to detect new content.
void PtyProgram::show(bool all) {
  std::size_t shown = held_.size();
  if (!all && !frame_end_.empty()) {
    const std::size_t end = held_.rfind(frame_end_);
    shown = end == std::string::npos ? 0 : end + frame_end_.size();
  } else if (!all) {
    shown = whole_characters(held_);
  }
  if (shown == 0) return;
  vterm_input_write(emulator_->vt, held_.data(), shown);
  held_.erase(0, shown);
  shown_ += shown;
}

bool PtyProgram::quiet(Clock::time_point now) const {
  return closed_ || (held_.empty() && now - last_output_ >= kSettle);
}

// Before any output burst_start_ is the clock's epoch, so busy holds from the start.
bool PtyProgram::busy(Clock::time_point now) const { return now - burst_start_ >= kBusyJudge; }

// quiet can only turn true at last_output_ + kSettle, and only with nothing held; busy turns true
// at burst_start_ + kBusyJudge. For example, a burst at 0 ms and last output at 100 ms with
// nothing held gives 115 ms.
Clock::time_point PtyProgram::next_settle_check(Clock::time_point now) const {
  const Clock::time_point quiet_at =
      held_.empty() ? last_output_ + kSettle : Clock::time_point::max();
  return busy(now) ? quiet_at : std::min(quiet_at, burst_start_ + kBusyJudge);
}

// The note is cleared on every call, so screen() reports only the most recent failed wait, and
// only when bytes were still held after output paused.
bool PtyProgram::wait_until(const std::function<bool(const PtyProgram&)>& done,
                            std::chrono::milliseconds timeout, Check check) {
  failed_wait_note_.clear();
  if (judge_until(done, timeout, check)) return true;
  // Output paused with bytes held: the screen is not what the program last wrote.
  if (!held_.empty() && Clock::now() - last_output_ >= kSettle) {
    failed_wait_note_ = std::string("(the program's last ") +
                        (frame_end_.empty() ? "character" : "frame") + " never ended: " +
                        std::to_string(held_.size()) + " bytes it wrote never showed)\n";
  }
  return false;
}

bool PtyProgram::judge_until(const std::function<bool(const PtyProgram&)>& done,
                             std::chrono::milliseconds timeout, Check check) {
  const auto deadline = Clock::now() + timeout;
  // Rounding up keeps a wait from ending just short of its target and then spinning with zero
  // timeouts.
  const auto until = [](Clock::time_point when) {
    return std::chrono::ceil<std::chrono::milliseconds>(when - Clock::now());
  };
  // Held bytes may already have replaced the screen an absence check would pass on.
  const auto passes = [&] { return (check == Check::Presence || held_.empty()) && done(*this); };
  // A busy screen is judged once for each new amount of shown output, not on every pass through
  // the loop.
  std::optional<std::size_t> judged;  // shown_ when last judged
  for (;;) {
    const auto now = Clock::now();
    const bool quiet_now = quiet(now);
    // Output waiting unread means the program has not paused after all.
    if (quiet_now && now < deadline &&
        take_output(std::chrono::milliseconds{0}) == Taken::Output) {
      continue;
    }
    // The screen is judged when it is quiet, or when it is busy and bytes have been shown since
    // the last judgement.
    if (quiet_now || (busy(now) && judged != shown_)) {
      judged = shown_;
      if (passes()) return true;
      if (closed_ || now >= deadline) return false;
      // Nothing changes until more output comes.
      if (take_output(until(deadline)) == Taken::Closed) return passes();
      continue;
    }
    if (now >= deadline) return false;
    // Otherwise the loop waits until the deadline or the next moment quiet or busy may turn true,
    // whichever comes first.
    const Clock::time_point next = std::min(deadline, next_settle_check(now));
    if (take_output(until(next)) == Taken::Closed) return passes();
  }
}

bool PtyProgram::wait_for_text(std::string_view text, std::chrono::milliseconds timeout) {
  return wait_until(
      [text](const PtyProgram& p) {
        // Rows are matched one at a time, so a text split across two rows never matches.
        const std::vector<std::string> lines = p.rows();
        return std::any_of(lines.begin(), lines.end(), [text](const std::string& line) {
          return line.find(text) != std::string::npos;
        });
      },
      timeout);
}

bool PtyProgram::wait_for_no_text(std::string_view text, std::chrono::milliseconds timeout) {
  return wait_until([text](const PtyProgram& p) { return !p.find_text(text).has_value(); }, timeout,
                    Check::Absence);
}

// Each row is rebuilt with a blank cell as a space, together with a map from byte to the column of
// that byte's cell, so a match's byte offset converts to a cell. The search resumes one byte after
// each match, so overlapping showings count: "aa" appears at columns 0 and 1 in "aaa". A negative
// occurrence never matches.
std::optional<Position> PtyProgram::find_text(std::string_view text, int occurrence) const {
  if (text.empty()) return std::nullopt;
  for (int y = 0; y < rows_; ++y) {
    // The row's text with the column each byte's cell starts at.
    std::string line;
    std::vector<int> column_of_byte;
    for (int x = 0; x < columns_;) {
      const Cell c = cell(x, y);
      const std::string symbol = c.text.empty() ? " " : c.text;
      line += symbol;
      column_of_byte.insert(column_of_byte.end(), symbol.size(), x);
      x += std::max(1, c.width);
    }
    for (std::size_t at = line.find(text); at != std::string::npos; at = line.find(text, at + 1)) {
      if (occurrence-- == 0) return Position{.column = column_of_byte[at], .row = y};
    }
  }
  return std::nullopt;
}

// The result of wait_until is not used; `at` holds whatever the most recent check found, and stays
// empty if the check never ran.
bool PtyProgram::click_text(std::string_view text, int occurrence, std::chrono::milliseconds timeout) {
  std::optional<Position> at;
  wait_until(
      [&](const PtyProgram& p) {
        at = p.find_text(text, occurrence);
        return at.has_value();
      },
      timeout);
  if (!at) return false;
  click(*at);
  return true;
}

void PtyProgram::click(Position at) {
  type(mouse_report(MouseEncoding::Sgr, MouseAction::Press, MouseButton::Left, at.column, at.row) +
       mouse_report(MouseEncoding::Sgr, MouseAction::Release, MouseButton::Left, at.column, at.row));
}

// Rounding up makes sure the last partial millisecond is still waited for; the loop ends early
// once the terminal closes.
void PtyProgram::pump(std::chrono::milliseconds duration) {
  const auto deadline = Clock::now() + duration;
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0 || take_output(left) == Taken::Closed) return;
  }
}

// Returns only once the program is both reaped and its terminal closed, so its last output has
// been taken in; at the deadline it returns whatever status it has, possibly none.
std::optional<int> PtyProgram::wait_exit(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (!exit_status_ && pid_ > 0) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        // Everything it wrote to the pipe is there once it ended.
        take_error_output();
      }
    }
    if (exit_status_ && closed_) return exit_status_;
    if (Clock::now() >= deadline) return exit_status_;
    // After the terminal closes, take_output returns at once, so the short sleep keeps the loop
    // from spinning.
    if (take_output(std::chrono::milliseconds{20}) == Taken::Closed) {
      // The terminal is closed; the program may still be ending.
      std::this_thread::sleep_for(std::chrono::milliseconds{5});
    }
  }
}

std::string PtyProgram::process_state() const {
  if (exit_status_) return "ended with status " + std::to_string(*exit_status_);
  namespace fs = std::filesystem;
  const fs::path tasks = fs::path("/proc") / std::to_string(pid_) / "task";
  std::error_code error;
  std::string out = "pid " + std::to_string(pid_) + ", threads:";
  // If the task directory cannot be read (for example, the process is gone), the loop stops and
  // the error is added to the text.
  for (fs::directory_iterator task(tasks, error), end; !error && task != end;
       task.increment(error)) {
    // "tid (name) S ...": the state follows the last parenthesis, as a name may hold one.
    const std::string stat = proc_line(task->path() / "stat");
    // For "12 (a) b) S ...", rfind finds the parenthesis after "b", so the state is "S"; parsing
    // requires a character two bytes past it.
    const std::size_t name_end = stat.rfind(')');
    const bool parsed = name_end != std::string::npos && name_end + 2 < stat.size();
    const std::string state = parsed ? stat.substr(name_end + 2, 1) : "?";
    out += " [" + proc_line(task->path() / "comm") + " " + state + " " +
           proc_line(task->path() / "wchan") + "]";
  }
  if (error) out += " (unreadable: " + error.message() + ")";
  return out;
}

std::optional<termios> PtyProgram::attributes() const {
  termios now{};
  if (master_ < 0 || ::tcgetattr(master_, &now) != 0) return std::nullopt;
  return now;
}

// The emulator's size is updated even after the master is closed; only the kernel's window size
// needs an open master.
void PtyProgram::resize(std::uint16_t columns, std::uint16_t rows) {
  columns_ = columns;
  rows_ = rows;
  vterm_set_size(emulator_->vt, rows, columns);
  winsize ws{};
  ws.ws_col = columns;
  ws.ws_row = rows;
  if (master_ >= 0) ::ioctl(master_, TIOCSWINSZ, &ws);
}

Cell PtyProgram::cell(int x, int y) const {
  Cell out;
  // A cell off the screen, or one libvterm cannot supply, is a default Cell: empty text and width
  // 1.
  if (x < 0 || y < 0 || x >= columns_ || y >= rows_) return out;
  VTermScreenCell c{};
  if (vterm_screen_get_cell(emulator_->screen, VTermPos{.row = y, .col = x}, &c) == 0) return out;
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i) {
    if (c.chars[i] == static_cast<std::uint32_t>(-1)) break;
    unicode::append_utf8(out.text, static_cast<char32_t>(c.chars[i]));
  }
  out.width = c.width;
  out.foreground = color_of(c.fg, false);
  out.background = color_of(c.bg, true);
  out.bold = c.attrs.bold != 0;
  out.italic = c.attrs.italic != 0;
  out.underline = c.attrs.underline != 0;
  out.reverse = c.attrs.reverse != 0;
  out.strike = c.attrs.strike != 0;
  return out;
}

// Advancing by the cell's width skips the cell covered by a wide character. A fully blank row
// becomes empty, because find_last_not_of returns npos and npos + 1 is 0.
std::string PtyProgram::row(int y) const {
  std::string line;
  for (int x = 0; x < columns_;) {
    const Cell c = cell(x, y);
    line += c.text.empty() ? " " : c.text;
    x += std::max(1, c.width);
  }
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

std::vector<std::string> PtyProgram::rows() const {
  std::vector<std::string> out;
  for (int y = 0; y < rows_; ++y) out.push_back(row(y));
  return out;
}

std::string PtyProgram::screen() const {
  std::string out;
  for (const std::string& line : rows()) {
    out += line;
    out += '\n';
  }
  return out + failed_wait_note_;
}

namespace keys {

// Keeps the low five bits, so 'c' (0x63) and 'C' (0x43) both give 0x03.
std::string ctrl(char letter) { return std::string(1, static_cast<char>(letter & 0x1F)); }

std::string function(int n) {
  static constexpr std::array<std::string_view, 12> kKeys = {
      "\x1bOP",   "\x1bOQ",   "\x1bOR",   "\x1bOS",   "\x1b[15~", "\x1b[17~",
      "\x1b[18~", "\x1b[19~", "\x1b[20~", "\x1b[21~", "\x1b[23~", "\x1b[24~"};
  // Any number outside 1 to 12 gives an empty string.
  if (n < 1 || n > 12) return {};
  return std::string(kKeys[static_cast<std::size_t>(n - 1)]);
}

}  // namespace keys

std::string mouse_report(MouseEncoding encoding, MouseAction action, MouseButton button, int column,
                         int row) {
  // Buttons map to the codes 0, 1 and 2; Move and the wheel actions below replace the button code
  // entirely.
  int cb = static_cast<int>(button == MouseButton::Left     ? 0
                            : button == MouseButton::Middle ? 1
                                                            : 2);
  switch (action) {
    case MouseAction::Press:
      break;
    case MouseAction::Release:
      // Only SGR identifies the released button (with a final 'm'); the other encodings report
      // every release with code 3.
      if (encoding != MouseEncoding::Sgr) cb = 3;
      break;
    case MouseAction::Drag:
      cb += 32;
      break;
    case MouseAction::Move:
      cb = 35;
      break;
    case MouseAction::WheelUp:
      cb = 64;
      break;
    case MouseAction::WheelDown:
      cb = 65;
      break;
  }
  // Coordinates become 1-based, and negative values clamp to 1: column 4, row 2 is sent as 5;3, so
  // a left press in SGR is ESC [<0;5;3M.
  const int x = std::max(column, 0) + 1;
  const int y = std::max(row, 0) + 1;
  switch (encoding) {
    case MouseEncoding::Sgr:
      return "\x1b[<" + std::to_string(cb) + ";" + std::to_string(x) + ";" + std::to_string(y) +
             (action == MouseAction::Release ? "m" : "M");
    case MouseEncoding::Urxvt:
      // Urxvt adds 32 to the button code but sends the coordinates as plain decimal numbers.
      return "\x1b[" + std::to_string(cb + 32) + ";" + std::to_string(x) + ";" + std::to_string(y) +
             "M";
    case MouseEncoding::X10:
      break;
  }
  // X10 sends three raw bytes, each offset by 32; coordinates are capped at 223 so every byte
  // stays at most 255, which means column 300 is reported as column 222.
  std::string out = "\x1b[M";
  out += static_cast<char>(cb + 32);
  out += static_cast<char>(std::min(x, 223) + 32);
  out += static_cast<char>(std::min(y, 223) + 32);
  return out;
}

}  // namespace orbelin::pty
