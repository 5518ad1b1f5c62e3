#include "nuclide/partner_lookup.h"

#include <cmath>

namespace nuclide {

std::optional<NuclideRecord> find_nuclide(textio::InputChannel& table, NuclideRecord& holder,
                                          double key_A, double key_Z) {
  std::optional<NuclideRecord> match;
  while (!table.at_end_of_file()) {
    read_nuclide_record(table, holder);
    if (holder.A == key_A && holder.Z == key_Z) {
      match = holder;
      break;
    }
  }
  table.rewind();
  return match;
}

double effective_deformation(double BetaA, double BetaB) {
  if (BetaA >= 0.0 && BetaB >= 0.0) return BetaA;
  return 0.5 * std::sqrt(BetaA * BetaA + BetaB * BetaB);
}

PartnerData look_up_partners(textio::InputChannel& table, NuclideRecord& holder,
                             const Reaction& reaction) {
  PartnerData data;
  if (const auto first = find_nuclide(table, holder, reaction.A1, reaction.Z1)) {
    data.MassExcess1 = first->MassExcess;
    data.Def1 = effective_deformation(first->BetaA, first->BetaB);
  }
  if (const auto second = find_nuclide(table, holder, reaction.A2, reaction.Z2)) {
    data.MassExcess2 = second->MassExcess;
    data.Def2 = effective_deformation(second->BetaA, second->BetaB);
  }
  if (const auto compound =
          find_nuclide(table, holder, reaction.A1 + reaction.A2, reaction.Z1 + reaction.Z2)) {
    data.MassExcessCN = compound->MassExcess;
  }
  return data;
}

}  // namespace nuclide
