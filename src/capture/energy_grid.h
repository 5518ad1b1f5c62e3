#pragma once
// The centre-of-mass energies of the excitation function: from a few widths below the
// mean barrier up to 1.15 Bm + 20 MeV in steps of 0.5 MeV.

#include <cstdint>

namespace capture {

inline constexpr double energy_step = 0.5;  // MeV

// The most energies a run computes: a span of 25 GeV. Real reactions need a few
// thousand at most (238U + 238U: 2894), the heaviest pairs of the nuclide grid about
// 18000. Only absurd input (a huge proton number, a non-finite width) asks for more, a
// run of hours and gigabytes: it ends instead with a diagnostic before its first energy.
inline constexpr std::int64_t energy_count_limit = 50000;

struct EnergyGrid {
  double E0 = 0.0;          // MeV, first energy, a whole number
  double Emax = 0.0;        // MeV, no energy lies above it
  std::int64_t count = 0;   // number of energies, 0 for an empty grid
};

EnergyGrid make_energy_grid(double Bm, double W1);

// The k-th energy, k = 0..count-1: the running sum E0 + 0.5 + 0.5 + ..., exact.
inline double grid_energy(const EnergyGrid& grid, std::int64_t k) {
  return grid.E0 + energy_step * static_cast<double>(k);
}

}  // namespace capture
