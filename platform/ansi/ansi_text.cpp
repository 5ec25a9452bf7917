/*
 * Converts text containing ANSI escape sequences into styled lines. to_lines walks the bytes once.
 * Printable ASCII runs and decoded non-control UTF-8 go to the Builder under its current Style,
 * line breaks close a line, and every ESC is passed to escape. escape skips the sequence; for a
 * CSI ending in 'm', it updates the Builder's style through apply_sgr. apply_sgr splits the
 * parameters into Groups with parse_groups and applies them in order, with RGB colours mapped to
 * the 256-colour palette by nearest_palette_index. Dropped bytes and sequences still mark their
 * line as present.
 */
#include "platform/ansi/ansi_text.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>

#include "platform/unicode/utf8.hpp"

namespace orbelin::ansi {
namespace {

using toolkit::Color;
using toolkit::Line;
using toolkit::Modifier;
using toolkit::Span;
using toolkit::Style;
using Byte = unsigned char;

constexpr Byte kEsc = 0x1B;

bool in_range(Byte b, Byte lo, Byte hi) { return b >= lo && b <= hi; }

// Collects spans and lines.
class Builder {
 public:
  // Public and written by apply_sgr through escape; each add uses whatever style is current at
  // that moment.
  Style style;

  void add(std::string_view text) {
    started_ = true;
    if (text.empty()) return;
    // A new span starts only when the style differs from the last span's, so text under an
    // unchanged style merges into one span and empty text never creates one.
    if (spans_.empty() || spans_.back().style != style) spans_.push_back(Span{{}, style});
    spans_.back().content += text;
  }

  // Marks the line as present without adding text (a dropped byte or sequence).
  void touch() { started_ = true; }

  void end_line() {
    // After the move, clear puts spans_ back into a known empty state for the next line.
    lines_.emplace_back(std::move(spans_));
    spans_.clear();
    started_ = false;
  }

  std::vector<Line> finish() {
    // Only a line that saw some byte is emitted: "a\n" gives one line, "a\nb" two and "" none.
    if (started_) end_line();
    return std::move(lines_);
  }

