/*
 * Keeps the newest log entries in a fixed vector. Once it is full, push overwrites the slot at
 * oldest_ and moves oldest_ forward, wrapping round.
 */
#include "orbelin-tui/app/state/log_ring.hpp"

#include <cassert>  // assert
#include <utility>  // std::move

namespace orbelin::app {

LogRing::LogRing() { entries_.reserve(kCapacity); }

void LogRing::push(integration::LogEntry entry) {
  ++pushed_;
  if (entries_.size() < kCapacity) {
    entries_.push_back(std::move(entry));
    return;
  }
  entries_[oldest_] = std::move(entry);
  oldest_ = (oldest_ + 1) % kCapacity;
}

const integration::LogEntry& LogRing::operator[](std::size_t index) const {
  assert(index < entries_.size());
  // Until the ring fills, oldest_ stays 0, so index maps straight through.
  return entries_[(oldest_ + index) % entries_.size()];
}

}  // namespace orbelin::app
