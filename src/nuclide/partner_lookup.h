#pragma once
// Looking up the reaction partners and the compound nucleus by rescanning the table.

#include <optional>

#include "nuclide/nuclide_record.h"
#include "nuclide/reaction.h"
#include "textio/input_channel.h"

namespace nuclide {

// The first record of the table, in file order, whose A and Z equal the keys exactly;
// reads the whole file when none does. The table is rewound in every case.
std::optional<NuclideRecord> find_nuclide(textio::InputChannel& table, NuclideRecord& holder,
                                          double key_A, double key_Z);

// BetaA when both parameters are non-negative, else half the root of their squares.
double effective_deformation(double BetaA, double BetaB);

// What the barrier parameters need of the table; 0.0 for a nuclide not found.
struct PartnerData {
  double MassExcess1 = 0.0;
  double Def1 = 0.0;
  double MassExcess2 = 0.0;
  double Def2 = 0.0;
  double MassExcessCN = 0.0;
};

// Three scans: first partner, second partner, compound nucleus.
PartnerData look_up_partners(textio::InputChannel& table, NuclideRecord& holder,
                             const Reaction& reaction);

}  // namespace nuclide
