#pragma once
// The two data sets that come with make_nuclide_table, built into it from data/ of
// the source tree (docs/nuclide-data.md gives their provenance).

#include <string_view>

namespace nuclide_table {

// The Atomic Mass Evaluation 2020 mass file, mass.mas20.
inline constexpr std::string_view bundled_mass_file_name = "data/ame2020_mass_1.mas20.txt";
std::string_view bundled_mass_file();

// FRDM(2012) ground-state deformations and masses: Z,N,A,beta2,beta4,mass_excess_MeV.
inline constexpr std::string_view bundled_deformation_file_name = "data/frdm2012_ground_state.csv";
std::string_view bundled_deformation_file();

}  // namespace nuclide_table
