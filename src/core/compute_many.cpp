#include "capture/compute_many.h"

#include <cstdint>

#include "capture/compute.h"
#include "parallel/in_order.h"

namespace capture {
namespace {

// Each reaction's energies on its own thread: the reactions fill the threads.
constexpr unsigned energy_threads = 1;
// Results computed ahead of their turn, per thread: enough to keep every thread busy
// behind a slow reaction.
constexpr std::int64_t reactions_in_flight_per_thread = 4;

Outcome outcome_of(const Reaction& reaction, const NuclideTable& table,
                   const std::optional<EnergySpec>& energies) {
  try {
    return compute(reaction, table, ComputeOptions{energy_threads, energies});
  } catch (const Error& failure) {
    return failure;
  }
}

}  // namespace

std::vector<Outcome> compute_many(std::span<const Reaction> reactions, const NuclideTable& table,
                                  const ComputeManyOptions& options) {
  std::vector<Outcome> outcomes;
  outcomes.reserve(reactions.size());
  compute_many(
      reactions, table, [&](std::size_t, const Outcome& outcome) { outcomes.push_back(outcome); },
      options);
  return outcomes;
}

void compute_many(std::span<const Reaction> reactions, const NuclideTable& table,
                  const std::function<void(std::size_t, const Outcome&)>& take,
                  const ComputeManyOptions& options) {
  const unsigned threads = options.jobs > 0 ? options.jobs : parallel::default_thread_count();
  parallel::run_in_order(
      static_cast<std::int64_t>(reactions.size()), threads,
      static_cast<std::int64_t>(threads) * reactions_in_flight_per_thread,
      [&](std::int64_t i) {
        return outcome_of(reactions[static_cast<std::size_t>(i)], table, options.energies);
      },
      [&](std::int64_t i, const Outcome& outcome) { take(static_cast<std::size_t>(i), outcome); });
}

}  // namespace capture
