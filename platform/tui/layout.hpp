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
  // When the area is too short for every size asked, which ones give way (see split).
  enum class Yield : std::uint8_t {
    in_order,  // filled in order: only what the others leave
    list,      // a row of a list: gives way after the spare ones
    spare,     // a blank row or free space: gives way first
  };
  Kind kind = Kind::length;
  std::uint16_t value = 0;
  Yield yield = Yield::in_order;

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
  // n blank cells (a spacer row), the first to give way.
  [[nodiscard]] static constexpr Constraint blank(std::uint16_t n = 1) noexcept {
    return {Kind::length, n, Yield::spare};
  }
  // Free space of at least n cells that takes a share of what is left over, the first to
  // give way.
  [[nodiscard]] static constexpr Constraint spare(std::uint16_t n) noexcept {
    return {Kind::min, n, Yield::spare};
  }
  // One entry of a list, n cells; gives way after the spare ones, a cell at a time from the
  // last entry up.
  [[nodiscard]] static constexpr Constraint list_row(std::uint16_t n = 1) noexcept {
    return {Kind::length, n, Yield::list};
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
// 2. Over-full (the asked sizes add up to more than the extent): first the spare ones, then
//    the list rows, each run from the last to the first, give up cells until the rest fit,
//    down to zero each. What still does not fit is filled in order: each gets what it asked
//    for while space lasts, so the last ones shrink, down to zero.
// 3. Otherwise the space left over is shared equally by the Min constraints (the first
//    ones get one cell more when it does not divide); without a Min constraint it goes to
//    the last rectangle.
[[nodiscard]] std::vector<Rect> split(Rect area, Direction direction,
                                      std::span<const Constraint> constraints);
[[nodiscard]] std::vector<Rect> split(Rect area, Direction direction,
                                      std::initializer_list<Constraint> constraints);

}  // namespace orbelin::toolkit
