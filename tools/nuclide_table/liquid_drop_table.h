#pragma once
// The liquid-drop nuclide table: liquid-drop mass excesses for every nuclide in a
// band around the formula's drip lines. It is the table of `make_nuclide_table
// --liquid-drop`, and the evaluated table takes its model extensions from it.
//
// Selection. For each Z = 1 .. highest_z the table holds the isotopes from the lightest
// to the heaviest one whose one-neutron and one-proton separation energies (from
// liquid_drop.h) are both above separation_energy_floor = -1 MeV. The strict drip
// lines (both separation energies positive) give about 8500 nuclides up to Z = 120;
// the 1 MeV allowance beyond them adds a fringe of slightly unbound nuclides and
// brings the table above 10000 records (10389). Every isotope inside that run is
// listed, so each Z has an unbroken chain, including the odd-N or odd-Z isotopes that
// the pairing term puts just below the floor while their even neighbours are above it.
//
// Order. The free neutron (A=1, Z=0) and hydrogen-1 (A=1, Z=1) come first; then
// the nuclides by increasing A, and by increasing Z for equal A. Record 10000 is
// A=389, Z=118, so every nuclide up to A = 388 is among the first 10000 records.
// Deformation parameters are 0.

#include <vector>

#include "nuclide_table/table_record.h"

namespace nuclide_table {

inline constexpr int highest_z = 120;
inline constexpr double separation_energy_floor = -1.0;  // MeV

// True when both one-nucleon separation energies of (A,Z) exceed the floor.
// Requires Z >= 1 and A-Z >= 1.
bool separation_energies_above_floor(int a, int z);

// Neutron, hydrogen-1, then every selected nuclide with 1 <= Z <= highest_z, in order.
std::vector<Record> make_liquid_drop_table();

}  // namespace nuclide_table
