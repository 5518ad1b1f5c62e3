#pragma once
// Work on several threads, handed over in order: the energies of one reaction, the
// reactions of a batch.

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace parallel {

// One thread per core.
inline unsigned default_thread_count() {
  return std::max(1u, std::thread::hardware_concurrency());
}

// Runs work(i) for every i below `count` on up to `threads` threads, the calling thread
// among them, and hands each result to hand_over(i, result) on the calling thread in the
// order of i: whatever the number of threads, the hand-overs come as one thread would
// make them. At most `window` results are held at a time, computed and not yet handed
// over, which bounds the memory of a long run; a helper thread that finds the window full
// sleeps until half of it is free, one wake-up for many items where handing over is
// slower than computing.
//
// An exception from work(i), std::bad_alloc included, reaches the caller in i's turn;
// one from hand_over at once. Either way the helper threads stop after their current
// item and are joined before the exception leaves. A helper thread that cannot be
// started leaves its share to the others.
template <class Work, class HandOver>
void run_in_order(std::int64_t count, unsigned threads, std::int64_t window, Work&& work,
                  HandOver&& hand_over) {
  using Result = std::decay_t<std::invoke_result_t<Work&, std::int64_t>>;
  if (count <= 0) return;
  window = std::clamp<std::int64_t>(window, 1, count);
  struct Slot {
    std::int64_t item = -1;  // the item whose outcome the slot holds
    std::optional<Result> result;
    std::exception_ptr failure;
  };
  std::vector<Slot> slots(static_cast<std::size_t>(window));
  std::mutex mutex;
  std::condition_variable changed;
  std::int64_t next = 0;    // the next item to claim
  std::int64_t handed = 0;  // items handed over
  bool stopped = false;

  const auto slot_of = [&](std::int64_t i) -> Slot& {
    return slots[static_cast<std::size_t>(i % window)];
  };
  // A slot is free once its item is handed over.
  const auto free_slots = [&] { return handed + window - next; };
  const std::int64_t refill = std::max<std::int64_t>(1, window / 2);
  const auto claimable = [&] { return next < count && free_slots() > 0; };
  const auto compute = [&](std::int64_t i) {
    std::optional<Result> result;
    std::exception_ptr failure;
    try {
      result.emplace(work(i));
    } catch (...) {
      failure = std::current_exception();
    }
    {
      const std::lock_guard lock(mutex);
      Slot& slot = slot_of(i);
      slot.result = std::move(result);
      slot.failure = std::move(failure);
      slot.item = i;
    }
    changed.notify_all();
  };
  const auto help = [&] {
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock, [&] { return stopped || next >= count || free_slots() >= refill; });
      if (stopped || next >= count) return;
      while (!stopped && claimable()) {
        const std::int64_t i = next++;
        lock.unlock();
        compute(i);
        lock.lock();
      }
    }
  };

  // Destroyed before the slots, however this ends: the helpers are stopped and joined.
  struct Helpers {
    std::mutex& mutex;
    std::condition_variable& changed;
    bool& stopped;
    std::vector<std::thread> threads;
    ~Helpers() {
      {
        const std::lock_guard lock(mutex);
        stopped = true;
      }
      changed.notify_all();
      for (std::thread& thread : threads) thread.join();
    }
  } helpers{mutex, changed, stopped, {}};
  const auto helper_count = std::min<std::int64_t>(std::max(threads, 1u), count) - 1;
  for (std::int64_t t = 0; t < helper_count; ++t) {
    try {
      helpers.threads.emplace_back(help);
    } catch (const std::system_error&) {
      break;
    } catch (const std::bad_alloc&) {
      break;
    }
  }

  for (std::int64_t k = 0; k < count;) {
    std::unique_lock lock(mutex);
    Slot& slot = slot_of(k);
    changed.wait(lock, [&] { return slot.item == k || claimable(); });
    if (slot.item != k) {
      const std::int64_t i = next++;
      lock.unlock();
      compute(i);
      continue;
    }
    lock.unlock();
    // The slot stays untouched while it is handed over: it is claimed again only after
    // `handed` has moved past it.
    if (slot.failure) std::rethrow_exception(slot.failure);
    hand_over(k, std::as_const(*slot.result));
    lock.lock();
    handed = ++k;
    const bool helpers_may_go_on = free_slots() == refill;
    lock.unlock();
    if (helpers_may_go_on) changed.notify_all();
  }
}

}  // namespace parallel
