#pragma once
// Reader of a table of calculated ground-state deformations, and optionally masses,
// in comma-separated values: one header line, then one nuclide a line.
//
// The header begins with the five columns Z,N,A,beta2,beta4 in this order; further
// columns may follow. A further column named mass_excess_MeV holds the calculated
// mass excess in MeV (an empty field: none for that nuclide); other further columns
// are not read. Every line has as many fields as the header. Z, N and A are whole
// numbers with A = Z + N; the others are plain decimal numbers (no exponent), rounded
// to the table's four decimals. Blanks around a field, a "\r\n" line end and blank
// lines are allowed.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nuclide_table/text_fields.h"

namespace nuclide_table {

struct ModelNuclide {
  int a;
  int z;
  TableUnits beta2;
  TableUnits beta4;
  std::optional<TableUnits> mass_excess;  // MeV in 1e-4 units
};

inline constexpr std::string_view model_mass_column = "mass_excess_MeV";

// The nuclides of `text` in file order. `file_name` names the file in errors.
// Throws InputError at the first field that does not hold what it should, and for a
// nuclide listed twice.
std::vector<ModelNuclide> read_deformation_csv(std::string_view text, const std::string& file_name);

}  // namespace nuclide_table
