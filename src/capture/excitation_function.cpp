#include "capture/excitation_function.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "capture/barrier_distribution.h"
#include "capture/energy_grid.h"
#include "nuclide/element_symbols.h"
#include "textio/io_failure.h"

namespace capture {
namespace {

using namespace textio::layout;

const textio::RecordLayout transmission_header{X(1), Text("   Ecm(MeV),   L,    T(E,L)")};
const textio::RecordLayout transmission_row{X(1), F(10, 2), I(6), E(15, 4)};
const textio::RecordLayout sigma_header{X(1), Text("   Ecm(MeV),   sigma_cap(mb) ")};
const textio::RecordLayout sigma_row{X(1), F(10, 2), E(15, 4)};
const textio::RecordLayout distribution_row{X(1), F(10, 4), E(15, 4)};

// Energies computed ahead of the one being written, at most: bounds the memory of a
// long grid while keeping every thread busy.
constexpr std::int64_t energies_in_flight = 64;

void write_distribution(textio::OutputChannel& file, const CaptureCalculation& calculation) {
  for (int j = 0; j < calculation.used_point_count(); ++j) {
    textio::write_fixed_fields(file, distribution_row,
                               {calculation.used_point(j), calculation.used_density(j)});
  }
}

// The energy loop shared by the threads. Each thread claims the next energy and
// computes it into the slot of that energy; the calling thread also writes the
// computed energies, strictly in increasing order, and frees their slots. An energy is
// claimed only when its slot is free. Every energy is computed exactly as in a loop of
// one thread, so the records do not depend on which thread computed them.
class EnergyLoop {
 public:
  EnergyLoop(const CaptureCalculation& calculation, const EnergyGrid& grid)
      : calculation_(calculation),
        grid_(grid),
        slots_(static_cast<std::size_t>(std::min(grid.count, energies_in_flight))),
        computed_(slots_.size(), -1) {}

  // The work of a helper thread: computes energies until none is left or the loop stops.
  // On a full window it sleeps until half of it is free again: one wake-up for many
  // energies where the writing is slower than the computing.
  void compute_energies() {
    for (;;) {
      std::int64_t k;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] {
          return stopped_ || next_claim_ >= grid_.count || free_slots() >= refill();
        });
        if (stopped_ || next_claim_ >= grid_.count) return;
        k = next_claim_++;
      }
      compute(k);
      std::unique_lock lock(mutex_);
      while (!stopped_ && unclaimed_in_window()) {
        k = next_claim_++;
        lock.unlock();
        compute(k);
        lock.lock();
      }
    }
  }

  // The work of the calling thread: writes every energy in order with `write(k, result)`,
  // computing the unclaimed ones itself while the next to be written is not ready.
  template <class Write>
  void write_energies(Write write) {
    for (std::int64_t k = 0; k < grid_.count;) {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return computed_[slot_index(k)] == k || unclaimed_in_window(); });
      if (computed_[slot_index(k)] != k) {
        const std::int64_t claimed = next_claim_++;
        lock.unlock();
        compute(claimed);
        continue;
      }
      lock.unlock();
      // The slot stays untouched while it is written: it is claimed again only after
      // `written_` has moved past it.
      write(k, slots_[slot_index(k)]);
      lock.lock();
      written_ = ++k;
      const bool helpers_may_go_on = free_slots() == refill();
      lock.unlock();
      if (helpers_may_go_on) changed_.notify_all();
    }
  }

  // Makes the helpers return after the energy each is computing.
  void stop() {
    {
      std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    changed_.notify_all();
  }

 private:
  std::size_t slot_index(std::int64_t k) const {
    return static_cast<std::size_t>(k % static_cast<std::int64_t>(slots_.size()));
  }

  // Slots that an energy may be claimed into: those of the written energies.
  std::int64_t free_slots() const {
    return written_ + static_cast<std::int64_t>(slots_.size()) - next_claim_;
  }
  std::int64_t refill() const {
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(slots_.size()) / 2);
  }

  bool unclaimed_in_window() const { return next_claim_ < grid_.count && free_slots() > 0; }

  void compute(std::int64_t k) {
    calculation_.capture_cross_section(grid_energy(grid_, k), slots_[slot_index(k)]);
    {
      std::lock_guard lock(mutex_);
      computed_[slot_index(k)] = k;
    }
    changed_.notify_all();
  }

  const CaptureCalculation& calculation_;
  const EnergyGrid& grid_;
  std::vector<EnergyResult> slots_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::int64_t> computed_;  // per slot: the energy last computed into it
  std::int64_t next_claim_ = 0;
  std::int64_t written_ = 0;  // energies written so far
  bool stopped_ = false;
};

