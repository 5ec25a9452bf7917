// The Logs page's entries rendered and measured in rows at the page's width, kept from frame
// to frame, so that a frame renders only the entries that arrived since the one before and
// draws only the rows on screen. Declared apart from the page so that App can hold it.
#pragma once

#include <cstddef>  // std::size_t
#include <cstdint>  // std::uint16_t, std::uint64_t
#include <deque>    // std::deque
#include <vector>   // std::vector

#include "orbelin-tui/app/state/log_ring.hpp"
#include "platform/tui/text.hpp"

namespace orbelin::app {

class KeptLogRows {
 public:
  /// Brings the kept entries in line with `ring` at `width` columns: drops those that left
  /// the ring, renders and measures those that arrived, and measures every entry again
  /// when the width changed. Entries are known by their number in the ring (LogRing::pushed),
  /// so a ring that is not the one kept from must not be passed without clear().
  void update(const LogRing& ring, std::uint16_t width);
  /// Drops every kept entry.
  void clear() noexcept;

  /// Rows of all kept entries, word-wrapped as the page wraps them.
  [[nodiscard]] std::size_t total_rows() const noexcept { return total_rows_; }

  /// What shows rows [first, first + count) of the kept text: the lines of the entries
  /// those rows belong to, and how many rows of the first of them lie above `first`.
  struct Window {
    std::vector<toolkit::Line> lines;
    std::size_t rows_above = 0;
  };
  [[nodiscard]] Window window(std::size_t first, std::size_t count) const;

 private:
  struct Entry {
    toolkit::Line line;       // the entry's one styled line
    std::size_t rows;         // its rows at width_
    std::uint64_t first_row;  // rows of the entries kept before it, from an arbitrary origin
  };

  void append(toolkit::Line line);

  std::deque<Entry> entries_;
  std::uint64_t first_number_ = 0;  // ring number of entries_.front()
  std::uint16_t width_ = 0;
  std::size_t total_rows_ = 0;
};

}  // namespace orbelin::app
