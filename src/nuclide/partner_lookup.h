#pragma once
// What the barrier parameters take from the table records of the reaction partners and
// the compound nucleus.

#include <optional>

#include "nuclide/nuclide_record.h"

namespace nuclide {

// Whether a table record is the nuclide looked for: A and Z equal the keys exactly.
inline bool is_nuclide(const NuclideRecord& record, double key_A, double key_Z) {
  return record.A == key_A && record.Z == key_Z;
}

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

// The data of the records found for the first partner, the second partner and the
// compound nucleus; none found leaves zeros.
PartnerData partner_data(const std::optional<NuclideRecord>& first,
                         const std::optional<NuclideRecord>& second,
                         const std::optional<NuclideRecord>& compound);

}  // namespace nuclide
