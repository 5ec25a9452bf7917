// Colours, attributes and styles of terminal cells.
#pragma once

#include <cstdint>
#include <optional>

namespace orbelin::toolkit {

// A terminal colour: the terminal's default colour, or entry n of the 256-colour palette
// (written as SGR 38;5;n, 48;5;n, 58;5;n; the default as SGR 39, 49, 59).
class Color {
 public:
  constexpr Color() = default;  // the terminal's default colour
  [[nodiscard]] static constexpr Color indexed(std::uint8_t index) noexcept {
    Color c;
    c.indexed_ = 1;
    c.index_ = index;
    return c;
  }

  [[nodiscard]] constexpr bool is_default() const noexcept { return indexed_ == 0; }
  // Palette index; 0 for the default colour.
  [[nodiscard]] constexpr std::uint8_t index() const noexcept { return index_; }

  friend constexpr bool operator==(const Color&, const Color&) = default;

  // The named colours are palette entries 0 to 15.
  static const Color default_color;
  static const Color black, red, green, yellow, blue, magenta, cyan, grey;
  static const Color dark_grey, light_red, light_green, light_yellow, light_blue, light_magenta,
      light_cyan, white;

 private:
  friend class OptionalColor;
  std::uint8_t indexed_ = 0;
  std::uint8_t index_ = 0;
};

inline constexpr Color Color::default_color{};
inline constexpr Color Color::black = Color::indexed(0);
inline constexpr Color Color::red = Color::indexed(1);
inline constexpr Color Color::green = Color::indexed(2);
inline constexpr Color Color::yellow = Color::indexed(3);
inline constexpr Color Color::blue = Color::indexed(4);
inline constexpr Color Color::magenta = Color::indexed(5);
inline constexpr Color Color::cyan = Color::indexed(6);
inline constexpr Color Color::grey = Color::indexed(7);
inline constexpr Color Color::dark_grey = Color::indexed(8);
inline constexpr Color Color::light_red = Color::indexed(9);
inline constexpr Color Color::light_green = Color::indexed(10);
inline constexpr Color Color::light_yellow = Color::indexed(11);
inline constexpr Color Color::light_blue = Color::indexed(12);
inline constexpr Color Color::light_magenta = Color::indexed(13);
inline constexpr Color Color::light_cyan = Color::indexed(14);
inline constexpr Color Color::white = Color::indexed(15);

// A colour or none: std::optional<Color>'s interface in the two bytes of a Color, so that a
// style's colours and added attributes lie side by side and a cell paint is made from them
// with a few word operations. No colour is held as a tag that no Color has.
class OptionalColor {
 public:
  // The conversions are implicit, as std::optional's are.
  constexpr OptionalColor() noexcept = default;
  constexpr OptionalColor(std::nullopt_t) noexcept {}
  constexpr OptionalColor(Color color) noexcept : color_(color) {}
  constexpr OptionalColor(const std::optional<Color>& color) noexcept
      : OptionalColor(color ? OptionalColor(*color) : OptionalColor()) {}

  [[nodiscard]] constexpr bool has_value() const noexcept { return color_.indexed_ != none_tag; }
  constexpr explicit operator bool() const noexcept { return has_value(); }
  // The colour; only while one is held.
  [[nodiscard]] constexpr const Color& operator*() const noexcept { return color_; }
  [[nodiscard]] constexpr const Color* operator->() const noexcept { return &color_; }
  [[nodiscard]] constexpr Color value_or(Color fallback) const noexcept {
    return has_value() ? color_ : fallback;
  }
  constexpr operator std::optional<Color>() const noexcept {
    return has_value() ? std::optional<Color>(color_) : std::nullopt;
  }

  friend constexpr bool operator==(const OptionalColor&, const OptionalColor&) = default;
  friend constexpr bool operator==(const OptionalColor& a, Color b) noexcept {
    return a == OptionalColor(b);
  }
  friend constexpr bool operator==(const OptionalColor& a, std::nullopt_t) noexcept {
    return !a.has_value();
  }

 private:
  friend class CellPaint;
  static constexpr std::uint8_t none_tag = 2;

  Color color_{none_color()};

