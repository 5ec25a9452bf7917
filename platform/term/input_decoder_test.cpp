/*
 * Table-driven tests for InputDecoder, its one-step parser and describe(). Each Case lists bytes
 * and the exact events they must decode to. check() feeds them whole, one byte at a time and split
 * at every position, so each expectation also asserts that decoding does not depend on how reads
 * are split. Cases marked settle add one full default escape timeout after the last byte.
 */
#include "platform/term/input_decoder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input_parse.hpp"

namespace orbelin::term {
namespace {

using namespace std::chrono_literals;

// events is the complete expected output; an empty list means every byte is dropped or still
// waiting.
struct Case {
  const char* name;
  std::string bytes;
  std::vector<Event> events;
  bool settle = false;  // let the escape timeout pass after the last byte
};

// Takes 0-based column and row, the form the decoder reports.
MouseEvent mouse(MouseKind kind, MouseButton button, std::uint16_t column, std::uint16_t row,
                 Modifiers modifiers = {}) {
  return MouseEvent{
      .kind = kind, .button = button, .column = column, .row = row, .modifiers = modifiers};
}

// Key events default to Press; this sets Repeat or Release for cases that carry a :kind field.
KeyEvent with_kind(KeyEvent k, KeyKind kind) {
  k.kind = kind;
  return k;
}

// Builds an X10 mouse report: the button code is offset by 32 and the 0-based coordinates by 33,
// so column 9 is sent as byte 42.
std::string x10(int cb, int column, int row) {
  return std::string("\x1b[M") + static_cast<char>(cb + 32) + static_cast<char>(column + 33) +
         static_cast<char>(row + 33);
}

// Exactly kDefaultEscapeTimeout is enough to settle, because settling happens when idle time
// reaches the timeout.
std::vector<Event> decode(const std::vector<std::string>& chunks, bool settle) {
  InputDecoder decoder;
  std::vector<Event> out;
  for (const std::string& chunk : chunks) decoder.feed(chunk, out);
  if (settle) decoder.advance(InputDecoder::kDefaultEscapeTimeout, out);
  return out;
}

// Each case is decoded whole, one byte at a time, and split in two at every position.
void check(const Case& c) {
  SCOPED_TRACE(c.name);
  EXPECT_EQ(decode({c.bytes}, c.settle), c.events) << "whole";
  std::vector<std::string> bytes;
  for (const char b : c.bytes) bytes.emplace_back(1, b);
  EXPECT_EQ(decode(bytes, c.settle), c.events) << "one byte at a time";
  // Cuts run from 1 to size-1 so both parts are nonempty; a 3-byte case is cut at 1 and at 2.
  for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
    EXPECT_EQ(decode({c.bytes.substr(0, cut), c.bytes.substr(cut)}, c.settle), c.events)
        << "split at " << cut;
  }
}

// CR and LF both give Enter, DEL and BS both give Backspace; other control bytes become Control
// with a lowercase letter, and 0x1C..0x1F map to '4'..'7'.
TEST(InputDecoder, PlainKeysAndControlBytes) {
  const std::vector<Case> cases = {
      {"letter", "a", {char_key(U'a')}},
      {"capital", "Z", {char_key(U'Z')}},
      {"space and tilde", " ~", {char_key(U' '), char_key(U'~')}},
      {"carriage return", "\r", {key(KeyCode::Enter)}},
      {"line feed", "\n", {key(KeyCode::Enter)}},
      {"tab", "\t", {key(KeyCode::Tab)}},
      {"DEL", "\x7f", {key(KeyCode::Backspace)}},
      {"BS", "\x08", {key(KeyCode::Backspace)}},
      {"NUL", std::string(1, '\0'), {key(KeyCode::Null)}},
      {"Ctrl+A", "\x01", {char_key(U'a', kControl)}},
      {"Ctrl+C", "\x03", {char_key(U'c', kControl)}},
      {"Ctrl+Z", "\x1a", {char_key(U'z', kControl)}},
      {"Ctrl+backslash", "\x1c", {char_key(U'4', kControl)}},
      {"Ctrl+underscore", "\x1f", {char_key(U'7', kControl)}},
      {"q and 1", "q1", {char_key(U'q'), char_key(U'1')}},
  };
  for (const Case& c : cases) check(c);
}

// Covers each UTF-8 length at its edges: U+00A0 is the first scalar after the C1 controls and
// U+10FFFF the last valid one.
TEST(InputDecoder, Utf8Characters) {
  const std::vector<Case> cases = {
      {"two bytes", "\xc3\xa9", {char_key(U'\u00e9')}},
      {"first after C1", "\xc2\xa0", {char_key(U'\u00a0')}},
      {"three bytes", "\xe2\x82\xac", {char_key(U'\u20ac')}},
      {"wide", "\xe4\xb8\xad", {char_key(U'\u4e2d')}},
      {"four bytes", "\xf0\x9f\x98\x80", {char_key(U'\U0001F600')}},
      {"last scalar", "\xf4\x8f\xbf\xbf", {char_key(U'\U0010FFFF')}},
      {"mixed", "a\xc3\xa9z", {char_key(U'a'), char_key(U'\u00e9'), char_key(U'z')}},
  };
  for (const Case& c : cases) check(c);
}

// A malformed lead is dropped alone, so the byte that broke it is decoded afresh: in
// "\xe2\x28\xa1" the lead goes, '(' is emitted, the stray continuation goes. C1 controls are
// dropped since Char never holds a control character.
TEST(InputDecoder, InvalidUtf8IsDropped) {
  const std::vector<Case> cases = {
      {"lone continuation", "\x80", {}},
      {"overlong two bytes", "\xc0\x80", {}},
      {"overlong slash", "\xc1\xaf", {}},
      {"overlong three bytes", "\xe0\x80\xaf", {}},
      {"overlong four bytes", "\xf0\x80\x80\xaf", {}},
      {"surrogate", "\xed\xa0\x80", {}},
      {"past U+10FFFF", "\xf4\x90\x80\x80", {}},
      {"lead F5", "\xf5\x80\x80\x80", {}},
      {"byte FF", "\xff", {}},
      {"C1 control", "\xc2\x9b", {}},
      {"bad continuation keeps the next byte", "\xe2\x28\xa1", {char_key(U'(')}},
      {"truncated before ASCII",
       "\xc3"
       "a",
       {char_key(U'a')}},
      {"truncated before ESC", "\xe2\x82\x1b[A", {key(KeyCode::Up)}},
      {"valid after invalid", "\xff\xc3\xa9", {char_key(U'\u00e9')}},
  };
  for (const Case& c : cases) check(c);
}

// A lone ESC becomes Esc only after the timeout. ESC before a byte that starts no sequence adds
// Alt to that key, while ESC [ or ESC O with nothing after settles as Alt+[ or Alt+O. ESC with an
// invalid byte loses both.
TEST(InputDecoder, EscapeAndAlt) {
  const std::vector<Case> cases = {
      {"lone ESC waits", "\x1b", {}},
      {"lone ESC after the timeout", "\x1b", {key(KeyCode::Esc)}, true},
      {"ESC ESC", "\x1b\x1b", {key(KeyCode::Esc), key(KeyCode::Esc)}, true},
      {"ESC ESC [ A is Esc then Up", "\x1b\x1b[A", {key(KeyCode::Esc), key(KeyCode::Up)}},
      {"Alt+a",
       "\x1b"
       "a",
       {char_key(U'a', kAlt)}},
      {"Alt+A",
       "\x1b"
       "A",
       {char_key(U'A', kAlt)}},
      {"Alt+Ctrl+a", "\x1b\x01", {char_key(U'a', kAlt | kControl)}},
      {"Alt+Enter", "\x1b\r", {key(KeyCode::Enter, kAlt)}},
      {"Alt+Backspace", "\x1b\x7f", {key(KeyCode::Backspace, kAlt)}},
      {"Alt+e acute", "\x1b\xc3\xa9", {char_key(U'\u00e9', kAlt)}},
      {"Alt+[ after the timeout", "\x1b[", {char_key(U'[', kAlt)}, true},
      {"Alt+O after the timeout", "\x1bO", {char_key(U'O', kAlt)}, true},
      {"ESC then invalid byte",
       "\x1b\xff"
       "b",
       {char_key(U'b')}},
  };
  for (const Case& c : cases) check(c);
}

// Home and End come in letter and tilde forms, BackTab always carries Shift, and a first parameter
// of 1 is the same as none.
TEST(InputDecoder, CursorAndEditingKeys) {
  const std::vector<Case> cases = {
      {"CSI arrows",
       "\x1b[A\x1b[B\x1b[C\x1b[D",
       {key(KeyCode::Up), key(KeyCode::Down), key(KeyCode::Right), key(KeyCode::Left)}},
      {"SS3 arrows",
       "\x1bOA\x1bOB\x1bOC\x1bOD",
       {key(KeyCode::Up), key(KeyCode::Down), key(KeyCode::Right), key(KeyCode::Left)}},
      {"Home and End, letter forms",
       "\x1b[H\x1b[F\x1bOH\x1bOF",
       {key(KeyCode::Home), key(KeyCode::End), key(KeyCode::Home), key(KeyCode::End)}},
      {"Home and End, tilde forms",
       "\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
       {key(KeyCode::Home), key(KeyCode::End), key(KeyCode::Home), key(KeyCode::End)}},
      {"Insert Delete PageUp PageDown",
       "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
       {key(KeyCode::Insert), key(KeyCode::Delete), key(KeyCode::PageUp), key(KeyCode::PageDown)}},
      {"BackTab", "\x1b[Z", {key(KeyCode::BackTab, kShift)}},
      {"keypad Enter", "\x1bOM", {key(KeyCode::Enter)}},
      {"explicit first parameter 1", "\x1b[1A", {key(KeyCode::Up)}},
  };
  for (const Case& c : cases) check(c);
}

// F1-F4 come as SS3, F1-F5 also as rxvt tilde codes and Linux console ESC [ [ letters; tilde codes
// skip 16 and 22, so F6 is 17 and F11 is 23.
TEST(InputDecoder, FunctionKeys) {
  const std::vector<Case> cases = {
      {"F1-F4 SS3",
       "\x1bOP\x1bOQ\x1bOR\x1bOS",
       {function_key(1), function_key(2), function_key(3), function_key(4)}},
      {"F1-F5 rxvt",
       "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~",
       {function_key(1), function_key(2), function_key(3), function_key(4), function_key(5)}},
      {"F6-F12",
       "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
       {function_key(6), function_key(7), function_key(8), function_key(9), function_key(10),
        function_key(11), function_key(12)}},
      {"F1-F5 Linux console",
       "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
       {function_key(1), function_key(2), function_key(3), function_key(4), function_key(5)}},
  };
  for (const Case& c : cases) check(c);
}

// The second CSI parameter is 1 plus bits: 1 shift, 2 alt, 4 control, 8 meta counted as alt, so 6
// = 1+1+4 is Ctrl+Shift. An optional :kind gives 1 press, 2 repeat, 3 release. rxvt marks
// modifiers in the final byte ($ shift, ^ control, @ both) or by lowercase letters.
TEST(InputDecoder, Modifiers) {
  const std::vector<Case> cases = {
      {"Shift+Up", "\x1b[1;2A", {key(KeyCode::Up, kShift)}},
      {"Alt+Up", "\x1b[1;3A", {key(KeyCode::Up, kAlt)}},
      {"Ctrl+Up", "\x1b[1;5A", {key(KeyCode::Up, kControl)}},
      {"Ctrl+Shift+Left", "\x1b[1;6D", {key(KeyCode::Left, kControl | kShift)}},
      {"all three", "\x1b[1;8H", {key(KeyCode::Home, kControl | kShift | kAlt)}},
      {"meta counts as Alt", "\x1b[1;9B", {key(KeyCode::Down, kAlt)}},
      {"Ctrl+Delete", "\x1b[3;5~", {key(KeyCode::Delete, kControl)}},
      {"Shift+F5", "\x1b[15;2~", {function_key(5, kShift)}},
      {"Ctrl+F1 CSI", "\x1b[1;5P", {function_key(1, kControl)}},
      {"Shift+F3 CSI", "\x1b[1;2R", {function_key(3, kShift)}},
      {"Ctrl+F1 SS3", "\x1bO5P", {function_key(1, kControl)}},
      {"rxvt Shift+Insert", "\x1b[2$", {key(KeyCode::Insert, kShift)}},
      {"rxvt Ctrl+PageUp", "\x1b[5^", {key(KeyCode::PageUp, kControl)}},
      {"rxvt Ctrl+Shift+Delete", "\x1b[3@", {key(KeyCode::Delete, kControl | kShift)}},
      {"rxvt Shift+Up", "\x1b[a", {key(KeyCode::Up, kShift)}},
      {"rxvt Ctrl+Right", "\x1bOc", {key(KeyCode::Right, kControl)}},
      {"release", "\x1b[1;1:3A", {with_kind(key(KeyCode::Up), KeyKind::Release)}},
      {"repeat", "\x1b[1;5:2B", {with_kind(key(KeyCode::Down, kControl), KeyKind::Repeat)}},
      {"explicit press", "\x1b[3;1:1~", {key(KeyCode::Delete)}},
  };
  for (const Case& c : cases) check(c);
}

// SGR fields are 1-based decimals ending in M for press, m for release. Button bits: 4 shift, 8
// alt, 16 control, 32 motion, 64 wheel, so 81 = 64+16+1 is Ctrl+wheel down. 0 reads as column 0,
// 65536 as 65535, and 65537 drops the report, as do code 128 and wheel releases.
TEST(InputDecoder, SgrMouse) {
  using enum MouseKind;
  using enum MouseButton;
  const std::vector<Case> cases = {
      {"left down", "\x1b[<0;10;5M", {mouse(Down, Left, 9, 4)}},
      {"left up", "\x1b[<0;10;5m", {mouse(Up, Left, 9, 4)}},
      {"middle down", "\x1b[<1;1;1M", {mouse(Down, Middle, 0, 0)}},
      {"right down", "\x1b[<2;3;4M", {mouse(Down, Right, 2, 3)}},
      {"right up", "\x1b[<2;3;4m", {mouse(Up, Right, 2, 3)}},
      {"left drag", "\x1b[<32;3;4M", {mouse(Drag, Left, 2, 3)}},
      {"right drag", "\x1b[<34;3;4M", {mouse(Drag, Right, 2, 3)}},
      {"motion", "\x1b[<35;7;8M", {mouse(Moved, None, 6, 7)}},
      {"wheel up", "\x1b[<64;2;2M", {mouse(WheelUp, None, 1, 1)}},
      {"wheel down", "\x1b[<65;2;2M", {mouse(WheelDown, None, 1, 1)}},
      {"wheel left", "\x1b[<66;2;2M", {mouse(WheelLeft, None, 1, 1)}},
      {"wheel right", "\x1b[<67;2;2M", {mouse(WheelRight, None, 1, 1)}},
      {"shift", "\x1b[<4;1;1M", {mouse(Down, Left, 0, 0, kShift)}},
      {"alt", "\x1b[<8;1;1M", {mouse(Down, Left, 0, 0, kAlt)}},
      {"control", "\x1b[<16;1;1M", {mouse(Down, Left, 0, 0, kControl)}},
      {"ctrl wheel", "\x1b[<81;1;1M", {mouse(WheelDown, None, 0, 0, kControl)}},
      {"all modifiers drag", "\x1b[<60;1;1M", {mouse(Drag, Left, 0, 0, kShift | kAlt | kControl)}},
      {"large coordinates", "\x1b[<0;300;200M", {mouse(Down, Left, 299, 199)}},
      {"largest coordinate", "\x1b[<0;65536;65536M", {mouse(Down, Left, 65535, 65535)}},
      {"coordinate too large", "\x1b[<0;65537;1M", {}},
      {"coordinate zero", "\x1b[<0;0;0M", {mouse(Down, Left, 0, 0)}},
      {"missing field", "\x1b[<0;1M", {}},
      {"empty field", "\x1b[<0;;1M", {}},
      {"extra buttons", "\x1b[<128;1;1M", {}},
      {"wheel release", "\x1b[<64;1;1m", {}},
      {"then a key", "\x1b[<0;1;1Mx", {mouse(Down, Left, 0, 0), char_key(U'x')}},
  };
  for (const Case& c : cases) check(c);
}

// urxvt sends the X10 button codes in decimal, still offset by 32: 35 is a release with no button
// named, 113 = 32+64+16+1 is Ctrl+wheel down, and codes below 32 are dropped.
TEST(InputDecoder, UrxvtMouse) {
  using enum MouseKind;
  using enum MouseButton;
  const std::vector<Case> cases = {
      {"left down", "\x1b[32;10;5M", {mouse(Down, Left, 9, 4)}},
      {"right down", "\x1b[34;10;5M", {mouse(Down, Right, 9, 4)}},
      {"release", "\x1b[35;10;5M", {mouse(Up, None, 9, 4)}},
      {"drag", "\x1b[64;2;3M", {mouse(Drag, Left, 1, 2)}},
      {"motion", "\x1b[67;2;3M", {mouse(Moved, None, 1, 2)}},
      {"wheel up", "\x1b[96;1;1M", {mouse(WheelUp, None, 0, 0)}},
      {"wheel down with control", "\x1b[113;1;1M", {mouse(WheelDown, None, 0, 0, kControl)}},
      {"large coordinates", "\x1b[32;500;300M", {mouse(Down, Left, 499, 299)}},
      {"button value below 32", "\x1b[5;1;1M", {}},
  };
  for (const Case& c : cases) check(c);
}

// X10 coordinates travel as single raw bytes, not UTF-8. A control byte inside the report drops
// ESC [ M and is decoded afresh as a key, with the bytes after it read as plain text.
TEST(InputDecoder, X10Mouse) {
  using enum MouseKind;
  using enum MouseButton;
  const std::vector<Case> cases = {
      {"left down", x10(0, 9, 4), {mouse(Down, Left, 9, 4)}},
      {"middle down", x10(1, 0, 0), {mouse(Down, Middle, 0, 0)}},
      {"release", x10(3, 9, 4), {mouse(Up, None, 9, 4)}},
      {"drag", x10(32, 1, 1), {mouse(Drag, Left, 1, 1)}},
      {"motion", x10(35, 1, 1), {mouse(Moved, None, 1, 1)}},
      {"wheel up", x10(64, 5, 6), {mouse(WheelUp, None, 5, 6)}},
      {"wheel down", x10(65, 5, 6), {mouse(WheelDown, None, 5, 6)}},
      {"shift and alt", x10(12, 0, 0), {mouse(Down, Left, 0, 0, kShift | kAlt)}},
      // Coordinates past 95 arrive as bytes 0x80 and up, which are not UTF-8 here.
      {"high coordinates", x10(0, 150, 200), {mouse(Down, Left, 150, 200)}},
      {"control byte inside",
       "\x1b[M\x01"
       "ab",
       {char_key(U'a', kControl), char_key(U'a'), char_key(U'b')}},
  };
  for (const Case& c : cases) check(c);
}

// Replies, focus and paste markers are consumed silently. A CSI cut short by ESC or a control byte
// drops what came before and decodes the interrupting byte afresh; at the timeout, unfinished
// sequences other than a lone ESC, ESC [ or ESC O settle to nothing.
TEST(InputDecoder, UnknownAndTruncatedSequences) {
  const std::vector<Case> cases = {
      {"unknown tilde number", "\x1b[99~x", {char_key(U'x')}},
      {"device attributes reply", "\x1b[?1;2c", {}},
      {"status report", "\x1b[0n", {}},
      {"focus in", "\x1b[I", {}},
      {"paste start", "\x1b[200~", {}},
      {"intermediate byte", "\x1b[1 q", {}},
      {"parameter on a letter key", "\x1b[2A", {}},
      {"too many fields", "\x1b[1;2;3A", {}},
      {"unknown release kind", "\x1b[1;1:9A", {}},
      {"unknown SS3", "\x1bOz", {}},
      {"unknown Linux console key", "\x1b[[Z", {}},
      {"truncated CSI broken by ESC", "\x1b[1;5\x1b[B", {key(KeyCode::Down)}},
      {"truncated CSI broken by a control byte", "\x1b[1\x03", {char_key(U'c', kControl)}},
      {"truncated CSI at the timeout", "\x1b[1;5", {}, true},
      {"truncated SGR mouse at the timeout", "\x1b[<0;10", {}, true},
      {"truncated X10 mouse at the timeout", "\x1b[M !", {}, true},
      {"truncated UTF-8 at the timeout", "\xe2\x82", {}, true},
      {"Alt with truncated UTF-8 at the timeout", "\x1b\xe2", {}, true},
      {"sequence then text",
       "\x1b[A"
       "ab",
       {key(KeyCode::Up), char_key(U'a'), char_key(U'b')}},
  };
  for (const Case& c : cases) check(c);
}

TEST(InputDecoder, OverlongSequenceIsCut) {
  // The first bytes up to the limit go; what follows is decoded afresh, however it was split.
  const std::string garbage = "\x1b[" + std::string(detail::kMaxSequenceBytes - 2, '1');
  check({"overlong", garbage + ";;A", {char_key(U';'), char_key(U';'), char_key(U'A')}});
}

// With a 50 ms timeout, feed leaves 50 ms, 30 ms more leaves 20, 19 leaves 1, and the last 1 ms
// reaches the timeout and settles Esc.
TEST(InputDecoder, EscapeTimeoutCountsFromTheLastByte) {
  InputDecoder decoder(50ms);
  std::vector<Event> out;
  EXPECT_EQ(decoder.time_to_settle(), std::nullopt);
  decoder.feed("\x1b", out);
  EXPECT_EQ(decoder.time_to_settle(), 50ms);
  decoder.advance(30ms, out);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(decoder.time_to_settle(), 20ms);
  decoder.advance(19ms, out);
  EXPECT_TRUE(out.empty());
  decoder.advance(1ms, out);
  EXPECT_EQ(out, std::vector<Event>{key(KeyCode::Esc)});
  EXPECT_FALSE(decoder.pending());
  EXPECT_EQ(decoder.time_to_settle(), std::nullopt);

  // More bytes restart the timer: the sequence completes and nothing is settled.
  out.clear();
  // Each 40 ms gap stays under 50 ms because every feed() resets the idle time to zero.
  decoder.feed("\x1b", out);
  decoder.advance(40ms, out);
  decoder.feed("[", out);
  decoder.advance(40ms, out);
  decoder.feed("B", out);
  EXPECT_EQ(out, std::vector<Event>{key(KeyCode::Down)});

  // Time passing with nothing pending, or going backwards, does nothing.
  out.clear();
  decoder.advance(1h, out);
  decoder.feed("\x1b", out);
  // Negative elapsed time is ignored, so the timer stays at zero.
  decoder.advance(-1h, out);
  EXPECT_TRUE(out.empty());
  // The maximum duration saturates at the timeout instead of overflowing the sum.
  decoder.advance(std::chrono::nanoseconds::max(), out);
  EXPECT_EQ(out, std::vector<Event>{key(KeyCode::Esc)});
}

// parse_step reports length 0 for NeedMore; for Drop and Emit the length covers only the first
// token, so "\x1b[1\x03" drops 3 bytes leaving the control byte, and ESC ESC emits Esc for the
// first byte alone.
TEST(InputParse, StatesOfOneStep) {
  using detail::StepKind;
  struct StepCase {
    const char* bytes;
    StepKind kind;
    std::size_t length;
  };
  const StepCase cases[] = {
      {"\x1b", StepKind::NeedMore, 0},
      {"\x1b[", StepKind::NeedMore, 0},
      {"\x1b[1;", StepKind::NeedMore, 0},
      {"\x1b[<0;1;", StepKind::NeedMore, 0},
      {"\x1b[M !", StepKind::NeedMore, 0},
      {"\xe2\x82", StepKind::NeedMore, 0},
      {"\x1bO", StepKind::NeedMore, 0},
      {"\x80", StepKind::Drop, 1},
      {"\x1b[99~zz", StepKind::Drop, 5},
      {"\x1b[1\x03", StepKind::Drop, 3},
      {"ab", StepKind::Emit, 1},
      {"\x1b[A!", StepKind::Emit, 3},
      {"\xf0\x9f\x98\x80!", StepKind::Emit, 4},
      {"\x1b\x1b", StepKind::Emit, 1},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    const detail::Step step = detail::parse_step(c.bytes);
    EXPECT_EQ(step.kind, c.kind);
    EXPECT_EQ(step.length, c.length);
  }
}

// Char prints as U+ hex with a quoted form for printable ASCII, and mouse coordinates print
// 0-based as stored.
TEST(Event, DescribeIsReadable) {
  EXPECT_EQ(describe(char_key(U'q', kControl)), "key Char U+0071 'q' +ctrl");
  EXPECT_EQ(describe(function_key(5, kShift)), "key F5 +shift");
  EXPECT_EQ(describe(mouse(MouseKind::Down, MouseButton::Left, 3, 4)), "mouse down left 3,4");
  EXPECT_EQ(describe(ResizeEvent{80, 24}), "resize 80x24");
}

}  // namespace
}  // namespace orbelin::term
