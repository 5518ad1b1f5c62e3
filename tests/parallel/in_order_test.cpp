// Work on several threads, handed over in order, with a bounded window.

#include "parallel/in_order.h"

#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <new>
#include <numeric>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using parallel::run_in_order;

// Later items finish first, so a pool that reports as items finish is caught out.
void finish_in_reverse(std::int64_t i, std::int64_t count) {
  std::this_thread::sleep_for(std::chrono::milliseconds(2 * (count - i)));
}

TEST(RunInOrder, ReportsEveryResultInOrderOnTheCallingThread) {
  constexpr std::int64_t count = 12;
  for (const unsigned threads : {0u, 1u, 2u, 5u, 64u}) {
    SCOPED_TRACE(threads);
    std::vector<std::int64_t> reported;
    std::atomic<int> running{0}, most_running{0};
    const auto caller = std::this_thread::get_id();
    // A window of every item, so that only the thread count bounds the work at once.
    run_in_order(
        count, threads, count,
        [&](std::int64_t i) {
          const int now = ++running;
          for (int seen = most_running;
               now > seen && !most_running.compare_exchange_weak(seen, now);) {
          }
          finish_in_reverse(i, count);
          --running;
          return i * i;
        },
        [&](std::int64_t i, std::int64_t square) {
          EXPECT_EQ(std::this_thread::get_id(), caller);
          EXPECT_EQ(square, i * i);
          reported.push_back(i);
        });
    std::vector<std::int64_t> expected(count);
    std::iota(expected.begin(), expected.end(), std::int64_t{0});
    EXPECT_EQ(reported, expected);
    // More threads than items: the items themselves are the bound.
    if (threads < count) {
      EXPECT_LE(most_running, static_cast<int>(std::max(threads, 1u)));
    }
  }
}

TEST(RunInOrder, AFailedItemReachesTheCallerInItsTurn) {
  std::vector<std::int64_t> reported;
  EXPECT_THROW(run_in_order(
                   6, 3, 6,
                   [](std::int64_t i) {
                     finish_in_reverse(i, 6);
                     if (i == 3) throw std::runtime_error("item 3");
                     return i;
                   },
                   [&](std::int64_t i, std::int64_t) { reported.push_back(i); }),
               std::runtime_error);
  EXPECT_EQ(reported, (std::vector<std::int64_t>{0, 1, 2}));
}

TEST(RunInOrder, AFailedReportStopsTheRemainingWork) {
  std::atomic<std::int64_t> started{0};
  EXPECT_THROW(run_in_order(
                   10000, 2, 64,
                   [&](std::int64_t i) {
                     ++started;
                     std::this_thread::sleep_for(std::chrono::milliseconds(1));
                     return i;
                   },
                   [](std::int64_t i, std::int64_t) {
                     if (i == 1) throw std::runtime_error("report 1");
                     std::this_thread::sleep_for(std::chrono::milliseconds(20));
                   }),
               std::runtime_error);
  // Nothing starts beyond the window of 64 ahead of the items handed over, 0 and 1.
  EXPECT_LE(started, 2 + 64);
}

TEST(RunInOrder, NothingToDo) {
  bool reported = false;
  run_in_order(
      0, 4, 8, [](std::int64_t i) { return i; },
      [&](std::int64_t, std::int64_t) { reported = true; });
  EXPECT_FALSE(reported);
}

TEST(RunInOrder, StartsNoItemBeyondTheWindowAheadOfTheHandedOver) {
  for (const std::int64_t window : {1, 2, 5, 16}) {
    SCOPED_TRACE(window);
    std::atomic<std::int64_t> handed{0};
    std::atomic<bool> beyond{false};
    run_in_order(
        200, 4, window,
        [&](std::int64_t i) {
          if (i >= handed + window) beyond = true;
          if (i % 7 == 0) std::this_thread::sleep_for(std::chrono::microseconds(300));
          return i;
        },
        [&](std::int64_t i, std::int64_t) { handed = i + 1; });
    EXPECT_FALSE(beyond);
    EXPECT_EQ(handed, 200);
  }
}

TEST(RunInOrder, ExhaustedMemoryOnAHelperThreadReachesTheCaller) {
  std::vector<std::int64_t> reported;
  EXPECT_THROW(run_in_order(
                   50, 4, 8,
                   [](std::int64_t i) {
                     if (i == 20) throw std::bad_alloc();
                     return i;
                   },
                   [&](std::int64_t i, std::int64_t) { reported.push_back(i); }),
               std::bad_alloc);
  EXPECT_EQ(reported.size(), 20u);
}

// Busy for `time` of this thread's CPU time.
void spend_cpu_time(std::chrono::microseconds time) {
  const auto cpu_time = [] {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
  };
  const auto end = cpu_time() + time;
  while (cpu_time() < end) {
  }
}

// Which items ran on a thread other than the caller's (1), with helpers started as `wanted`
// says. One char per item: neighbouring items are written from different threads.
template <class Wanted>
std::vector<char> items_on_helpers(std::int64_t count, std::chrono::microseconds item_time,
                                   Wanted wanted) {
  std::vector<char> on_helper(static_cast<std::size_t>(count));
  const auto caller = std::this_thread::get_id();
  std::vector<std::int64_t> reported;
  run_in_order(
      count, 3, 8,
      [&](std::int64_t i) {
        on_helper[static_cast<std::size_t>(i)] = std::this_thread::get_id() != caller;
        spend_cpu_time(item_time);
        return i;
      },
      [&](std::int64_t i, std::int64_t) { reported.push_back(i); }, wanted);
  EXPECT_EQ(reported.size(), static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < reported.size(); ++i) EXPECT_EQ(reported[i], std::int64_t(i));
  return on_helper;
}

TEST(RunInOrder, HelpersStartOnlyOnceTheRestIsWorthThem) {
  using namespace std::chrono_literals;
  // A short run stays on the calling thread.
  const auto short_run = items_on_helpers(20, 200us, parallel::HelpersOnceRestTakes(20, 1h));
  EXPECT_EQ(std::count(short_run.begin(), short_run.end(), 1), 0);
  // A long one: the first item on the calling thread tells that the rest is worth helpers.
  const auto long_run = items_on_helpers(40, 2ms, parallel::HelpersOnceRestTakes(40, 10ms));
  EXPECT_FALSE(long_run[0]);
  EXPECT_GT(std::count(long_run.begin(), long_run.end(), 1), 0);
  // No wait asked for, and by default: at once.
  const auto at_once = items_on_helpers(40, 2ms, parallel::HelpersOnceRestTakes(40, 0ns));
  EXPECT_GT(std::count(at_once.begin(), at_once.end(), 1), 0);
  const auto by_default = items_on_helpers(40, 2ms, parallel::HelpersAtOnce{});
  EXPECT_GT(std::count(by_default.begin(), by_default.end(), 1), 0);
}

}  // namespace