 private:
  std::vector<Line> lines_;
  std::vector<Span> spans_;
  bool started_ = false;
};

// SGR parameters: groups split by ';', each with sub-parameters split by ':'.
struct Group {
  // Six slots fit the longest colon form, 38:2:space:r:g:b.
  static constexpr std::size_t kMaxValues = 6;
  std::array<std::uint32_t, kMaxValues> values{};
  std::array<bool, kMaxValues> present{};
  // Starts at 1, so a group with no digits still has one value slot (0, not present).
  std::size_t count = 1;
  // Set once a group has more than six colon-separated parts; apply_sgr then skips the whole
  // group.
  bool too_many = false;
};

std::vector<Group> parse_groups(std::string_view params) {
  constexpr std::uint32_t kMaxValue = 100'000;  // larger numbers mean nothing in SGR
  constexpr std::size_t kMaxGroups = 32;        // the rest of a longer list is ignored
  std::vector<Group> groups(1);
  for (const char c : params) {
    Group& g = groups.back();
    if (c == ';') {
      // At 32 groups, parsing stops and the rest of the parameters are ignored.
      if (groups.size() == kMaxGroups) break;
      groups.emplace_back();
    } else if (c == ':') {
      if (g.count == Group::kMaxValues) {
        g.too_many = true;
      } else {
        ++g.count;
      }
    } else if (c >= '0' && c <= '9' && !g.too_many) {
      std::uint32_t& v = g.values[g.count - 1];
      // Once a value reaches 100,000, further digits leave it there. One step earlier it is below
      // 100,000, so v·10 + 9 stays under about a million and cannot overflow.
      v = v >= kMaxValue ? kMaxValue : v * 10 + static_cast<std::uint32_t>(c - '0');
      // Distinguishes an empty parameter from an explicit 0, which the semicolon colour form
      // relies on.
      g.present[g.count - 1] = true;
    }
  }
  return groups;
}

enum class Target { Foreground, Background, Underline };

void set_color(Style& style, Target target, std::optional<Color> color) {
  switch (target) {
    case Target::Foreground:
      style.fg = color;
      break;
    case Target::Background:
      style.bg = color;
      break;
    case Target::Underline:
      style.underline_color = color;
      break;
  }
}

// Extended colour from a mode (5: index, 2: direct) and its values; none when malformed.
std::optional<Color> extended_color(std::uint32_t mode, std::span<const std::uint32_t> values) {
  // Mode 5 takes one palette index in 0–255.
  if (mode == 5 && values.size() >= 1 && values[0] <= 255) {
    return Color::indexed(static_cast<std::uint8_t>(values[0]));
  }
  // Each channel must be in 0–255, and the colour is stored as its nearest palette index.
  if (mode == 2 && values.size() >= 3 && values[0] <= 255 && values[1] <= 255 && values[2] <= 255) {
    return Color::indexed(nearest_palette_index(static_cast<std::uint8_t>(values[0]),
                                                static_cast<std::uint8_t>(values[1]),
                                                static_cast<std::uint8_t>(values[2])));
  }
  return std::nullopt;
}

void apply_code(Style& style, std::uint32_t code) {
  // Indexed by SGR codes 0–9; slot 0 is a placeholder, since code 0 resets instead.
  constexpr std::array<Modifier, 10> kOn = {
      Modifier::none,       Modifier::bold,       Modifier::dim,         Modifier::italic,
      Modifier::underlined, Modifier::slow_blink, Modifier::rapid_blink, Modifier::reversed,
      Modifier::hidden,     Modifier::crossed_out};
  if (code == 0) {
    style = Style{};
  } else if (code <= 9) {
    style.add |= kOn[code];
  } else if (code == 21) {
    style.add |= Modifier::underlined;  // double underline, shown as underlined
  } else if (code == 22) {
    // 22 clears both bold and dim.
    style.add &= ~(Modifier::bold | Modifier::dim);
  } else if (code == 25) {
    style.add &= ~(Modifier::slow_blink | Modifier::rapid_blink);
  } else if (code >= 23 && code <= 29 && code != 26) {
    // Via kOn[code − 20]: 23 clears italic, 24 underlined, 27 reversed, 28 hidden and 29 crossed
    // out. 25 is handled above and 26 is skipped.
    style.add &= ~kOn[code - 20];
  } else if (code >= 30 && code <= 37) {
    style.fg = Color::indexed(static_cast<std::uint8_t>(code - 30));
  } else if (code == 39) {
    style.fg = std::nullopt;
  } else if (code >= 40 && code <= 47) {
    style.bg = Color::indexed(static_cast<std::uint8_t>(code - 40));
  } else if (code == 49) {
    style.bg = std::nullopt;
  } else if (code == 59) {
    style.underline_color = std::nullopt;
  } else if (code >= 90 && code <= 97) {
    // Bright colours 90–97 map to palette indices 8–15.
    style.fg = Color::indexed(static_cast<std::uint8_t>(code - 90 + 8));
  } else if (code >= 100 && code <= 107) {
    style.bg = Color::indexed(static_cast<std::uint8_t>(code - 100 + 8));
  }
}

std::optional<Target> extended_target(std::uint32_t code) {
  if (code == 38) return Target::Foreground;
  if (code == 48) return Target::Background;
  if (code == 58) return Target::Underline;
  return std::nullopt;
}

void apply_sgr(Style& style, std::string_view params) {
  const std::vector<Group> groups = parse_groups(params);
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const Group& g = groups[i];
    if (g.too_many) continue;
    const std::uint32_t code = g.values[0];
    const std::optional<Target> target = extended_target(code);
    if (target && g.count > 1) {
      // Colon form, all in one group: 38:5:n, 38:2:r:g:b or 38:2:colour-space:r:g:b.
      const std::span<const std::uint32_t> rest(g.values.data() + 2, g.count - 2);
      // With a colour space there are four values after the mode, and only the last three are
      // read: 38:2:0:10:20:30 gives r = 10, g = 20, b = 30.
      const bool with_space = g.values[1] == 2 && rest.size() >= 4;
      const std::optional<Color> c =
          extended_color(g.values[1], with_space ? rest.subspan(rest.size() - 3) : rest);
      // A malformed colon colour leaves the style unchanged and parsing goes on with the next
      // group.
      if (c) set_color(style, *target, c);
    } else if (target) {
      // Semicolon form across groups: 38;5;n or 38;2;r;g;b. A malformed one leaves the rest
      // of the sequence unreadable, so it ends here.
      const std::uint32_t mode = i + 1 < groups.size() ? groups[i + 1].values[0] : 0;
      const std::size_t needed = mode == 5 ? 1 : mode == 2 ? 3 : 0;
      // "38;5" has 2 groups and needs 1 more: 0 + 1 + 1 ≥ 2 ends the sequence without a colour.
      if (needed == 0 || i + 1 + needed >= groups.size()) return;
      std::array<std::uint32_t, 3> values{};
      for (std::size_t k = 0; k < needed; ++k) {
        const Group& v = groups[i + 2 + k];
        // A value group with sub-parameters, or an empty one, ends the sequence.
        if (v.count != 1 || !v.present[0]) return;
        values[k] = v.values[0];
      }
      const std::optional<Color> c = extended_color(mode, std::span(values.data(), needed));
      if (!c) return;
      set_color(style, *target, c);
      // Skips the mode and its values; the loop's own ++i then moves past the code.
      i += 1 + needed;
    } else if (code == 4 && g.count > 1) {
      // 4:0 is no underline; 4:1..4:5 are underline styles.
      if (g.values[1] == 0) {
        style.add &= ~Modifier::underlined;
      } else {
        style.add |= Modifier::underlined;
      }
    } else {
      // Any code not listed in apply_code leaves the style as it was.
      apply_code(style, code);
    }
  }
}

// Handles the escape sequence at `i` (an ESC) and returns where the text goes on. A byte that
// cannot belong to the sequence ends it and is read again as text.
std::size_t escape(std::string_view text, std::size_t i, Builder& b) {
  // Even a sequence that changes nothing marks its line as present.
  b.touch();
  const auto at = [&](std::size_t k) { return static_cast<Byte>(text[k]); };
  const std::size_t j = i + 1;
  // A lone ESC at the very end consumes the rest of the text.
  if (j >= text.size()) return text.size();
  const Byte kind = at(j);
  if (kind == '[') {
    std::size_t k = j + 1;
    while (k < text.size() && in_range(at(k), 0x30, 0x3F)) ++k;
    const std::size_t params_end = k;
    while (k < text.size() && in_range(at(k), 0x20, 0x2F)) ++k;
    if (k >= text.size()) return text.size();
    // Returning k makes to_lines read the offending byte again as ordinary input.
    if (!in_range(at(k), 0x40, 0x7E)) return k;
    const std::string_view params = text.substr(j + 1, params_end - j - 1);
    const bool private_marker = !params.empty() && in_range(params[0], 0x3C, 0x3F);
    // Style changes only for a final 'm' with no intermediates (k == params_end) and no private
    // marker '<' to '?'.
    if (at(k) == 'm' && k == params_end && !private_marker) apply_sgr(b.style, params);
    return k + 1;
  }
  if (kind == ']' || kind == 'P' || kind == 'X' || kind == '^' || kind == '_') {
    // A string (OSC, DCS, SOS, PM, APC): up to BEL or ST (ESC \); CAN and SUB cancel it.
    for (std::size_t k = j + 1; k < text.size(); ++k) {
      const Byte c = at(k);
      if (c == 0x07 || c == 0x18 || c == 0x1A) return k + 1;
      // An ESC not followed by '\' ends the string and is returned, so it starts a new escape.
      if (c == kEsc) return k + 1 < text.size() && at(k + 1) == '\\' ? k + 2 : k;
    }
    return text.size();
  }
  if (in_range(kind, 0x20, 0x2F)) {
    std::size_t k = j;
    while (k < text.size() && in_range(at(k), 0x20, 0x2F)) ++k;
    if (k >= text.size()) return text.size();
    // A final byte in 0x30–0x7E is consumed; anything else is left to be read again.
    return in_range(at(k), 0x30, 0x7E) ? k + 1 : k;
  }
  // A plain two-byte escape: just the kind byte is skipped.
  if (in_range(kind, 0x30, 0x7E)) return j + 1;
  // A control or non-ASCII byte after ESC is not consumed.
  return j;
}

}  // namespace

