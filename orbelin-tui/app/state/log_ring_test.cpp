/*
 * Checks that the ring keeps the newest kCapacity lines, oldest first, by pushing numbered lines
 * and reading each kept entry's text back.
 */
#include "orbelin-tui/app/state/log_ring.hpp"

#include <gtest/gtest.h>

#include <string>  // std::string, std::to_string

namespace orbelin::app {
namespace {

// Each line's text is its push number, so reading it back tells which push an entry came from.
integration::LogEntry line(std::size_t n) {
  return integration::LogEntry{integration::LogEntry::Daemon{std::to_string(n), {}}};
}

std::string text_at(const LogRing& ring, std::size_t index) {
  return std::get<integration::LogEntry::Daemon>(ring[index].value).text;
}

TEST(LogRingTest, KeepsTheNewestEntriesOldestFirst) {
  struct Case {
    std::size_t pushed;
    std::size_t size;
    std::size_t oldest;  // number of the first line kept
  };
  const Case cases[] = {
      {0, 0, 0},
      {1, 1, 0},
      {LogRing::kCapacity, LogRing::kCapacity, 0},
      {LogRing::kCapacity + 1, LogRing::kCapacity, 1},
      {3 * LogRing::kCapacity + 7, LogRing::kCapacity, 2 * LogRing::kCapacity + 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pushed);
    LogRing ring;
    for (std::size_t n = 0; n < c.pushed; ++n) ring.push(line(n));
    ASSERT_EQ(ring.size(), c.size);
    EXPECT_EQ(ring.empty(), c.size == 0);
    EXPECT_EQ(ring.pushed(), c.pushed);
    // pushed() minus size() is the push number of the entry at index 0.
    EXPECT_EQ(ring.pushed() - ring.size(), c.oldest);  // the number of the oldest kept
    for (std::size_t i = 0; i < ring.size(); ++i) {
      ASSERT_EQ(text_at(ring, i), std::to_string(c.oldest + i)) << "index " << i;
    }
  }
}

}  // namespace
}  // namespace orbelin::app
