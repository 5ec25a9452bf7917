#include "input_parse.hpp"

#include <array>
#include <cstdint>

namespace orbelin::term::detail {
namespace {

using Byte = unsigned char;

constexpr Byte kEsc = 0x1B;

Step need_more() { return Step{.kind = StepKind::NeedMore, .length = 0, .event = {}}; }
Step drop(std::size_t length) {
  return Step{.kind = StepKind::Drop, .length = length, .event = {}};
}
Step emit(std::size_t length, Event event) {
  return Step{.kind = StepKind::Emit, .length = length, .event = event};
}

Byte byte_at(std::string_view s, std::size_t i) { return static_cast<Byte>(s[i]); }

bool in_range(Byte b, Byte lo, Byte hi) { return b >= lo && b <= hi; }

// C0 controls and printable ASCII (ESC is handled before this).
KeyEvent ascii_key(Byte b) {
  switch (b) {
    case 0x00:
      return key(KeyCode::Null);
    case '\t':
      return key(KeyCode::Tab);
    case '\r':
    case '\n':
      return key(KeyCode::Enter);
    // 0x08 is what several terminals send for Backspace; the usual one is DEL.
    case 0x08:
    case 0x7F:
      return key(KeyCode::Backspace);
    default:
      break;
  }
  if (in_range(b, 0x01, 0x1A)) return char_key(U'a' + (b - 0x01), kControl);
  // Ctrl+\ Ctrl+] Ctrl+^ Ctrl+_ share their codes with Ctrl+4..Ctrl+7.
  if (in_range(b, 0x1C, 0x1F)) return char_key(U'4' + (b - 0x1C), kControl);
  return char_key(b);
}

// One UTF-8 character; overlong forms, surrogates, values past U+10FFFF and C1 controls are
// invalid. On a bad continuation byte only the bytes before it are dropped.
Step parse_utf8(std::string_view in) {
  const Byte lead = byte_at(in, 0);
  std::size_t length = 0;
  char32_t cp = 0;
  Byte lo = 0x80;
  Byte hi = 0xBF;
  if (in_range(lead, 0xC2, 0xDF)) {
    length = 2;
    cp = lead & 0x1F;
  } else if (in_range(lead, 0xE0, 0xEF)) {
    length = 3;
    cp = lead & 0x0F;
    if (lead == 0xE0) lo = 0xA0;  // overlong
    if (lead == 0xED) hi = 0x9F;  // surrogates
  } else if (in_range(lead, 0xF0, 0xF4)) {
    length = 4;
    cp = lead & 0x07;
    if (lead == 0xF0) lo = 0x90;  // overlong
    if (lead == 0xF4) hi = 0x8F;  // past U+10FFFF
  } else {
    return drop(1);
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= in.size()) return need_more();
    const Byte b = byte_at(in, i);
    if (!in_range(b, lo, hi)) return drop(i);
    cp = (cp << 6) | (b & 0x3F);
    lo = 0x80;
    hi = 0xBF;
  }
  if (cp < 0xA0) return drop(length);  // C1 control characters
  return emit(length, char_key(cp));
}

Step parse_plain(std::string_view in) {
  const Byte b = byte_at(in, 0);
  if (b < 0x80) return emit(1, ascii_key(b));
  return parse_utf8(in);
}

// Numeric parameters of a control sequence: fields split by ';', sub-fields by ':'.
struct Param {
  std::uint32_t value = 0;
  bool present = false;
};

struct Params {
  static constexpr std::size_t kMaxFields = 8;
  static constexpr std::size_t kMaxSubfields = 4;
  static constexpr std::uint32_t kMaxValue = 1'000'000;

  std::array<std::array<Param, kMaxSubfields>, kMaxFields> fields{};
  std::size_t count = 0;