std::vector<Line> to_lines(std::string_view text) {
  Builder b;
  std::size_t i = 0;
  while (i < text.size()) {
    const Byte c = static_cast<Byte>(text[i]);
    // A whole run of printable ASCII goes to the Builder in one call.
    if (in_range(c, 0x20, 0x7E)) {
      std::size_t end = i + 1;
      while (end < text.size() && in_range(static_cast<Byte>(text[end]), 0x20, 0x7E)) ++end;
      b.add(text.substr(i, end - i));
      i = end;
    } else if (c == kEsc) {
      i = escape(text, i, b);
    } else if (c == '\n') {
      b.end_line();
      ++i;
    } else if (c == '\r') {
      b.end_line();
      ++i;
      // CR LF counts as one break; a lone CR also ends the line.
      if (i < text.size() && text[i] == '\n') ++i;
    } else if (c == '\t') {
      // A tab becomes a single space.
      b.add(" ");
      ++i;
    } else if (c < 0x80) {
      b.touch();  // other C0 controls and DEL
      ++i;
    } else {
      // Advances by d.length and adds the re-encoded code point rather than the raw bytes. Valid
      // C1 controls (below 0xA0) only touch the line.
      const unicode::Decoded d = unicode::decode_next(text.substr(i));
      if (d.valid && d.code_point < 0xA0) {
        b.touch();  // C1 controls
      } else {
        std::string encoded;
        unicode::append_utf8(encoded, d.code_point);
        b.add(encoded);
      }
      i += d.length;
    }
  }
  return b.finish();
}

