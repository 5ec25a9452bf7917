// The Logs page's scroll state and the scroll moves of its keys and wheel.
// Header-only: App holds a LogsView without linking the page.
#pragma once

#include <algorithm>  // std::min
#include <cstdint>    // std::uint16_t

namespace orbelin::app {

/// Where the Logs page looks. The drawing writes `total_lines` and
/// `viewport_rows`; the keys and the wheel write `manual` and `offset`.
/// `offset` is stored as the moves leave it, never clamped: the text may
/// shrink or grow under it, so every reader clamps it against the last frame.
struct LogsView {
  /// 0: follow the newest rows; otherwise the user scrolled and `offset` applies.
  std::uint16_t manual = 0;
  /// First visible row of the wrapped text while `manual`.
  std::uint16_t offset = 0;
  /// Rows of the wrapped text in the last drawn frame, at most 65535.
  std::uint16_t total_lines = 0;
  /// Text rows the page showed in the last drawn frame.
  std::uint16_t viewport_rows = 0;

  /// The offset that shows the last rows; 0 when everything fits.
  [[nodiscard]] constexpr std::uint16_t max_offset() const noexcept {
    return total_lines >= viewport_rows ? static_cast<std::uint16_t>(total_lines - viewport_rows) : 0;
  }
  /// The first row to show: the last page while following, else `offset` clamped.
  [[nodiscard]] constexpr std::uint16_t effective_offset() const noexcept {
    return manual == 0 ? max_offset() : std::min(offset, max_offset());
  }

  friend constexpr bool operator==(const LogsView&, const LogsView&) = default;
};

/// The moves of the Logs page's keys and wheel.
enum class LogScroll : std::uint8_t {
  LineUp,     ///< Up
  LineDown,   ///< Down
  PageUp,     ///< PageUp: one viewport
  PageDown,   ///< PageDown: one viewport
  Top,        ///< Home
  Follow,     ///< End: back to the newest rows
  WheelUp,    ///< three rows
  WheelDown,  ///< three rows
};

namespace logs_view_detail {

inline constexpr std::uint16_t kWheelRows = 3;

constexpr void move_up(LogsView& view, std::uint16_t rows) noexcept {
  const std::uint16_t cur = view.effective_offset();
  view.manual = 1;
  view.offset = cur > rows ? static_cast<std::uint16_t>(cur - rows) : 0;
}

// Reaching the last page goes back to following, so new entries come into view again.
constexpr void move_down(LogsView& view, std::uint16_t rows) noexcept {
  const unsigned sum = unsigned{view.effective_offset()} + rows;
  const auto next = static_cast<std::uint16_t>(std::min(sum, 0xFFFFu));
  if (next < view.max_offset()) {
    view.offset = next;
    view.manual = 1;
  } else {
    view.manual = 0;
  }
}

}  // namespace logs_view_detail

/// Applies one move to `view`, measured against the last drawn frame.
constexpr void scroll(LogsView& view, LogScroll move) noexcept {
  using logs_view_detail::kWheelRows;
  using logs_view_detail::move_down;
  using logs_view_detail::move_up;
  switch (move) {
    case LogScroll::LineUp: move_up(view, 1); return;
    case LogScroll::LineDown: move_down(view, 1); return;
    case LogScroll::PageUp: move_up(view, view.viewport_rows); return;
    case LogScroll::PageDown: move_down(view, view.viewport_rows); return;
    case LogScroll::Top:
      view.manual = 1;
      view.offset = 0;
      return;
    case LogScroll::Follow: view.manual = 0; return;
    case LogScroll::WheelUp: move_up(view, kWheelRows); return;
    case LogScroll::WheelDown: move_down(view, kWheelRows); return;
  }
}

}  // namespace orbelin::app
