/*
 * Exercises the channels from outside. It covers delivery order and when Closed appears, and items
 * handed back by failed sends. It also covers the capacity floor of one, and bounded sends woken
 * by a receive, a dropped receiver or a stop. The rest checks per-producer order under contention,
 * timed receive, and destroying queued items that own a sender. Each `tx = tx` capture adds a
 * sender.
 */
#include "platform/runtime/channel.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

namespace orbelin::runtime {
namespace {

using std::chrono::milliseconds;

TEST(BoundedChannel, DeliversInOrderThenReportsCloseAfterTheLastItem) {
  auto [tx, rx] = bounded_channel<int>(4);
  EXPECT_EQ(rx.try_recv().error(), TryRecvError::Empty);
  ASSERT_TRUE(tx.send(1));
  ASSERT_TRUE(tx.try_send(2));
  {
    // The copy counts as a second sender, so its end here does not close the channel. Only the
    // later move-away of `tx` drops the count to zero.
    auto copy = tx;
    ASSERT_TRUE(copy.send(3));
  }
  { [[maybe_unused]] auto gone = std::move(tx); }  // the last sender leaves

  // Items queued before the last sender left are still delivered in order. Closed comes only once
  // the queue is empty.
  EXPECT_EQ(rx.try_recv().value(), 1);
  EXPECT_EQ(rx.recv(), 2);
  EXPECT_EQ(rx.try_recv().value(), 3);
  EXPECT_EQ(rx.try_recv().error(), TryRecvError::Closed);
  EXPECT_EQ(rx.recv(), std::nullopt);
}

TEST(BoundedChannel, TrySendReportsFullAndClosedWithTheItemBack) {
  // `unique_ptr` items make the handing back visible. The state moves from an item only when it is
  // sent, so each failed result still owns its value.
  auto [tx, rx] = bounded_channel<std::unique_ptr<int>>(1);
  ASSERT_TRUE(tx.try_send(std::make_unique<int>(1)));

  auto full = tx.try_send(std::make_unique<int>(2));
  ASSERT_FALSE(full);
  EXPECT_EQ(full.error().reason, TrySendFailure::Full);
  EXPECT_EQ(*full.error().item, 2);

  { [[maybe_unused]] auto gone = std::move(rx); }
  auto closed = tx.try_send(std::make_unique<int>(3));
  ASSERT_FALSE(closed);
  EXPECT_EQ(closed.error().reason, TrySendFailure::Closed);
  EXPECT_EQ(*closed.error().item, 3);

  // A blocking `send` to a gone receiver returns at once, since a closed channel ends the wait for
  // room.
  auto sent = tx.send(std::make_unique<int>(4));
  ASSERT_FALSE(sent);
  EXPECT_EQ(*sent.error(), 4);
}

TEST(BoundedChannel, ZeroCapacityHoldsOneItem) {
  // `bounded_channel` raises capacity 0 to 1. So this is not the unbounded channel that a capacity
  // of 0 means inside the state.
  auto [tx, rx] = bounded_channel<int>(0);
  EXPECT_TRUE(tx.try_send(1));
  EXPECT_EQ(tx.try_send(2).error().reason, TrySendFailure::Full);
}

// A sender waiting on a full channel goes on only when the receiver makes
// room, and its item lands behind the ones already queued.
TEST(BoundedChannel, FullChannelBlocksTheSenderAndLosesNothing) {
  auto [tx, rx] = bounded_channel<int>(2);
  ASSERT_TRUE(tx.send(0));
  ASSERT_TRUE(tx.send(1));

  std::latch started(1);
  std::atomic<bool> returned{false};
  std::thread sender([&, tx = tx] {
    started.count_down();
    EXPECT_TRUE(tx.send(2));
    returned.store(true);
  });
  started.wait();
  EXPECT_EQ(tx.try_send(99).error().reason, TrySendFailure::Full);
  EXPECT_FALSE(returned.load());

  // Taking 0 frees one slot and wakes the blocked sender. Its 2 lands behind the still queued 1.
  EXPECT_EQ(rx.recv(), 0);
  sender.join();
  EXPECT_TRUE(returned.load());
  EXPECT_EQ(rx.try_recv().value(), 1);
  EXPECT_EQ(rx.try_recv().value(), 2);
  EXPECT_EQ(rx.try_recv().error(), TryRecvError::Empty);
}

// The receiver goes away while a sender waits for room: the wait ends and the
// item comes back to the sender.
TEST(BoundedChannel, GoneReceiverEndsABlockedSendWithTheItemBack) {
  auto [tx, rx] = bounded_channel<std::unique_ptr<int>>(1);
  ASSERT_TRUE(tx.send(std::make_unique<int>(1)));

  std::latch started(1);
  std::unique_ptr<int> handed_back;
  std::thread sender([&, tx = tx] {
    started.count_down();
    auto result = tx.send(std::make_unique<int>(42));
    ASSERT_FALSE(result);
    handed_back = std::move(result.error());
  });
  started.wait();
  { [[maybe_unused]] auto gone = std::move(rx); }
  sender.join();
  ASSERT_NE(handed_back, nullptr);
  EXPECT_EQ(*handed_back, 42);
}

// A worker told to stop while it waits for room gets its item back at once;
// the queued items stay as they were. With room, a stopped token still sends.
TEST(BoundedChannel, StopEndsAWaitingSendWithTheItemBack) {
  auto [tx, rx] = bounded_channel<std::unique_ptr<int>>(1);
  StopSource stop;
  ASSERT_TRUE(tx.send(std::make_unique<int>(1), stop.token()));

  std::latch started(1);
  std::unique_ptr<int> handed_back;
  std::thread sender([&, tx = tx] {
    started.count_down();
    auto result = tx.send(std::make_unique<int>(42), stop.token());
    ASSERT_FALSE(result);
    handed_back = std::move(result.error());
  });
  started.wait();
  // The stop callback registered by the waiting send takes the channel lock and wakes it. The send
  // then returns with its item, and the queue keeps only 1.
  stop.request_stop();
  sender.join();
  ASSERT_NE(handed_back, nullptr);
  EXPECT_EQ(*handed_back, 42);

  EXPECT_EQ(*rx.try_recv().value(), 1);
  EXPECT_EQ(rx.try_recv().error(), TryRecvError::Empty);
  EXPECT_TRUE(tx.send(std::make_unique<int>(7), stop.token()));
  EXPECT_EQ(*rx.try_recv().value(), 7);
}

TEST(BoundedChannel, ManyProducersThroughASmallChannelLoseAndReorderNothing) {
  constexpr int kProducers = 8;
  constexpr int kEach = 2000;
  auto [tx, rx] = bounded_channel<std::pair<int, int>>(4);
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p) {
    // Eight producers share four slots, so they block often. Each owns a copy of the sender and
    // the original is moved away, so `recv` returns nullopt only after every copy is gone.
    producers.emplace_back([p, tx = tx] {
      for (int i = 0; i < kEach; ++i) ASSERT_TRUE(tx.send({p, i}));
    });
  }
  { [[maybe_unused]] auto gone = std::move(tx); }

