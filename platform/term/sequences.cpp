/*
 * Builds the terminal's private mode sequences with one helper, so setup and restore name the same
 * modes, switched with h and l.
 */
#include "platform/term/sequences.hpp"

#include <array>

namespace orbelin::term {
namespace {

constexpr std::string_view kCsiPrivate = "\x1b[?";
constexpr std::string_view kAlternateScreen = "1049";
constexpr std::array<std::string_view, 5> kMouseModes = {"1000", "1002", "1003", "1015", "1006"};

// Appends ESC [ ? and the mode, then h to set or l to reset; for mode 25 switched on this gives
// \x1b[?25h.
void append_mode(std::string& out, std::string_view mode, bool on) {
  out += kCsiPrivate;
  out += mode;
  out += on ? 'h' : 'l';
}

}  // namespace

std::string setup_sequence() {
  std::string out;
  append_mode(out, kAlternateScreen, true);
  for (const std::string_view mode : kMouseModes) append_mode(out, mode, true);
  return out;
}

std::string restore_sequence() {
  std::string out;
  // Reverse iteration turns off 1006 first and 1000 last.
  for (auto it = kMouseModes.rbegin(); it != kMouseModes.rend(); ++it) append_mode(out, *it, false);
  append_mode(out, kAlternateScreen, false);
  return out;
}

std::string show_cursor_sequence() {
  std::string out;
  append_mode(out, "25", true);
  return out;
}

}  // namespace orbelin::term
