#pragma once
// Tabulating the potential over the radial grid: barrier, pocket and "Potential.DAT".

#include "nuclide/reaction.h"
#include "textio/output_channel.h"

namespace potential {

// Barrier height B0 (MeV) at RB0 (fm), pocket depth Vpocket (MeV) and the capture
// pocket depth Bcap = B0 - Vpocket.
struct ScanResult {
  double B0 = 0.0;
  double RB0 = 0.0;
  double Vpocket = 0.0;
  double Bcap = 0.0;
};

// Radius sum (fm) that divides the pocket side from the barrier side.
double touching_radius(const nuclide::Reaction& reaction);

// Writes the header and one record per grid point to `potential_file`, searching the
// barrier beyond the touching radius and the pocket at or inside it.
ScanResult radial_scan(const nuclide::Reaction& reaction, textio::OutputChannel& potential_file);

// A pocket shallower than 1 MeV ends the run.
bool pocket_too_shallow(const ScanResult& scan);

void write_shallow_pocket_message(textio::OutputChannel& console, double Bcap);

}  // namespace potential
