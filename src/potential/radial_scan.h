#pragma once
// Tabulating the potential over the radial grid: its points, the barrier and the pocket.

#include <vector>

#include "nuclide/reaction.h"

namespace potential {

// Barrier height B0 (MeV) at RB0 (fm), pocket depth Vpocket (MeV) and the capture
// pocket depth Bcap = B0 - Vpocket.
struct ScanResult {
  double B0 = 0.0;
  double RB0 = 0.0;
  double Vpocket = 0.0;
  double Bcap = 0.0;
};

// One point of the radial grid: centre distance (fm) and potential (MeV).
struct PotentialPoint {
  double r = 0.0;
  double V = 0.0;
};

struct RadialScan {
  std::vector<PotentialPoint> points;
  ScanResult result;
};

// Radius sum (fm) that divides the pocket side from the barrier side.
double touching_radius(const nuclide::Reaction& reaction);

// The potential on the grid from 2.5 fm inside the touching radius up to 16 fm in steps
// of 0.1 fm, the barrier searched beyond the touching radius and the pocket at or
// inside it.
RadialScan radial_scan(const nuclide::Reaction& reaction);

// A pocket shallower than 1 MeV ends the run.
bool pocket_too_shallow(const ScanResult& scan);

// Whether the potential rose above 0 beyond the touching radius: otherwise B0 stays 0.
bool barrier_found(const ScanResult& scan);

// Whether the potential fell below the pocket's start value of 500 MeV at or inside the
// touching radius: otherwise Vpocket stays at that value.
bool pocket_found(const ScanResult& scan);

}  // namespace potential
