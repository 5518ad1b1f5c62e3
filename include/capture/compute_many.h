#pragma once
// Many reactions computed side by side, as a batch computes its lines.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include "capture/energies.h"
#include "capture/error.h"
#include "capture/nuclide_table.h"
#include "capture/reaction.h"
#include "capture/result.h"

namespace capture {

struct ComputeManyOptions {
  // ComputeManyOptions{jobs} keeps the default grid.
  ComputeManyOptions(unsigned job_count = 0, std::optional<EnergySpec> chosen = std::nullopt)
      : jobs(job_count), energies(std::move(chosen)) {}

  // Threads computing reactions side by side, each reaction's energies on the thread
  // that computes it; 0 means one per core. The results do not depend on it.
  unsigned jobs = 0;
  // Every reaction's energies, as ComputeOptions::energies; none: the default grid.
  std::optional<EnergySpec> energies;
};

// A reaction's Result, or the failure that ended its computation.
using Outcome = std::variant<Result, Error>;

// Computes each of `reactions` with `table` as compute does, several at once, and returns
// their outcomes in the order of `reactions`. A reaction that fails with capture::Error
// gets that error as its outcome, and the others go on.
std::vector<Outcome> compute_many(std::span<const Reaction> reactions, const NuclideTable& table,
                                  const ComputeManyOptions& options = {});

// The same, handing each outcome to take(index, outcome) on the calling thread as soon as
// its turn comes, in the order of `reactions`, rather than holding them all. An exception
// from `take` stops the computation: the other threads end their current reaction, and
// the exception leaves here.
void compute_many(std::span<const Reaction> reactions, const NuclideTable& table,
                  const std::function<void(std::size_t, const Outcome&)>& take,
                  const ComputeManyOptions& options = {});

}  // namespace capture
