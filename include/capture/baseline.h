#pragma once
// The baseline a user might pick instead of the barrier distribution: one barrier of the
// Bass potential (R. Bass, Phys. Rev. Lett. 39 (1977) 265) in Wong's formula (C. Y. Wong,
// Phys. Rev. Lett. 31 (1973) 766). docs/validation.md gives the formulas.

#include <span>
#include <vector>

#include "capture/nuclide_table.h"
#include "capture/reaction.h"

namespace capture {

// The barrier of the Bass potential: height (MeV), radius (fm) and curvature energy
// hbar omega (MeV).
struct SingleBarrier {
  double V = 0.0;
  double R = 0.0;
  double hw = 0.0;
};

// The highest point of the Bass potential of `reaction` beyond 1 fm inside the sum of
// the two Bass radii, to 1e-9 fm in radius.
SingleBarrier bass_barrier(const Reaction& reaction);

// The same barrier with the target deformed, its symmetry axis at angle theta to the line
// of centres (cos_theta in [0, 1]): its surface at R2 (1 + beta2 Y20(theta) + beta4
// Y40(theta)) in the nuclear potential, whose strength takes that radius too, and the
// Coulomb potential of a uniformly charged target of that shape to first order in beta,
// Z1 Z2 e^2 [1/r + sum over L = 2, 4 of 3 R2^L beta_L Y_L0(theta) / ((2L + 1) r^(L+1))].
// Without deformation it is bass_barrier(reaction), to the bit.
SingleBarrier bass_barrier(const Reaction& reaction, const NuclideTable::Deformations& target,
                           double cos_theta);

// The number of orientations the deformed baseline averages over: the midpoints of as
// many equal steps of cos theta in [0, 1].
inline constexpr int target_orientations = 32;

// The barriers of the target's orientations, cos theta = (k + 1/2) / target_orientations.
std::vector<SingleBarrier> oriented_bass_barriers(const Reaction& reaction,
                                                  const NuclideTable::Deformations& target);

// Wong's cross section averaged over the orientations: the mean over `barriers` (mb).
double averaged_wong_cross_section(std::span<const SingleBarrier> barriers, double E);

// Wong's cross section (mb) of `barrier` at centre-of-mass energy E (MeV):
// (hw R^2 / 2E) ln(1 + exp(2 pi (E - V) / hw)), in fm^2 times 10.
double wong_cross_section(const SingleBarrier& barrier, double E);

}  // namespace capture
