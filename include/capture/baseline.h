#pragma once
// The baseline a user might pick instead of the barrier distribution: one barrier of the
// Bass potential (R. Bass, Phys. Rev. Lett. 39 (1977) 265) in Wong's formula (C. Y. Wong,
// Phys. Rev. Lett. 31 (1973) 766). docs/validation.md gives the formulas.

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

// Wong's cross section (mb) of `barrier` at centre-of-mass energy E (MeV):
// (hw R^2 / 2E) ln(1 + exp(2 pi (E - V) / hw)), in fm^2 times 10.
double wong_cross_section(const SingleBarrier& barrier, double E);

}  // namespace capture
