#pragma once
// What a reaction's computation finds: everything the console program writes to its
// four files and its console.

#include <array>
#include <cstdint>
#include <vector>

#include "capture/reaction.h"
#include "capture/warning.h"

namespace capture {

// How a computation ended: with the whole excitation function, or after the radial scan
// because the capture pocket is shallower than 1 MeV.
enum class End { Complete, ShallowPocket };

// A point of the potential: centre distance r (fm) and potential V (MeV).
struct PotentialPoint {
  double r = 0.0;
  double V = 0.0;
};

// A point of the barrier distribution: barrier height B (MeV) and density D (1/MeV).
struct DistributionPoint {
  double B = 0.0;
  double D = 0.0;
};

// The highest partial wave of an energy.
inline constexpr int max_partial_wave = 150;

// One energy of the excitation function.
struct EnergyPoint {
  double E = 0.0;      // centre-of-mass energy, MeV
  double sigma = 0.0;  // capture cross section, mb
  // Partial waves L = 0 .. wave_count - 1 were computed: up to the first beyond L = 10
  // whose transmission falls below 1e-8, or L = 150. T[L] beyond them is 0.
  int wave_count = 0;
  std::array<double, max_partial_wave + 1> T{};  // transmission T(E, L)
};

// The barrier, pocket and compound numbers of a reaction. The radial scan fills the
// first four; the rest are set when the computation is complete, and 0 otherwise.
struct Barrier {
  double B0 = 0.0;       // MeV, barrier height on the radial grid
  double RB0 = 0.0;      // fm, its distance
  double Vpocket = 0.0;  // MeV, pocket depth (500 when the scan found no pocket)
  double Bcap = 0.0;     // MeV, capture pocket depth B0 - Vpocket
  double RB = 0.0;       // fm, effective barrier radius
  double Bm = 0.0;       // MeV, centre of the barrier distribution
  double hw = 0.0;       // MeV, width of the transmission step
  double hw0 = 0.0;      // MeV, curvature energy from the potential's second derivative
  double W1 = 0.0;       // MeV, width of the barrier distribution
  double Qvalue = 0.0;   // MeV
  double Estar = 0.0;    // MeV, excitation energy of the compound nucleus B0 + Qvalue
  double mu = 0.0;       // MeV, reduced-mass energy
};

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
