#pragma once
// The nuclide grid filled from the table's records, and the neighbour differences
// derived from it.

#include "nuclide/nuclide_grid.h"
#include "nuclide/nuclide_record.h"

namespace nuclide {

// The grid holds the table's first 10000 records.
inline constexpr int loaded_record_count = 10000;

// Stores minus the binding energy of `record` at its truncated Z and A - Z. Records with
// Z < 1 or A - Z < 1 are skipped, and so are those beyond the grid (Z above 130 or
// A - Z above 300). A later record replaces an earlier one for the same nuclide.
void add_to_grid(const NuclideRecord& record, NuclideGrid& grid);

// Minus the binding energy (MeV) of a record: its mass excess less that of its free
// nucleons.
double negative_binding_energy(const NuclideRecord& record);

void build_neighbour_differences(const NuclideGrid& grid, NeighbourDifferenceGrid& differences);

}  // namespace nuclide
