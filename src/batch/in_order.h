#pragma once
// Work on several threads, reported in order.

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

namespace batch {

// Runs work(i) for every i below `count` on `threads` threads (one at least, and no more
// than there are items) and hands
// each result to report(i, result) on the calling thread in the order of i, as soon as
// it and every one before it are done: whatever the number of threads, the reports come
// as one thread would make them. An exception from work(i) reaches the caller in its
// turn, as one from report does at once; the threads then stop after their current item.
template <class Work, class Report>
void run_in_order(std::size_t count, unsigned threads, Work work, Report report) {
  using Result = std::invoke_result_t<Work&, std::size_t>;
  struct Slot {
    bool done = false;
    std::optional<Result> result;
    std::exception_ptr failure;
  };
  std::vector<Slot> slots(count);
  std::mutex mutex;
  std::condition_variable finished;
  std::atomic<std::size_t> next{0};

  const auto worker = [&](std::stop_token stop) {
    while (!stop.stop_requested()) {
      const std::size_t i = next++;
      if (i >= count) return;
      Slot slot;
      slot.done = true;
      try {
        slot.result.emplace(work(i));
      } catch (...) {
        slot.failure = std::current_exception();
      }
      {
        const std::lock_guard lock(mutex);
        slots[i] = std::move(slot);
      }
      finished.notify_one();
    }
  };
  // Destroyed first, the threads are asked to stop and joined before the slots go.
  std::vector<std::jthread> pool;
  const std::size_t pool_size = std::min<std::size_t>(std::max(threads, 1u), count);
  for (std::size_t t = 0; t < pool_size; ++t) pool.emplace_back(worker);

  for (std::size_t i = 0; i < count; ++i) {
    std::unique_lock lock(mutex);
    finished.wait(lock, [&] { return slots[i].done; });
    Slot slot = std::move(slots[i]);
    lock.unlock();
    if (slot.failure) std::rethrow_exception(slot.failure);
    report(i, *slot.result);
  }
}

}  // namespace batch
