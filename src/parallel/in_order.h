#pragma once
// Work on several threads, handed over in order: the energies of one reaction, the
// reactions of a batch.

#include <time.h>

#include <algorithm>
#include <bit>
#include <chrono>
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

// Helper threads from the start.
struct HelpersAtOnce {
  bool operator()(std::int64_t) const { return true; }
};

// Helper threads once the items handed over say that the rest, on the calling thread
// alone, would take at least `rest` of its CPU time (at once when `rest` is zero). The
// rest is the items left at the pace of those since the last look, first taken after
// two items: the first items pay for the first touch of code and memory (ten times the
// pace after them), and later items may cost more than earlier ones. CPU time, since
// other jobs on the machine stretch the wall time of the same work; looked at after 2,
// 4, 8, ... items, since reading the clock is a system call.
class HelpersOnceRestTakes {
 public:
  HelpersOnceRestTakes(std::int64_t count, std::chrono::nanoseconds rest)
      : count_(count), rest_(std::chrono::duration<double>(rest).count()) {}
  bool operator()(std::int64_t handed) {
    if (rest_ <= 0) return true;
    if (handed < warm_up || !std::has_single_bit(static_cast<std::uint64_t>(handed))) {
      return false;
    }
    const double now = cpu_time();
    const bool first_look = last_handed_ == 0;
    const double per_item = (now - last_time_) / static_cast<double>(handed - last_handed_);
    last_time_ = now;
    last_handed_ = handed;
    return !first_look && per_item * static_cast<double>(count_ - handed) >= rest_;
  }

 private:
  // Seconds of CPU time of the calling thread.
  static double cpu_time() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
  }

  static constexpr std::int64_t warm_up = 2;
  std::int64_t count_;
  double rest_;  // seconds
  double last_time_ = 0.0;
  std::int64_t last_handed_ = 0;
};

// Runs work(i) for every i below `count` on up to `threads` threads, the calling thread
// among them, and hands each result to hand_over(i, result) on the calling thread in the
// order of i: whatever the number of threads, the hand-overs come as one thread would
// make them. At most `window` results are held at a time, computed and not yet handed
// over, which bounds the memory of a long run; a helper thread that finds the window full
// sleeps until half of it is free, one wake-up for many items where handing over is
// slower than computing.
//
// The helper threads start at once, or, with `helpers_wanted`, once it returns true for
// the number of items handed over so far (asked before the first item and after each):
// a thread is worth starting only for work that outlasts its start.
//
// An exception from work(i), std::bad_alloc included, reaches the caller in i's turn;
// one from hand_over at once. Either way the helper threads stop after their current
// item and are joined before the exception leaves. A helper thread that cannot be
// started leaves its share to the others.
template <class Work, class HandOver, class HelpersWanted = HelpersAtOnce>
void run_in_order(std::int64_t count, unsigned threads, std::int64_t window, Work&& work,
                  HandOver&& hand_over, HelpersWanted&& helpers_wanted = {}) {
  using Result = std::decay_t<std::invoke_result_t<Work&, std::int64_t>>;
  if (count <= 0) return;
  window = std::clamp<std::int64_t>(window, 1, count);
  struct Slot {
    std::int64_t item = -1;  // the item whose outcome the slot holds
    std::optional<Result> result;
    std::exception_ptr failure;
  };
  // Made when the helpers start: a calling thread alone hands each result over as it
  // is computed, and touches none of the window's memory.
  std::vector<Slot> slots;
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
  bool helpers_asked_for = helper_count <= 0;
  const auto start_helpers_if_wanted = [&](std::int64_t handed_now) {
    if (helpers_asked_for || !helpers_wanted(handed_now)) return;
    helpers_asked_for = true;
    try {
      slots.resize(static_cast<std::size_t>(window));
    } catch (const std::bad_alloc&) {
      return;
    }
    for (std::int64_t t = 0; t < helper_count; ++t) {
      try {
        helpers.threads.emplace_back(help);
      } catch (const std::system_error&) {
        break;
      } catch (const std::bad_alloc&) {
        break;
      }
    }
  };
  start_helpers_if_wanted(0);

  for (std::int64_t k = 0; k < count;) {
    if (helpers.threads.empty()) {
      // No other thread: item k is computed and handed over in its turn, as it comes.
      next = k + 1;
      const Result result = work(k);
      hand_over(k, result);
      handed = ++k;
      start_helpers_if_wanted(k);
      continue;
    }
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
    start_helpers_if_wanted(k);
  }
}

}  // namespace parallel
