#pragma once

namespace nuclide {

// One record of the nuclide table: mass number, proton number, mass excess (MeV)
// and two deformation parameters.
struct NuclideRecord {
  double A = 0.0;
  double Z = 0.0;
  double MassExcess = 0.0;
  double BetaA = 0.0;
  double BetaB = 0.0;
};

}  // namespace nuclide
