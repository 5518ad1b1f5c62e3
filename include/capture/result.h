#pragma once
// What a reaction's computation finds: everything the console program writes to its
// four files and its console.

#include <string>
#include <string_view>
#include <vector>

#include "capture/barrier.h"
#include "capture/curve_points.h"
#include "capture/reaction.h"
#include "capture/warning.h"

namespace capture {

// How a computation ended: with the whole excitation function, or after the radial scan
// because the capture pocket is shallower than 1 MeV.
enum class End { Complete, ShallowPocket };

// How an end is named in the summary table and in Python: "complete", "shallow_pocket".
// A batch line that failed is named "error N" there instead, N the diagnostic's number.
constexpr std::string_view end_name(End end) {
  return end == End::Complete ? "complete" : "shallow_pocket";
}
inline constexpr End ends[] = {End::Complete, End::ShallowPocket};
inline std::string failed_end_name(int diagnostic) {
  return "error " + std::to_string(diagnostic);
}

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