  [[nodiscard]] Param get(std::size_t field, std::size_t sub = 0) const {
    return field < count ? fields[field][sub] : Param{};
  }
  [[nodiscard]] bool all_present(std::size_t n) const {
    if (count != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
      if (!fields[i][0].present) return false;
    }
    return true;
  }
};

std::optional<Params> parse_params(std::string_view text) {
  Params p;
  if (text.empty()) return p;
  std::size_t field = 0;
  std::size_t sub = 0;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      Param& param = p.fields[field][sub];
      param.value = param.value * 10 + static_cast<std::uint32_t>(c - '0');
      param.present = true;
      if (param.value > Params::kMaxValue) return std::nullopt;
    } else if (c == ';') {
      if (++field >= Params::kMaxFields) return std::nullopt;
      sub = 0;
    } else if (c == ':') {
      if (++sub >= Params::kMaxSubfields) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  p.count = field + 1;
  return p;
}

// The xterm modifier parameter: 1 + a bit set of shift 1, alt 2, control 4, meta 8.
Modifiers modifiers_from(Param p) {
  const std::uint32_t bits = p.present && p.value >= 1 ? p.value - 1 : 0;
  return Modifiers{
      .shift = (bits & 1) != 0, .alt = (bits & (2 | 8)) != 0, .control = (bits & 4) != 0};
}

// The event-type sub-field that follows the modifier (1 press, 2 repeat, 3 release).
std::optional<KeyKind> kind_from(Param p) {
  if (!p.present || p.value == 1) return KeyKind::Press;
  if (p.value == 2) return KeyKind::Repeat;
  if (p.value == 3) return KeyKind::Release;
  return std::nullopt;
}

enum class Intro : std::uint8_t {
  Csi,           // ESC [
  Ss3,           // ESC O
  LinuxConsole,  // ESC [ [ (the Linux console's F1..F5)
};

// Every key sequence we know, in one place. `number` is the first parameter of the
// ESC [ n ~ form and 0 for the letter forms. The key's own modifiers are implied by the sequence.
struct Alias {
  Intro intro;
  char final;
  std::uint16_t number;
  KeyEvent key;
};

constexpr Alias kAliases[] = {
    // Cursor keys: normal (CSI) and application (SS3) mode.
    {Intro::Csi, 'A', 0, key(KeyCode::Up)},
    {Intro::Csi, 'B', 0, key(KeyCode::Down)},
    {Intro::Csi, 'C', 0, key(KeyCode::Right)},
    {Intro::Csi, 'D', 0, key(KeyCode::Left)},
    {Intro::Csi, 'H', 0, key(KeyCode::Home)},
    {Intro::Csi, 'F', 0, key(KeyCode::End)},
    {Intro::Ss3, 'A', 0, key(KeyCode::Up)},
    {Intro::Ss3, 'B', 0, key(KeyCode::Down)},
    {Intro::Ss3, 'C', 0, key(KeyCode::Right)},
    {Intro::Ss3, 'D', 0, key(KeyCode::Left)},
    {Intro::Ss3, 'H', 0, key(KeyCode::Home)},
    {Intro::Ss3, 'F', 0, key(KeyCode::End)},
    // rxvt: shifted cursor keys as CSI a..d, control-cursor keys as SS3 a..d.
    {Intro::Csi, 'a', 0, key(KeyCode::Up, kShift)},
    {Intro::Csi, 'b', 0, key(KeyCode::Down, kShift)},
    {Intro::Csi, 'c', 0, key(KeyCode::Right, kShift)},
    {Intro::Csi, 'd', 0, key(KeyCode::Left, kShift)},
    {Intro::Ss3, 'a', 0, key(KeyCode::Up, kControl)},
    {Intro::Ss3, 'b', 0, key(KeyCode::Down, kControl)},
    {Intro::Ss3, 'c', 0, key(KeyCode::Right, kControl)},
    {Intro::Ss3, 'd', 0, key(KeyCode::Left, kControl)},
    // Shift+Tab.
    {Intro::Csi, 'Z', 0, key(KeyCode::BackTab, kShift)},
    // Keypad Enter in application keypad mode.
    {Intro::Ss3, 'M', 0, key(KeyCode::Enter)},
    // F1..F4: SS3 unmodified, CSI 1;m P..S when modified.
    {Intro::Ss3, 'P', 0, function_key(1)},
    {Intro::Ss3, 'Q', 0, function_key(2)},
    {Intro::Ss3, 'R', 0, function_key(3)},
    {Intro::Ss3, 'S', 0, function_key(4)},
    {Intro::Csi, 'P', 0, function_key(1)},
    {Intro::Csi, 'Q', 0, function_key(2)},
    {Intro::Csi, 'R', 0, function_key(3)},
    {Intro::Csi, 'S', 0, function_key(4)},
    {Intro::LinuxConsole, 'A', 0, function_key(1)},
    {Intro::LinuxConsole, 'B', 0, function_key(2)},
    {Intro::LinuxConsole, 'C', 0, function_key(3)},
    {Intro::LinuxConsole, 'D', 0, function_key(4)},
    {Intro::LinuxConsole, 'E', 0, function_key(5)},
    // The ESC [ n ~ family (1 and 4 are Home and End on the Linux console and in tmux,
    // 7 and 8 in rxvt).
    {Intro::Csi, '~', 1, key(KeyCode::Home)},
    {Intro::Csi, '~', 2, key(KeyCode::Insert)},
    {Intro::Csi, '~', 3, key(KeyCode::Delete)},
    {Intro::Csi, '~', 4, key(KeyCode::End)},
    {Intro::Csi, '~', 5, key(KeyCode::PageUp)},
    {Intro::Csi, '~', 6, key(KeyCode::PageDown)},
    {Intro::Csi, '~', 7, key(KeyCode::Home)},
    {Intro::Csi, '~', 8, key(KeyCode::End)},
    {Intro::Csi, '~', 11, function_key(1)},
    {Intro::Csi, '~', 12, function_key(2)},
    {Intro::Csi, '~', 13, function_key(3)},
    {Intro::Csi, '~', 14, function_key(4)},
    {Intro::Csi, '~', 15, function_key(5)},
    {Intro::Csi, '~', 17, function_key(6)},
    {Intro::Csi, '~', 18, function_key(7)},
    {Intro::Csi, '~', 19, function_key(8)},
    {Intro::Csi, '~', 20, function_key(9)},
    {Intro::Csi, '~', 21, function_key(10)},
    {Intro::Csi, '~', 23, function_key(11)},
    {Intro::Csi, '~', 24, function_key(12)},
};

std::optional<KeyEvent> lookup(Intro intro, Byte final, std::uint32_t number) {
  for (const Alias& a : kAliases) {
    if (a.intro == intro && static_cast<Byte>(a.final) == final && a.number == number) {
      return a.key;
    }
  }
  return std::nullopt;
}

// A key from a CSI or SS3 sequence with its parameters.
std::optional<KeyEvent> sequence_key(Intro intro, const Params& p, Byte final) {
  Modifiers implied;
  std::uint32_t number = 0;
  std::size_t modifier_field = 1;
  if (final == '~' || final == '$' || final == '^' || final == '@') {
    // rxvt marks Shift, Control and both with $, ^ and @ in place of ~.
    if (final == '$') implied = kShift;
    if (final == '^') implied = kControl;
    if (final == '@') implied = kControl | kShift;
    if (!p.get(0).present) return std::nullopt;
    number = p.get(0).value;
    final = '~';
  } else if (intro == Intro::Ss3 && p.count == 1) {
    // Some terminals send the modifier alone after SS3 (ESC O 5 P).
    modifier_field = 0;
  } else if (p.get(0).present && p.get(0).value != 1) {
    return std::nullopt;
  }
  if (p.count > modifier_field + 1) return std::nullopt;
  std::optional<KeyEvent> k = lookup(intro, final, number);
  const std::optional<KeyKind> kind = kind_from(p.get(modifier_field, 1));
  if (!k || !kind) return std::nullopt;
  k->modifiers = k->modifiers | implied | modifiers_from(p.get(modifier_field));
  k->kind = *kind;
  return k;
}

enum class MouseEncoding : std::uint8_t { Sgr, Urxvt, X10 };

// Button byte: low two bits the button (3 = none or released), +4 shift, +8 alt, +16 control,
// +32 motion, +64 wheel, +128 extra buttons (ignored). Coordinates are 1-based.
std::optional<MouseEvent> mouse_event(std::uint32_t cb, std::uint32_t x, std::uint32_t y,
                                      MouseEncoding encoding, bool sgr_release) {
  constexpr std::uint32_t kMaxCoordinate = 65536;
  if (cb >= 128 || x > kMaxCoordinate || y > kMaxCoordinate) return std::nullopt;
  MouseEvent m;
  m.column = static_cast<std::uint16_t>(x == 0 ? 0 : x - 1);
  m.row = static_cast<std::uint16_t>(y == 0 ? 0 : y - 1);
  m.modifiers = Modifiers{.shift = (cb & 4) != 0, .alt = (cb & 8) != 0, .control = (cb & 16) != 0};
  const std::uint32_t low = cb & 3;
  constexpr std::array<MouseButton, 3> kButtons = {MouseButton::Left, MouseButton::Middle,
                                                   MouseButton::Right};
  if ((cb & 64) != 0) {
    if (sgr_release) return std::nullopt;
    constexpr std::array<MouseKind, 4> kWheels = {MouseKind::WheelUp, MouseKind::WheelDown,
                                                  MouseKind::WheelLeft, MouseKind::WheelRight};
    m.kind = kWheels[low];
    return m;
  }
  if ((cb & 32) != 0) {
    if (low == 3) {
      m.kind = MouseKind::Moved;
    } else {
      m.kind = MouseKind::Drag;
      m.button = kButtons[low];
    }
    return m;
  }
  if (low == 3) {
    // Only the older encodings report a release this way, without naming the button.
    if (encoding == MouseEncoding::Sgr) return std::nullopt;
    m.kind = MouseKind::Up;
    return m;
  }
  m.kind = sgr_release ? MouseKind::Up : MouseKind::Down;
  m.button = kButtons[low];
  return m;
}

std::optional<Event> csi_event(std::string_view params, Byte final) {
  if (!params.empty() && params[0] == '<') {
    if (final != 'M' && final != 'm') return std::nullopt;
    const std::optional<Params> p = parse_params(params.substr(1));
    if (!p || !p->all_present(3)) return std::nullopt;
    return mouse_event(p->get(0).value, p->get(1).value, p->get(2).value, MouseEncoding::Sgr,
                       final == 'm');
  }
  const std::optional<Params> p = parse_params(params);
  if (!p) return std::nullopt;  // other private markers ('=', '>', '?') included
  if (final == 'M') {
    if (!p->all_present(3) || p->get(0).value < 32) return std::nullopt;
    return mouse_event(p->get(0).value - 32, p->get(1).value, p->get(2).value, MouseEncoding::Urxvt,
                       false);
  }
  return sequence_key(Intro::Csi, *p, final);
}

bool is_param_byte(Byte b) { return in_range(b, 0x30, 0x3F); }
bool is_intermediate_byte(Byte b) { return in_range(b, 0x20, 0x2F); }
bool is_final_byte(Byte b) { return in_range(b, 0x40, 0x7E); }

// Scanning stops at kMaxSequenceBytes, so the same bytes give the same answer however they
// were split into reads.
std::string_view capped(std::string_view in) { return in.substr(0, kMaxSequenceBytes); }

Step unfinished(std::string_view in) {
  return in.size() >= kMaxSequenceBytes ? drop(kMaxSequenceBytes) : need_more();
}

// ESC [ M followed by three raw bytes, each value + 32.
Step parse_x10(std::string_view in, std::size_t head) {
  if (in.size() < head + 3) return need_more();
  const Byte cb = byte_at(in, head);
  const Byte x = byte_at(in, head + 1);
  const Byte y = byte_at(in, head + 2);
  if (cb < 32 || x < 32 || y < 32) return drop(head);
  const std::optional<MouseEvent> m =
      mouse_event(cb - 32u, x - 32u, y - 32u, MouseEncoding::X10, false);
  return m ? emit(head + 3, *m) : drop(head + 3);
}

Step parse_csi(std::string_view in) {
  in = capped(in);
  std::size_t i = 2;
  if (in.size() <= i) return need_more();
  if (byte_at(in, i) == '[') {
    if (in.size() <= i + 1) return need_more();
    const Byte f = byte_at(in, i + 1);
    if (!is_final_byte(f)) return drop(i + 1);
    const std::optional<KeyEvent> k = lookup(Intro::LinuxConsole, f, 0);
    return k ? emit(i + 2, *k) : drop(i + 2);
  }
  const std::size_t params_begin = i;
  while (i < in.size() && is_param_byte(byte_at(in, i))) ++i;
  const std::size_t params_end = i;
  // rxvt ends its shifted editing keys with '$' (ESC [ 2 $), which is otherwise an
  // intermediate byte; no key sequence has intermediates.
  const auto ends_sequence = [&](std::size_t at) { return byte_at(in, at) == '$'; };
  while (i < in.size() && is_intermediate_byte(byte_at(in, i)) && !ends_sequence(i)) ++i;
  if (i >= in.size()) return unfinished(in);
  const Byte f = byte_at(in, i);
  // A byte that cannot continue the sequence breaks it; it is decoded afresh.
  if (!is_final_byte(f) && !ends_sequence(i)) return drop(i);
  const std::size_t length = i + 1;
  const std::string_view params = in.substr(params_begin, params_end - params_begin);
  const bool has_intermediates = i != params_end;
  if (f == 'M' && params.empty() && !has_intermediates) return parse_x10(in, length);
  if (has_intermediates) return drop(length);
  const std::optional<Event> event = csi_event(params, f);
  return event ? emit(length, *event) : drop(length);
}

Step parse_ss3(std::string_view in) {
  in = capped(in);
  std::size_t i = 2;
  while (i < in.size() && (in_range(byte_at(in, i), '0', '9') || byte_at(in, i) == ';')) ++i;
  if (i >= in.size()) return unfinished(in);
  const Byte f = byte_at(in, i);
  if (!is_final_byte(f)) return drop(i);
  const std::optional<Params> p = parse_params(in.substr(2, i - 2));
  std::optional<KeyEvent> k;
  if (p) k = sequence_key(Intro::Ss3, *p, f);
  return k ? emit(i + 1, *k) : drop(i + 1);
}

Step parse_escape(std::string_view in) {
  if (in.size() < 2) return need_more();
  const Byte next = byte_at(in, 1);
  if (next == '[') return parse_csi(in);
  if (next == 'O') return parse_ss3(in);
  // ESC ESC: the first one is a key of its own.
  if (next == kEsc) return emit(1, key(KeyCode::Esc));
  // ESC and a key: that key with Alt.
  const Step inner = parse_plain(in.substr(1));
  if (inner.kind == StepKind::NeedMore) return inner;
  if (inner.kind == StepKind::Drop) return drop(1 + inner.length);
  KeyEvent k = std::get<KeyEvent>(inner.event);
  k.modifiers.alt = true;
  return emit(1 + inner.length, k);
}

}  // namespace

Step parse_step(std::string_view input) {
  if (byte_at(input, 0) == kEsc) return parse_escape(input);
  return parse_plain(input);
}

std::optional<KeyEvent> settle(std::string_view unfinished_bytes) {
  if (unfinished_bytes == "\x1b") return key(KeyCode::Esc);
  if (unfinished_bytes == "\x1b[") return char_key(U'[', kAlt);
  if (unfinished_bytes == "\x1bO") return char_key(U'O', kAlt);
  return std::nullopt;
}

}  // namespace orbelin::term::detail
