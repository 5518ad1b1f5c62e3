#pragma once
// The numbers the capture calculation and the report take from the barrier.

#include "capture/barrier.h"
#include "capture/reaction.h"
#include "nuclide/nuclide_grid.h"
#include "nuclide/partner_lookup.h"

namespace potential {

// RB0 scaled down for a shallow pocket: RB0 (erf(sqrt(Bcap/2) - 1) + 1) / 2.
double effective_barrier_radius(const capture::Barrier& scan);

// The barrier of the radial scan `scan` with every other number added: the effective
// radius RB, the mean barrier, the width, the curvature energies, the Q value, the
// excitation energy E* = B0 + Qvalue and the reduced-mass energy.
capture::Barrier barrier_parameters(const capture::Reaction& reaction, const capture::Barrier& scan,
                                    double RB, const nuclide::PartnerData& partners,
                                    const nuclide::NeighbourDifferenceGrid& differences);

}  // namespace potential
