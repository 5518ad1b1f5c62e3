#pragma once
// The factor a cross section is formed with, for quantities derived from a Result.

namespace capture {

// pi / k^2 in mb at centre-of-mass energy E for the reduced-mass energy mu (both MeV,
// mu as Barrier::mu): (c_sigma / (2 mu)) / E, the number each partial wave's
// (2L + 1) T(E, L) is multiplied by in EnergyPoint::sigma, to the bit.
double cross_section_factor(double mu, double E);

}  // namespace capture
