#pragma once
// Tabulating the potential over the radial grid: its points, the barrier and the pocket.

#include <vector>

#include "capture/barrier.h"
#include "capture/curve_points.h"
#include "capture/reaction.h"

namespace potential {

// The grid's points, and the barrier with what the scan finds: barrier height B0 (MeV)
// at RB0 (fm), pocket depth Vpocket (MeV) and the capture pocket depth
// Bcap = B0 - Vpocket; its other numbers 0.
struct RadialScan {
  std::vector<capture::PotentialPoint> points;
  capture::Barrier barrier;
};

// Radius sum (fm) that divides the pocket side from the barrier side.
double touching_radius(const capture::Reaction& reaction);

// The potential on the grid from 2.5 fm inside the touching radius up to 16 fm in steps
// of 0.1 fm, the barrier searched beyond the touching radius and the pocket at or
// inside it.
RadialScan radial_scan(const capture::Reaction& reaction);

// A pocket shallower than 1 MeV ends the run.
bool pocket_too_shallow(const capture::Barrier& scan);

// Whether the potential rose above 0 beyond the touching radius: otherwise B0 stays 0.
bool barrier_found(const capture::Barrier& scan);

// Whether the potential fell below the pocket's start value of 500 MeV at or inside the
// touching radius: otherwise Vpocket stays at that value.
bool pocket_found(const capture::Barrier& scan);

}  // namespace potential
