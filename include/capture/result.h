#pragma once
// What a reaction's computation finds: everything the console program writes to its
// four files and its console.

#include <vector>

#include "capture/barrier.h"
#include "capture/curve_points.h"
#include "capture/reaction.h"
#include "capture/warning.h"

namespace capture {

// How a computation ended: with the whole excitation function, or after the radial scan
// because the capture pocket is shallower than 1 MeV.
enum class End { Complete, ShallowPocket };

// Everything a computation finds; `write_files` (files.h) writes it as the four files.
struct Result {
  Reaction reaction;
  End end = End::Complete;
  Barrier barrier;
  std::vector<PotentialPoint> potential;        // "Potential.DAT"
  std::vector<DistributionPoint> distribution;  // "Bdis.dat" (complete runs)
  std::vector<EnergyPoint> energies;            // "T.dat" and "sigma_cap.DAT", in energy order
  std::vector<Warning> warnings;                // in the order ResultSink::warning gives them
};

}  // namespace capture