  static constexpr Color none_color() noexcept {
    Color c;
    c.indexed_ = none_tag;
    return c;
  }
};
static_assert(sizeof(OptionalColor) == sizeof(Color));

// Text attributes, a set of bits. SGR codes: bold 1, dim 2, italic 3, underlined 4,
// slow blink 5, rapid blink 6, reversed 7, hidden 8, crossed out 9.
enum class Modifier : std::uint16_t {
  none = 0,
  bold = 1u << 0,
  dim = 1u << 1,
  italic = 1u << 2,
  underlined = 1u << 3,
  slow_blink = 1u << 4,
  rapid_blink = 1u << 5,
  reversed = 1u << 6,
  hidden = 1u << 7,
  crossed_out = 1u << 8,
  all = (1u << 9) - 1,
};

[[nodiscard]] constexpr Modifier operator|(Modifier a, Modifier b) noexcept {
  return static_cast<Modifier>(static_cast<std::uint16_t>(a) | static_cast<std::uint16_t>(b));
}
[[nodiscard]] constexpr Modifier operator&(Modifier a, Modifier b) noexcept {
  return static_cast<Modifier>(static_cast<std::uint16_t>(a) & static_cast<std::uint16_t>(b));
}
// Complement within the defined bits.
[[nodiscard]] constexpr Modifier operator~(Modifier a) noexcept {
  return static_cast<Modifier>(~static_cast<std::uint16_t>(a) &
                               static_cast<std::uint16_t>(Modifier::all));
}
constexpr Modifier& operator|=(Modifier& a, Modifier b) noexcept { return a = a | b; }
constexpr Modifier& operator&=(Modifier& a, Modifier b) noexcept { return a = a & b; }
// True when every bit of `bits` is in `set` (and `bits` is not empty).
[[nodiscard]] constexpr bool contains(Modifier set, Modifier bits) noexcept {
  return bits != Modifier::none && (set & bits) == bits;
}

// A change of style laid over a cell: colours left empty keep the cell's colour; `add`
// attributes are set and `remove` attributes cleared (add wins when a bit is in both).
struct Style {
  OptionalColor fg{};
  OptionalColor bg{};
  OptionalColor underline_color{};
  Modifier add = Modifier::none;
  Modifier remove = Modifier::none;

  [[nodiscard]] constexpr Style with_fg(Color c) const noexcept {
    Style s = *this;
    s.fg = c;
    return s;
  }
  [[nodiscard]] constexpr Style with_bg(Color c) const noexcept {
    Style s = *this;
    s.bg = c;
    return s;
  }
  [[nodiscard]] constexpr Style with_underline_color(Color c) const noexcept {
    Style s = *this;
    s.underline_color = c;
    return s;
  }
  [[nodiscard]] constexpr Style with_added(Modifier m) const noexcept {
    Style s = *this;
    s.add |= m;
    s.remove &= ~m;
    return s;
  }
  [[nodiscard]] constexpr Style with_removed(Modifier m) const noexcept {
    Style s = *this;
    s.remove |= m;
    s.add &= ~m;
    return s;
  }

  // This style with `over` laid on top: over's colours win where set, its attribute
  // changes apply after these.
  [[nodiscard]] constexpr Style patch(const Style& over) const noexcept {
    Style s;
    s.fg = over.fg ? over.fg : fg;
    s.bg = over.bg ? over.bg : bg;
    s.underline_color = over.underline_color ? over.underline_color : underline_color;
    s.add = (add & ~over.remove) | over.add;
    s.remove = (remove & ~over.add) | over.remove;
    return s;
  }

  friend constexpr bool operator==(const Style&, const Style&) = default;
};

// Shorthands for the common one-change styles.
[[nodiscard]] constexpr Style fg(Color c) noexcept { return Style{}.with_fg(c); }
[[nodiscard]] constexpr Style bg(Color c) noexcept { return Style{}.with_bg(c); }
[[nodiscard]] constexpr Style add_modifier(Modifier m) noexcept { return Style{}.with_added(m); }

// The style that makes a cell default: default colours, no attributes.
inline constexpr Style reset_style{Color{}, Color{}, Color{}, Modifier::none, Modifier::all};

}  // namespace orbelin::toolkit
