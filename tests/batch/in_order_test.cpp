// Work on several threads, reported in order.

#include "batch/in_order.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using batch::run_in_order;

// Later items finish first, so a pool that reports as items finish is caught out.
void finish_in_reverse(std::size_t i, std::size_t count) {
  // Item i of count sleeps 2 * (count - i) ms, so with count 12 item 0 sleeps 24 ms and item 11
  // only 2 ms; on several threads the last items finish first.
  std::this_thread::sleep_for(std::chrono::milliseconds(2 * (count - i)));
}

// Thread counts cover 0, 1 and more threads than the 12 items. For each one, every report must
// come on the calling thread, in index order, and at no moment may more than max(threads, 1) items
// be running.
TEST(RunInOrder, ReportsEveryResultInOrderOnTheCallingThread) {
  constexpr std::size_t count = 12;
  for (const unsigned threads : {0u, 1u, 2u, 5u, 64u}) {
    SCOPED_TRACE(threads);
    std::vector<std::size_t> reported;
    std::atomic<int> running{0}, most_running{0};
    const auto caller = std::this_thread::get_id();
    run_in_order(
        count, threads,
        [&](std::size_t i) {
          const int now = ++running;
          // This raises most_running to now unless it already holds as much. A failed
          // compare_exchange_weak reloads seen, so a race with another thread just loops again.
          for (int seen = most_running;
               now > seen && !most_running.compare_exchange_weak(seen, now);) {
          }
          finish_in_reverse(i, count);
          --running;
          return i * i;
        },
        [&](std::size_t i, std::size_t square) {
          EXPECT_EQ(std::this_thread::get_id(), caller);
          EXPECT_EQ(square, i * i);
          reported.push_back(i);
        });
    std::vector<std::size_t> expected(count);
    for (std::size_t i = 0; i < count; ++i) expected[i] = i;
    EXPECT_EQ(reported, expected);
    // A thread count of 0 is bounded like 1: at most one item may be running at a time.
    EXPECT_LE(most_running, static_cast<int>(std::max(threads, 1u)));
  }
}

// Item 3 throws while items 4 and 5 finish before it. Only items 0, 1 and 2 may be reported, and
// the exception must come out of run_in_order.
TEST(RunInOrder, AFailedItemReachesTheCallerInItsTurn) {
  std::vector<std::size_t> reported;
  EXPECT_THROW(run_in_order(
                   6, 3,
                   [](std::size_t i) {
                     finish_in_reverse(i, 6);
                     if (i == 3) throw std::runtime_error("item 3");
                     return i;
                   },
                   [&](std::size_t i, std::size_t) { reported.push_back(i); }),
               std::runtime_error);
  EXPECT_EQ(reported, (std::vector<std::size_t>{0, 1, 2}));
}

// The report of item 1 throws while 10000 items of 1 ms each run on 2 threads, and every other
// report takes 20 ms. started must stay below 10000, so the throw has to stop new items from
// starting instead of waiting for all of them.
TEST(RunInOrder, AFailedReportStopsTheRemainingWork) {
  std::atomic<std::size_t> started{0};
  EXPECT_THROW(run_in_order(
                   10000, 2,
                   [&](std::size_t i) {
                     ++started;
                     std::this_thread::sleep_for(std::chrono::milliseconds(1));
                     return i;
                   },
                   [](std::size_t i, std::size_t) {
                     if (i == 1) throw std::runtime_error("report 1");
                     std::this_thread::sleep_for(std::chrono::milliseconds(20));
                   }),
               std::runtime_error);
  EXPECT_LT(started, 10000u);
}

// With zero items the report callback must never be called.
TEST(RunInOrder, NothingToDo) {
  bool reported = false;
  run_in_order(
      0, 4, [](std::size_t i) { return i; }, [&](std::size_t, std::size_t) { reported = true; });
  EXPECT_FALSE(reported);
}

}  // namespace
