#pragma once

#include "textio/input_channel.h"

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

// Reads the next record into `holder` with one free-form read. An item that the read
// leaves unassigned (a null value) keeps the holder's previous value, so the load and
// the lookups share one holder for the whole run.
void read_nuclide_record(textio::InputChannel& table, NuclideRecord& holder);

}  // namespace nuclide
