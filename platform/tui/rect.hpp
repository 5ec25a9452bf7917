// Rectangles of terminal cells with saturating arithmetic.
#pragma once

#include <algorithm>
#include <cstdint>

namespace orbelin::toolkit {

// a + b, at most 65535.
[[nodiscard]] constexpr std::uint16_t saturating_add(std::uint16_t a, std::uint16_t b) noexcept {
  const unsigned sum = unsigned{a} + unsigned{b};
  return static_cast<std::uint16_t>(sum > 0xFFFF ? 0xFFFF : sum);
}

// a - b, at least 0.
[[nodiscard]] constexpr std::uint16_t saturating_sub(std::uint16_t a, std::uint16_t b) noexcept {
  return static_cast<std::uint16_t>(a > b ? a - b : 0);
}

// A rectangle of cells: columns x .. x + width - 1, rows y .. y + height - 1. Edges are
// computed with saturating sums, so a rectangle near 65535 only shrinks, never wraps.
struct Rect {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;

  [[nodiscard]] constexpr std::uint16_t left() const noexcept { return x; }
  [[nodiscard]] constexpr std::uint16_t top() const noexcept { return y; }
  // First column to the right of the rectangle (saturated at 65535).
  [[nodiscard]] constexpr std::uint16_t right() const noexcept { return saturating_add(x, width); }
  // First row below the rectangle (saturated at 65535).
  [[nodiscard]] constexpr std::uint16_t bottom() const noexcept {
    return saturating_add(y, height);
  }
  [[nodiscard]] constexpr bool is_empty() const noexcept { return right() == x || bottom() == y; }
  [[nodiscard]] constexpr std::uint32_t area() const noexcept {
    return std::uint32_t{static_cast<std::uint16_t>(right() - x)} *
           static_cast<std::uint16_t>(bottom() - y);
  }

  [[nodiscard]] constexpr bool contains(std::uint16_t column, std::uint16_t row) const noexcept {
    return column >= x && column < right() && row >= y && row < bottom();
  }

  // The cells both rectangles share; an empty rectangle (at the later corner) when none.
  [[nodiscard]] constexpr Rect intersection(const Rect& other) const noexcept {
    const std::uint16_t x0 = std::max(x, other.x);
    const std::uint16_t y0 = std::max(y, other.y);
    const std::uint16_t x1 = std::min(right(), other.right());
    const std::uint16_t y1 = std::min(bottom(), other.bottom());
    return {x0, y0, saturating_sub(x1, x0), saturating_sub(y1, y0)};
  }

  // The rectangle less `horizontal` columns on each side and `vertical` rows at top and
  // bottom; empty (width or height 0) when the margins leave nothing.
  [[nodiscard]] constexpr Rect shrink(std::uint16_t horizontal,
                                      std::uint16_t vertical) const noexcept {
    const std::uint16_t w = static_cast<std::uint16_t>(right() - x);
    const std::uint16_t h = static_cast<std::uint16_t>(bottom() - y);
    const auto twice = [](std::uint16_t m) { return saturating_add(m, m); };
    return {saturating_add(x, horizontal), saturating_add(y, vertical),
            saturating_sub(w, twice(horizontal)), saturating_sub(h, twice(vertical))};
  }

  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace orbelin::toolkit
