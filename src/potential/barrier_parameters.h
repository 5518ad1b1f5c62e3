#pragma once
// The numbers the capture calculation and the report take from the barrier.

#include "nuclide/nuclide_grid.h"
#include "nuclide/partner_lookup.h"
#include "nuclide/reaction.h"
#include "potential/radial_scan.h"

namespace potential {

struct BarrierParameters {
  double B0 = 0.0;      // MeV, barrier height from the scan
  double Bcap = 0.0;    // MeV, capture pocket depth from the scan
  double RB = 0.0;      // fm, effective barrier radius
  double Bm = 0.0;      // MeV, mean barrier height
  double Qvalue = 0.0;  // MeV
  double mu = 0.0;      // MeV, reduced-mass energy
  double hw = 0.0;      // curvature energy of the transmission
  double hw0 = 0.0;     // MeV, curvature energy from the potential's second derivative
  double W1 = 0.0;      // MeV, width of the barrier distribution
};

// Excitation energy of the compound nucleus at the barrier, B0 + Qvalue (MeV).
inline double excitation_energy(const BarrierParameters& barrier) {
  return barrier.B0 + barrier.Qvalue;
}

// RB0 scaled down for a shallow pocket: RB0 (erf(sqrt(Bcap/2) - 1) + 1) / 2.
double effective_barrier_radius(const ScanResult& scan);

BarrierParameters barrier_parameters(const nuclide::Reaction& reaction, const ScanResult& scan,
                                     double RB, const nuclide::PartnerData& partners,
                                     const nuclide::NeighbourDifferenceGrid& differences);

}  // namespace potential
