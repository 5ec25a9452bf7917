/*
 * Formats terminal events as short text for logs and test output. describe() dispatches on the
 * Event variant to a key, mouse or resize formatter. The key and mouse formatters look enum names
 * up in tables indexed by the enum's numeric value, and both append the same modifier suffix. Each
 * PrintTo overload wraps its single event type in an Event and reuses describe().
 */
#include "platform/term/event.hpp"

#include <fmt/format.h>

#include <array>
#include <ostream>

namespace orbelin::term {
namespace {

// Indexed by KeyCode's value, so entries must stay in the enum's declaration order; the Char and F
// entries are never read because those codes are formatted separately.
constexpr std::array<const char*, 18> kKeyNames = {
    "Char", "Enter", "Backspace", "Tab",    "BackTab",  "Esc",    "Left",   "Right", "Up",
    "Down", "Home",  "End",       "PageUp", "PageDown", "Insert", "Delete", "F",     "Null"};

// This table and the button table below are indexed by enum value, so their order must match
// MouseKind and MouseButton.
constexpr std::array<const char*, 8> kMouseKindNames = {
    "down", "up", "drag", "moved", "wheel-down", "wheel-up", "wheel-left", "wheel-right"};

constexpr std::array<const char*, 4> kButtonNames = {"none", "left", "right", "middle"};

// Appends in a fixed order, shift then alt then ctrl, each with a leading space; no modifiers
// gives an empty string.
std::string modifier_suffix(Modifiers m) {
  std::string out;
  if (m.shift) out += " +shift";
  if (m.alt) out += " +alt";
  if (m.control) out += " +ctrl";
  return out;
}

std::string describe_key(const KeyEvent& k) {
  std::string out = "key ";
  if (k.code == KeyCode::Char) {
    out += fmt::format("Char U+{:04X}", static_cast<std::uint32_t>(k.character));
    // Only printable ASCII 0x20..0x7E also gets a quoted form, so U+0071 with Control gives "key
    // Char U+0071 'q' +ctrl" while U+00E9 gets no quote.
    if (k.character >= 0x20 && k.character < 0x7F) {
      out += fmt::format(" '{}'", static_cast<char>(k.character));
    }
  } else if (k.code == KeyCode::F) {
    out += fmt::format("F{}", k.function);
  } else {
    out += kKeyNames[static_cast<std::size_t>(k.code)];
  }
  out += modifier_suffix(k.modifiers);
  if (k.kind == KeyKind::Repeat) out += " (repeat)";
  if (k.kind == KeyKind::Release) out += " (release)";
  return out;
}

std::string describe_mouse(const MouseEvent& m) {
  // Column and row are printed as stored, 0-based, followed by any modifier suffix.
  return fmt::format("mouse {} {} {},{}{}", kMouseKindNames[static_cast<std::size_t>(m.kind)],
                     kButtonNames[static_cast<std::size_t>(m.button)], m.column, m.row,
                     modifier_suffix(m.modifiers));
}

}  // namespace

std::string describe(const Event& event) {
  struct Visitor {
    std::string operator()(const KeyEvent& k) const { return describe_key(k); }
    std::string operator()(const MouseEvent& m) const { return describe_mouse(m); }
    std::string operator()(const ResizeEvent& r) const {
      return fmt::format("resize {}x{}", r.columns, r.rows);
    }
  };
  return std::visit(Visitor{}, event);
}

void PrintTo(const KeyEvent& event, std::ostream* os) { *os << describe(Event{event}); }
void PrintTo(const MouseEvent& event, std::ostream* os) { *os << describe(Event{event}); }
void PrintTo(const ResizeEvent& event, std::ostream* os) { *os << describe(Event{event}); }

}  // namespace orbelin::term
