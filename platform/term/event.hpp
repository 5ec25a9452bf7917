// Terminal input events: value types produced by the input decoder.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <variant>

namespace orbelin::term {

// Modifier keys held with a key or mouse event. Meta reported by the terminal counts as Alt.
struct Modifiers {
  bool shift = false;
  bool alt = false;
  bool control = false;

  [[nodiscard]] constexpr bool none() const { return !shift && !alt && !control; }
  friend constexpr bool operator==(const Modifiers&, const Modifiers&) = default;
};

[[nodiscard]] constexpr Modifiers operator|(Modifiers a, Modifiers b) {
  return {.shift = a.shift || b.shift, .alt = a.alt || b.alt, .control = a.control || b.control};
}

inline constexpr Modifiers kShift{.shift = true};
inline constexpr Modifiers kAlt{.alt = true};
inline constexpr Modifiers kControl{.control = true};

enum class KeyCode : std::uint8_t {
  Char,  // `character` holds the Unicode scalar value
  Enter,
  Backspace,
  Tab,
  BackTab,
  Esc,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  PageUp,
  PageDown,
  Insert,
  Delete,
  F,  // `function` holds 1..12
  Null,
};

// Only terminals that report key releases send Repeat or Release; ours are set up for Press.
enum class KeyKind : std::uint8_t { Press, Repeat, Release };

struct KeyEvent {
  KeyCode code = KeyCode::Null;
  char32_t character = 0;     // Char only; never a control character
  std::uint8_t function = 0;  // F only: 1..12
  Modifiers modifiers{};
  KeyKind kind = KeyKind::Press;

  friend constexpr bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

enum class MouseKind : std::uint8_t {
  Down,
  Up,
  Drag,
  Moved,
  WheelDown,
  WheelUp,
  WheelLeft,
  WheelRight,
};

// None for motion without a button, wheels, and releases whose button the report does not name.
enum class MouseButton : std::uint8_t { None, Left, Right, Middle };

struct MouseEvent {
  MouseKind kind = MouseKind::Moved;
  MouseButton button = MouseButton::None;
  std::uint16_t column = 0;  // 0-based
  std::uint16_t row = 0;     // 0-based
  Modifiers modifiers{};

  friend constexpr bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

// The terminal's size changed to this many cells.
struct ResizeEvent {
  std::uint16_t columns = 0;
  std::uint16_t rows = 0;

  friend constexpr bool operator==(const ResizeEvent&, const ResizeEvent&) = default;
};

using Event = std::variant<KeyEvent, MouseEvent, ResizeEvent>;

// Shorthands for building key events, mostly for tables and tests.
[[nodiscard]] constexpr KeyEvent key(KeyCode code, Modifiers modifiers = {}) {
  return KeyEvent{.code = code, .modifiers = modifiers};
}
[[nodiscard]] constexpr KeyEvent char_key(char32_t c, Modifiers modifiers = {}) {
  return KeyEvent{.code = KeyCode::Char, .character = c, .modifiers = modifiers};
}
[[nodiscard]] constexpr KeyEvent function_key(std::uint8_t n, Modifiers modifiers = {}) {
  return KeyEvent{.code = KeyCode::F, .function = n, .modifiers = modifiers};
}

// A short readable form such as "key Up +ctrl" or "mouse down left 3,4", for logs and tests.
[[nodiscard]] std::string describe(const Event& event);

// GoogleTest printers, so failed comparisons show readable events.
void PrintTo(const KeyEvent& event, std::ostream* os);
void PrintTo(const MouseEvent& event, std::ostream* os);
void PrintTo(const ResizeEvent& event, std::ostream* os);

}  // namespace orbelin::term