// Helper threads of an energy loop; however the loop ends, a write failure included,
// they are stopped and joined before the loop goes away.
class HelperThreads {
 public:
  HelperThreads(EnergyLoop& loop, unsigned count) : loop_(loop) {
    for (unsigned i = 0; i < count; ++i) {
      try {
        threads_.emplace_back([&loop] { loop.compute_energies(); });
      } catch (const std::system_error&) {
        break;  // the threads already started, and the calling thread, do the work
      }
    }
  }
  HelperThreads(const HelperThreads&) = delete;
  HelperThreads& operator=(const HelperThreads&) = delete;
  ~HelperThreads() {
    loop_.stop();
    for (std::thread& thread : threads_) thread.join();
  }

 private:
  EnergyLoop& loop_;
  std::vector<std::thread> threads_;
};

}  // namespace

void write_reaction_record(textio::OutputChannel& channel, const nuclide::Reaction& reaction) {
  textio::write_free_form(channel, {textio::Int16Item{textio::truncate_to_int16(reaction.A1)},
                                    nuclide::element_symbol(reaction.Z1), "    +",
                                    textio::Int16Item{textio::truncate_to_int16(reaction.A2)},
                                    nuclide::element_symbol(reaction.Z2), "                "});
}

void write_energy_records(const CaptureChannels& channels, const EnergyResult& result) {
  for (int L = 0; L < result.wave_count; ++L) {
    textio::write_fixed_fields(channels.transmission_file, transmission_row,
                               {result.E, L, result.T[static_cast<std::size_t>(L)]});
  }
  textio::write_fixed_fields(channels.sigma_file, sigma_row, {result.E, result.sigma_cap});
}

unsigned default_thread_count() { return std::max(1u, std::thread::hardware_concurrency()); }

std::int64_t compute_excitation_function(const nuclide::Reaction& reaction,
                                         const potential::BarrierParameters& barrier,
                                         const CaptureChannels& channels, unsigned thread_count) {
  write_reaction_record(channels.console, reaction);
  write_reaction_record(channels.sigma_file, reaction);
  textio::write_fixed_fields(channels.sigma_file, sigma_header, {});
  textio::write_free_form(channels.sigma_file, {});
  const BarrierDistribution distribution = make_barrier_distribution(barrier.Bm, barrier.W1);
  textio::write_fixed_fields(channels.transmission_file, transmission_header, {});
  textio::write_free_form(channels.transmission_file, {});

  const EnergyGrid grid = make_energy_grid(barrier.Bm, barrier.W1);
  if (grid.count > energy_count_limit) {
    throw textio::IoFailure(textio::Diagnostic::EnergyGridTooLarge,
                            channels.transmission_file.unit(),
                            channels.transmission_file.file_name());
  }
  if (grid.count == 0) return 0;
  const CaptureCalculation calculation(barrier, distribution);
  EnergyLoop loop(calculation, grid);
  const auto helpers =
      static_cast<unsigned>(std::min<std::int64_t>(std::max(thread_count, 1u), grid.count) - 1);
  HelperThreads threads(loop, helpers);
  loop.write_energies([&](std::int64_t k, const EnergyResult& result) {
    // The distribution is recorded once, during the first energy.
    if (k == 0) write_distribution(channels.distribution_file, calculation);
    write_energy_records(channels, result);
  });
  return grid.count;
}

}  // namespace capture