  std::vector<int> next(kProducers, 0);
  int total = 0;
  while (auto item = rx.recv()) {
    // Order is checked per producer only: `next` holds the next expected index for each, and items
    // of different producers may interleave.
    EXPECT_EQ(item->second, next[item->first]++);
    ++total;
  }
  for (auto& producer : producers) producer.join();
  EXPECT_EQ(total, kProducers * kEach);
}

TEST(Receiver, BlockingRecvEndsWhenTheLastSenderLeaves) {
  auto [tx, rx] = bounded_channel<int>(1);
  std::optional<int> got = 7;
  std::latch started(1);
  std::thread receiver([&, rx = std::move(rx)]() mutable {
    started.count_down();
    got = rx.recv();
  });
  started.wait();
  { [[maybe_unused]] auto gone = std::move(tx); }
  receiver.join();
  EXPECT_EQ(got, std::nullopt);
}

TEST(Receiver, RecvForGivesUpWithEmpty) {
  auto [tx, rx] = bounded_channel<int>(1);
  EXPECT_EQ(rx.recv_for(milliseconds(1)).error(), TryRecvError::Empty);
  ASSERT_TRUE(tx.send(5));
  // duration::max() would overflow when added to now. `deadline_after` saturates it, and the
  // queued 5 is returned without waiting.
  EXPECT_EQ(rx.recv_for(std::chrono::steady_clock::duration::max()).value(), 5);
}

TEST(Receiver, MovedFromSidesAreClosed) {
  auto [tx, rx] = bounded_channel<int>(1);
  auto rx2 = std::move(rx);
  auto tx2 = std::move(tx);
  EXPECT_EQ(rx.try_recv().error(), TryRecvError::Closed);  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(tx.try_send(1).error().reason, TrySendFailure::Closed);  // NOLINT(bugprone-use-after-move)
  EXPECT_TRUE(tx2.try_send(1));
  EXPECT_EQ(rx2.try_recv().value(), 1);
}

// Queued items are destroyed when the receiver goes, even an item that owns a
// sender of the same channel (its destructor takes the channel's lock).
TEST(Receiver, DroppingItDestroysQueuedItemsWithoutDeadlock) {
  using Item = std::shared_ptr<void>;
  auto [tx, rx] = unbounded_channel<Item>();
  auto own_sender = std::make_shared<UnboundedSender<Item>>(tx);
  std::weak_ptr<void> watch = own_sender;
  ASSERT_TRUE(tx.send(std::move(own_sender)));
  { [[maybe_unused]] auto gone = std::move(rx); }
  // Dropping the receiver destroys that item, whose sender's destructor takes the channel lock.
  // The state releases the lock before destroying dropped items, so this finishes and the sender
  // is gone.
  EXPECT_TRUE(watch.expired());
}

TEST(UnboundedChannel, SendsNeverWaitAndFailOnlyWithoutReceiver) {
  auto [tx, rx] = unbounded_channel<std::unique_ptr<int>>();
  for (int i = 0; i < 10000; ++i) ASSERT_TRUE(tx.send(std::make_unique<int>(i)));
  for (int i = 0; i < 10000; ++i) ASSERT_EQ(*rx.try_recv().value(), i);

  { [[maybe_unused]] auto gone = std::move(rx); }
  auto result = tx.send(std::make_unique<int>(5));
  ASSERT_FALSE(result);
  EXPECT_EQ(*result.error(), 5);
}

}  // namespace
}  // namespace orbelin::runtime
