/*
 * Keeps one rendered line per log entry with its row count at the current width and a running
 * first_row offset. update trims entries that left the ring, measures them all again when the
 * width changes, and appends the ones that arrived. window binary-searches those offsets to find
 * which lines cover a range of rows.
 */
#include "orbelin-tui/app/logs_page/kept_log_rows.hpp"

#include <algorithm>  // std::upper_bound
#include <cassert>    // assert
#include <utility>    // std::move

#include "orbelin-tui/app/logs_page/log_lines.hpp"
#include "platform/tui/paragraph.hpp"

namespace orbelin::app {
namespace {

// The page wraps at word boundaries and keeps leading blanks.
constexpr toolkit::Wrap kLogWrap{.trim = false};

}  // namespace

void KeptLogRows::clear() noexcept {
  entries_.clear();
  total_rows_ = 0;
}

void KeptLogRows::append(toolkit::Line line) {
  const std::size_t rows = toolkit::line_row_count(line, width_, kLogWrap);
  // Offsets continue from the last entry's end, so after pops the front may not start at row zero.
  const std::uint64_t first_row = entries_.empty() ? 0 : entries_.back().first_row + entries_.back().rows;
  entries_.push_back(Entry{std::move(line), rows, first_row});
  total_rows_ += rows;
}

void KeptLogRows::update(const LogRing& ring, std::uint16_t width) {
  const std::uint64_t ring_end = ring.pushed();
  const std::uint64_t ring_first = ring_end - ring.size();
  // Kept entries that no longer overlap the ring (a whole ring arrived since) are all gone.
  if (first_number_ + entries_.size() > ring_end || first_number_ + entries_.size() < ring_first) clear();
  if (entries_.empty()) first_number_ = ring_first;
  // Popping leaves the offsets of the remaining entries as they were; only total_rows_ shrinks.
  for (; first_number_ < ring_first; ++first_number_) {
    assert(!entries_.empty());
    total_rows_ -= entries_.front().rows;
    entries_.pop_front();
  }

  // Re-measuring restarts the offsets from zero.
  if (width != width_) {
    width_ = width;
    total_rows_ = 0;
    for (Entry& entry : entries_) {
      entry.rows = toolkit::line_row_count(entry.line, width_, kLogWrap);
      entry.first_row = total_rows_;
      total_rows_ += entry.rows;
    }
  }

  for (std::uint64_t number = first_number_ + entries_.size(); number < ring_end; ++number) {
    // A ring number maps to an index by subtracting the number of the ring's oldest entry.
    append(log_entry_line(ring[static_cast<std::size_t>(number - ring_first)]));
  }
}

KeptLogRows::Window KeptLogRows::window(std::size_t first, std::size_t count) const {
  Window window;
  if (entries_.empty() || count == 0 || first >= total_rows_) return window;
  // `first` counts from the front entry, so it is moved onto the offsets' origin.
  const std::uint64_t target = entries_.front().first_row + first;
  // The last entry that starts at or above the target row holds it.
  auto entry = std::upper_bound(entries_.begin(), entries_.end(), target,
                                [](std::uint64_t row, const Entry& e) { return row < e.first_row; });
  // Valid because target is at least the front's first_row, so upper_bound never returns begin.
  // With offsets 0, 2 and 5 and target 3, it lands on 5, steps back to 2, and rows_above is 1.
  --entry;
  window.rows_above = static_cast<std::size_t>(target - entry->first_row);
  std::size_t covered = 0;
  // Stops once the lines cover the rows above plus `count`.
  for (; entry != entries_.end() && covered < window.rows_above + count; ++entry) {
    window.lines.push_back(entry->line);
    covered += entry->rows;
  }
  return window;
}

}  // namespace orbelin::app
