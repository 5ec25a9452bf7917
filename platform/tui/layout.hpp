// Constraint layout: splitting a rectangle into rows or columns.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "platform/tui/rect.hpp"

namespace orbelin::toolkit {

struct Constraint {
  enum class Kind : std::uint8_t { length, min, percentage };
  Kind kind = Kind::length;
  std::uint16_t value = 0;

  // Exactly n cells.
  [[nodiscard]] static constexpr Constraint length(std::uint16_t n) noexcept {
    return {Kind::length, n};
  }
  // At least n cells; takes a share of the space left over.
  [[nodiscard]] static constexpr Constraint min(std::uint16_t n) noexcept { return {Kind::min, n}; }
  // p percent of the whole extent (p above 100 counts as 100), rounded down.
  [[nodiscard]] static constexpr Constraint percentage(std::uint16_t p) noexcept {
    return {Kind::percentage, p};
  }

  friend constexpr bool operator==(const Constraint&, const Constraint&) = default;
};

enum class Direction : std::uint8_t {
  vertical,    // rows, top to bottom
  horizontal,  // columns, left to right
};

// Splits `area` into one rectangle per constraint, laid side by side without gaps.
// 1. Each constraint asks for its size: Length n and Min n ask for n, Percentage p for
//    p% of the area's extent, rounded down.
// 2. Over-full (the asked sizes add up to more than the extent): the rectangles are filled
//    in order and each gets what it asked for while space lasts, so the last ones shrink,
//    down to zero.
// 3. Otherwise the space left over is shared equally by the Min constraints (the first
//    ones get one cell more when it does not divide); without a Min constraint it goes to
//    the last rectangle.
[[nodiscard]] std::vector<Rect> split(Rect area, Direction direction,
                                      std::span<const Constraint> constraints);
[[nodiscard]] std::vector<Rect> split(Rect area, Direction direction,
                                      std::initializer_list<Constraint> constraints);

}  // namespace orbelin::toolkit
