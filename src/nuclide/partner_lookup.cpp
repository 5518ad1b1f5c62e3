/*
 * Turns the optional table records of both partners and the compound nucleus into PartnerData,
 * copying mass excesses and deriving each partner's effective deformation; an absent record leaves
 * its fields at 0.0.
 */
#include "nuclide/partner_lookup.h"

#include <cmath>

namespace nuclide {

double effective_deformation(double BetaA, double BetaB) {
  if (BetaA >= 0.0 && BetaB >= 0.0) return BetaA;
  // Either parameter negative: for example, BetaA 0.2 and BetaB -0.1 give 0.5 sqrt(0.05) ≈ 0.112.
  return 0.5 * std::sqrt(BetaA * BetaA + BetaB * BetaB);
}

PartnerData partner_data(const std::optional<NuclideRecord>& first,
                         const std::optional<NuclideRecord>& second,
                         const std::optional<NuclideRecord>& compound) {
  PartnerData data;
  if (first) {
    data.MassExcess1 = first->MassExcess;
    data.Def1 = effective_deformation(first->BetaA, first->BetaB);
  }
  if (second) {
    data.MassExcess2 = second->MassExcess;
    data.Def2 = effective_deformation(second->BetaA, second->BetaB);
  }
  if (compound) data.MassExcessCN = compound->MassExcess;
  return data;
}

}  // namespace nuclide
