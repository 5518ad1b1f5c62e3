#pragma once
// One point of each curve a computation gives: the potential, the barrier distribution
// and the excitation function.

#include <array>

namespace capture {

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

}  // namespace capture
