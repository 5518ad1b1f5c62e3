#pragma once
// The centre-of-mass energies of the excitation function: from a few widths below the
// mean barrier up to 1.15 Bm + 20 MeV in steps of 0.5 MeV.

#include <cstdint>

namespace cross_section {

inline constexpr double energy_step = 0.5;  // MeV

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

}  // namespace cross_section
