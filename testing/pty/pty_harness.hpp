// Runs a program under a pseudo-terminal of a given size, types keys and mouse reports into
// it, and reads its screen back through a terminal emulator (libvterm). Test support.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tui/frame_end.hpp"

namespace orbelin::pty {

inline constexpr std::chrono::milliseconds kDefaultTimeout{10'000};

// The bytes orbelin-tui's frame writer (and the harness's demo) end every frame with.
using toolkit::kFrameEnd;

// The environment variable that caps every read of a program's output at a number of bytes
// (see Options::read_cap).
inline constexpr const char* kReadCapVariable = "ORBELIN_PTY_READ_CAP";

struct Options {
  std::vector<std::string> argv{};  // program (a path, or a name looked up in PATH) and arguments
  std::uint16_t columns = 80;
  std::uint16_t rows = 24;
  // "NAME=value" entries added to (or replacing in) this process's environment.
  // TERM is xterm-256color unless given here.
  std::vector<std::string> environment{};
  // Standard error goes to a pipe of its own (error_output) instead of the terminal, so a test
  // can tell what the program wrote where.
  bool separate_stderr = false;
  // Standard input from /dev/null instead of the terminal (output stays on the terminal).
  bool stdin_null = false;
  // The bytes that end each of the program's frames (kFrameEnd for orbelin-tui). When set,
  // the screen shows the output only up to the last of them, so a frame is never seen half
  // written; the rest shows once the program's side closes. When empty, output shows as it
  // arrives, whole characters only.
  std::string frame_end{};
  // Reads at most this many bytes at a time (0: no cap, unless kReadCapVariable gives one),
  // so that tests show nothing depends on where the output is cut into reads.
  std::size_t read_cap = 0;
};

// What a wait's check looks for. An absence check (some text is gone) would pass on a screen
// the program has already replaced, so it passes only when no bytes are held back after the
// program's last frame end; a presence check is judged on the last whole frame.
enum class Check { Presence, Absence };

// A 0-based cell on the screen.
struct Position {
  int column = 0;
  int row = 0;

  friend bool operator==(const Position&, const Position&) = default;
};

// A colour as the emulator recorded it: the terminal's default or a palette index.
struct Color {
  bool is_default = true;
  std::uint8_t index = 0;
  bool is_rgb = false;  // a direct colour, which our programs never send

  friend bool operator==(const Color&, const Color&) = default;
};

struct Cell {
  std::string text{};  // UTF-8; empty for a blank never written
  int width = 1;       // 2 for a wide character (the cell to its right is covered)
  Color foreground{};
  Color background{};
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool reverse = false;
  bool strike = false;
};

// One program on one pseudo-terminal. Output is taken in only while a wait_* or pump call runs.
// The wait functions judge the screen only once the program has finished writing: nothing
// more arrived for a short settle time and no frame or character is left unfinished, or the
// program's side closed. A program that does not settle for a while (it keeps writing) is
// judged on each new whole frame, an absence check only when that frame is all it wrote. The
// destructor hangs up and reaps the program, killing it if it does not end.
class PtyProgram {
 public:
  // Starts the program; the failure text names the step that failed.
  [[nodiscard]] static std::expected<std::unique_ptr<PtyProgram>, std::string> start(
      const Options& options);

  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;
  ~PtyProgram();

  // Sends bytes as typed input (keys, mouse reports).
  void type(std::string_view bytes);

  // Takes in output until `done` holds on a settled screen (see above); false on timeout or
  // when the program's side closed first and `done` still does not hold.
  bool wait_until(const std::function<bool(const PtyProgram&)>& done,
                  std::chrono::milliseconds timeout = kDefaultTimeout, Check check = Check::Presence);
  // Waits until `text` shows on some screen row.
  bool wait_for_text(std::string_view text, std::chrono::milliseconds timeout = kDefaultTimeout);
  // Waits until `text` shows on no screen row (an absence check).
  bool wait_for_no_text(std::string_view text, std::chrono::milliseconds timeout = kDefaultTimeout);

  // The cell where the `occurrence`-th showing of `text` starts, counting row by row from the
  // top (wide characters take their two cells); none when it does not show that often.
  [[nodiscard]] std::optional<Position> find_text(std::string_view text, int occurrence = 0) const;
  // Waits for `text` to show, then clicks its first cell with the left button (a press and a
  // release as SGR reports); false when it never showed.
  bool click_text(std::string_view text, int occurrence = 0, std::chrono::milliseconds timeout = kDefaultTimeout);
  // A left click (press and release, SGR reports) at a cell.
  void click(Position at);
  // Takes in output for `duration` (for checking that nothing more arrives).
  void pump(std::chrono::milliseconds duration);

  // Waits for the program to end, taking in its last output; its exit status, or 128 + the
  // signal number; none on timeout.
  std::optional<int> wait_exit(std::chrono::milliseconds timeout = kDefaultTimeout);

  // The terminal's settings as the program found them, and as they are now (none once the
  // terminal is closed).
  [[nodiscard]] const termios& initial_attributes() const { return initial_attributes_; }
  [[nodiscard]] std::optional<termios> attributes() const;

  // Resizes the terminal; the program gets SIGWINCH from the kernel.
  void resize(std::uint16_t columns, std::uint16_t rows);

  // The screen as rows of text, trailing blanks removed.
  [[nodiscard]] std::vector<std::string> rows() const;
  [[nodiscard]] std::string row(int y) const;
  // All rows joined by line feeds, for failure messages. After a wait that failed while the
  // program's last frame stayed unfinished, a last line says so.
  [[nodiscard]] std::string screen() const;
  [[nodiscard]] Cell cell(int x, int y) const;
  [[nodiscard]] std::uint16_t columns() const { return columns_; }
  // The program's process id (for reading its /proc entries).
  [[nodiscard]] pid_t pid() const { return pid_; }
  // What the program is doing, for failure messages: its exit status once reaped, else each
  // thread's name, state and the kernel function it sleeps in (a program still named like
  // the test never reached exec).
  [[nodiscard]] std::string process_state() const;
  [[nodiscard]] std::uint16_t row_count() const { return rows_; }

  // Every byte the program wrote to the terminal, in order.
  [[nodiscard]] const std::string& output() const { return output_; }
  // What the program wrote to standard error when it was started with separate_stderr.
  [[nodiscard]] const std::string& error_output() const { return error_output_; }
  [[nodiscard]] bool alternate_screen() const { return alternate_screen_; }
  // The most bytes one read takes (0: no cap), from the options or the environment.
  [[nodiscard]] std::size_t read_cap() const { return read_cap_; }
  [[nodiscard]] bool cursor_visible() const { return cursor_visible_; }

 private:
  struct Emulator;  // libvterm's state and callbacks

  enum class Taken { Nothing, Output, Closed };

  PtyProgram() = default;
  // wait_until without the note on a failure.
  bool judge_until(const std::function<bool(const PtyProgram&)>& done,
                   std::chrono::milliseconds timeout, Check check);
  // Reads what arrives within `timeout`.
  Taken take_output(std::chrono::milliseconds timeout);
  // Hands the emulator what it may show of the output read so far; everything when `all`.
  void show(bool all);
  // The output has paused for the settle time with nothing left unfinished (or the program's
  // side closed): the screen shows all the program wrote.
  [[nodiscard]] bool quiet(std::chrono::steady_clock::time_point now) const;
  // The screen has not settled for a while (the program keeps writing, or stalls inside a
  // frame): it is judged as it stands, on its last whole frame.
  [[nodiscard]] bool busy(std::chrono::steady_clock::time_point now) const;
  // When quiet or busy may next turn true without more output.
  [[nodiscard]] std::chrono::steady_clock::time_point next_settle_check(
      std::chrono::steady_clock::time_point now) const;
  // Reads what waits in the standard error pipe, without waiting.
  void take_error_output();
  void reap(std::chrono::milliseconds timeout);

  int master_ = -1;
  int error_pipe_ = -1;  // our end of the standard error pipe, non-blocking
  pid_t pid_ = -1;
  std::optional<int> exit_status_;
  bool closed_ = false;
  std::uint16_t columns_ = 0;
  std::uint16_t rows_ = 0;
  std::string output_;
  std::string held_;       // read but not shown yet: an unfinished frame or character
  std::size_t shown_ = 0;  // bytes handed to the emulator
  std::string frame_end_;
  std::size_t read_cap_ = 0;
  std::chrono::steady_clock::time_point last_output_{};  // when output last arrived
  std::chrono::steady_clock::time_point burst_start_{};  // when output came to a settled screen
  std::string failed_wait_note_;  // screen()'s last line after a wait failed on an unfinished frame
  std::string error_output_;
  bool alternate_screen_ = false;
  bool cursor_visible_ = true;
  termios initial_attributes_{};
  std::unique_ptr<Emulator> emulator_;
};

// What a terminal sends for keys.
namespace keys {
inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kTab = "\t";
inline constexpr std::string_view kBackTab = "\x1b[Z";
inline constexpr std::string_view kEsc = "\x1b";
inline constexpr std::string_view kBackspace = "\x7f";
inline constexpr std::string_view kUp = "\x1b[A";
inline constexpr std::string_view kDown = "\x1b[B";
inline constexpr std::string_view kRight = "\x1b[C";
inline constexpr std::string_view kLeft = "\x1b[D";
inline constexpr std::string_view kHome = "\x1b[H";
inline constexpr std::string_view kEnd = "\x1b[F";
inline constexpr std::string_view kPageUp = "\x1b[5~";
inline constexpr std::string_view kPageDown = "\x1b[6~";
inline constexpr std::string_view kInsert = "\x1b[2~";
inline constexpr std::string_view kDelete = "\x1b[3~";
// Ctrl with a letter a..z.
[[nodiscard]] std::string ctrl(char letter);
// F1..F12 as xterm sends them.
[[nodiscard]] std::string function(int n);
}  // namespace keys

enum class MouseEncoding { Sgr, Urxvt, X10 };
enum class MouseAction { Press, Release, Drag, Move, WheelUp, WheelDown };
enum class MouseButton { Left, Middle, Right };

// A mouse report at a 0-based cell. X10 reports cannot reach past column or row 222.
[[nodiscard]] std::string mouse_report(MouseEncoding encoding, MouseAction action,
                                       MouseButton button, int column, int row);

}  // namespace orbelin::pty
