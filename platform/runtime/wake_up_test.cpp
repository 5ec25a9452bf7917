/*
 * Checks WakeUp readiness by polling its descriptor with a zero timeout. Then checks that channels
 * built on it signal on each successful send and when the last sender goes away, and that a poller
 * following drain-then-read never misses an item sent from several threads.
 */
#include "platform/runtime/wake_up.hpp"

#include <gtest/gtest.h>
#include <poll.h>

#include <thread>
#include <vector>

#include "platform/runtime/channel.hpp"

namespace orbelin::runtime {
namespace {

// Readiness right now; poll with a zero timeout never waits.
bool readable(const WakeUp& wake) {
  pollfd fd{wake.fd(), POLLIN, 0};
  return ::poll(&fd, 1, 0) == 1 && (fd.revents & POLLIN) != 0;
}

std::shared_ptr<WakeUp> make_wake_up() {
  auto wake = WakeUp::create();
  EXPECT_TRUE(wake.has_value());
  return *wake;
}

TEST(WakeUp, ReadableFromNotifyUntilDrain) {
  auto wake = make_wake_up();
  EXPECT_FALSE(readable(*wake));
  wake->notify();
  // Two notifies before a drain leave one readable state, which one drain clears.
  wake->notify();
  EXPECT_TRUE(readable(*wake));
  wake->drain();
  EXPECT_FALSE(readable(*wake));
  // The descriptor is non-blocking, so reading it while empty returns at once.
  wake->drain();  // draining an idle wake-up is harmless
  wake->notify();
  EXPECT_TRUE(readable(*wake));
}

TEST(WakeUp, EverySuccessfulSendAndTheCloseNotify) {
  auto wake = make_wake_up();
  // Capacity 1, so the first send fills the channel and the next try_send fails.
  auto [tx, rx] = bounded_channel<int>(1, wake);
  auto [utx, urx] = unbounded_channel<int>(wake);

  ASSERT_TRUE(tx.send(1));
  EXPECT_TRUE(readable(*wake));
  wake->drain();

  EXPECT_FALSE(tx.try_send(2));  // full: nothing sent, nothing signalled
  EXPECT_FALSE(readable(*wake));

  ASSERT_TRUE(utx.send(3));
  EXPECT_TRUE(readable(*wake));
  wake->drain();

  { [[maybe_unused]] auto gone = std::move(utx); }
  // Dropping the last unbounded sender notifies too, and the queued 3 is still received before
  // Closed.
  EXPECT_TRUE(readable(*wake));
  wake->drain();
  EXPECT_EQ(urx.try_recv().value(), 3);
  EXPECT_EQ(urx.try_recv().error(), TryRecvError::Closed);
}

// The poller's protocol (poll, drain, then look at the sources) never misses
// an item, however sends and drains interleave.
TEST(WakeUp, PollerSeesEveryItemAcrossManySenders) {
  auto wake = make_wake_up();
  auto [tx, rx] = unbounded_channel<int>(wake);
  constexpr int kSenders = 4;
  constexpr int kEach = 5000;
  std::vector<std::thread> senders;
  for (int s = 0; s < kSenders; ++s) {
    senders.emplace_back([tx = tx] {
      for (int i = 0; i < kEach; ++i) ASSERT_TRUE(tx.send(i));
    });
  }
  { [[maybe_unused]] auto gone = std::move(tx); }

  int received = 0;
  bool closed = false;
  while (!closed) {
    pollfd fd{wake->fd(), POLLIN, 0};
    ASSERT_EQ(::poll(&fd, 1, 60'000), 1) << "a notification was lost";
    // Drain before reading, as the protocol requires; a send that lands after try_recv comes up
    // empty leaves the descriptor readable for the next poll.
    wake->drain();
    for (;;) {
      auto item = rx.try_recv();
      if (item) {
        ++received;
        continue;
      }
      // Any other error means empty for now, so the loop goes back to polling.
      closed = item.error() == TryRecvError::Closed;
      break;
    }
  }
  for (auto& sender : senders) sender.join();
  EXPECT_EQ(received, kSenders * kEach);
}

}  // namespace
}  // namespace orbelin::runtime