std::uint8_t nearest_palette_index(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  // Channel levels of the 6×6×6 cube at indices 16–231; index 16 + 36r + 6g + b holds levels (r,
  // g, b).
  constexpr std::array<int, 6> kLevels = {0, 95, 135, 175, 215, 255};
  const auto nearest_level = [&](int v) {
    int best = 0;
    for (int k = 1; k < 6; ++k) {
      // Strict < keeps the lower level on a tie.
      if (std::abs(kLevels[k] - v) < std::abs(kLevels[best] - v)) best = k;
    }
    return best;
  };
  const auto distance = [&](int r, int g, int b) {
    return (r - red) * (r - red) + (g - green) * (g - green) + (b - blue) * (b - blue);
  };
  const int r = nearest_level(red);
  const int g = nearest_level(green);
  const int b = nearest_level(blue);
  const int cube_distance = distance(kLevels[r], kLevels[g], kLevels[b]);
  // Grey ramp: 232 + k is the grey 8 + 10k.
  const int average = (red + green + blue) / 3;
  // Rounds (average − 8)/10 to the nearest step and clamps it to 0–23. For (128, 128, 128): k =
  // 125/10 = 12, grey 128, distance 0.
  const int k = std::clamp((average - 8 + 5) / 10, 0, 23);
  const int grey = 8 + 10 * k;
  const int grey_distance = distance(grey, grey, grey);
  // For (128, 128, 128) the cube's nearest level is 135, with distance 147, so grey index 244
  // wins. On a tie the cube colour is kept.
  if (grey_distance < cube_distance) return static_cast<std::uint8_t>(232 + k);
  // (255, 0, 0) has levels 5, 0, 0 and distance 0, so it gives 16 + 180 = 196.
  return static_cast<std::uint8_t>(16 + 36 * r + 6 * g + b);
}

}  // namespace orbelin::ansi
