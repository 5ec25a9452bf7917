// The newest lines of the log page, oldest first, in a ring of fixed room.
#pragma once

#include <cstddef>  // std::size_t
#include <cstdint>  // std::uint64_t
#include <vector>   // std::vector

#include "orbelin-tui/integration/log_entry.hpp"

namespace orbelin::app {

class LogRing {
 public:
  /// The most lines the log page keeps.
  static constexpr std::size_t kCapacity = 2000;

  /// Empty, with room for kCapacity entries reserved up front.
  LogRing();

  /// Appends `entry`; when the ring is full the oldest entry goes.
  void push(integration::LogEntry entry);

  [[nodiscard]] std::size_t size() const noexcept { return entries_.size(); }
  /// How many entries were ever pushed: entry `index` is the (pushed() - size() + index)th
  /// pushed, counting from 0, so an entry keeps its number while it stays in the ring.
  [[nodiscard]] std::uint64_t pushed() const noexcept { return pushed_; }
  [[nodiscard]] bool empty() const noexcept { return entries_.empty(); }
  /// The entry `index` places after the oldest; `index` below size().
  [[nodiscard]] const integration::LogEntry& operator[](std::size_t index) const;

 private:
  std::vector<integration::LogEntry> entries_;
  std::size_t oldest_ = 0;  // where the oldest entry sits once the ring is full
  std::uint64_t pushed_ = 0;
};

}  // namespace orbelin::app
