#pragma once
// Reader of the Atomic Mass Evaluation's mass file (AME 2020 layout, "mass.mas20"):
// the text the evaluators distribute, header and all.
//
// The header ends with a column ruler ("....+....1....+") and the column headings;
// the records start on the line after the headings' unit line, the first line after
// the ruler that holds "(keV)". A header line "format : ..." must name the layout
// below, so that a file in another layout is refused rather than misread.
//
// Each record is read by fixed columns (counted from 1), following the file's Fortran
// format a1,i3,i5,i5,i5,1x,a3,a4,1x,f14.6,...:
//    1      carriage control: blank, 0 or 1
//    2- 4   N - Z
//    5- 9   N
//   10-14   Z
//   15-19   A
//   29-42   mass excess in keV; '#' in place of the decimal point marks an estimated
//           (non-experimental) value, '*' a value that cannot be calculated
// N - Z, N and A must agree with Z. The columns after the mass excess (its
// uncertainty, binding energy, beta-decay energy, atomic mass) are not read.
// Blank lines are skipped.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nuclide_table/text_fields.h"

namespace nuclide_table {

struct EvaluatedMass {
  int a;
  int z;
  std::optional<TableUnits> mass_excess;  // MeV in 1e-4 units, rounded; none for '*'
  bool estimated;                         // '#': not from experiment
};

// The records of `text` in file order. `file_name` names the file in errors.
// Throws InputError at the first field that does not hold what it should, and for a
// nuclide listed twice.
std::vector<EvaluatedMass> read_ame_mass_file(std::string_view text, const std::string& file_name);

}  // namespace nuclide_table
