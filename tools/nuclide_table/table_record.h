#pragma once
// A record of the nuclide table, as capture reads it: five blank-separated numbers,
// LF line end:
//   A (4 columns)  Z (5 columns)  mass excess in MeV (13 columns, 4 decimals)
//   two deformation parameters, BetaA and BetaB (9 columns, 4 decimals each).
// Example: "  16    8      -4.7370  -0.0100  -0.1220".
// A liquid-drop extension of the evaluated table ends with a sixth item, the mark
// "  liquid-drop": capture's reads take the first five numbers of a record and skip the
// rest, and capture warns of a reaction whose nuclides carry the mark.

#include <iosfwd>
#include <string>
#include <vector>

namespace nuclide_table {

struct Record {
  int a;
  int z;
  double mass_excess;  // MeV
  double beta_a = 0.0;
  double beta_b = 0.0;
  bool liquid_drop_extension = false;  // written with the mark
};

// One record without its line end, e.g. "   1    0       8.0713   0.0000   0.0000".
std::string format_record(const Record& record);

void write_table(std::ostream& out, const std::vector<Record>& records);

}  // namespace nuclide_table
